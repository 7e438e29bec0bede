#pragma once

// Shared ownership of one JNI global reference. Copies share the reference;
// the last owner deletes it (from whatever thread drops it, attaching that
// thread if needed).

#include <jni.h>

#include <atomic>
#include <memory>

namespace plexa::java {

namespace detail {
struct ClassInfo;
}

class GlobalRef {
 public:
  GlobalRef() = default;

  // A new global reference to `object` (local or global); empty for null.
  // Throws JavaException when the VM is out of memory.
  static GlobalRef NewFrom(JNIEnv* env, jobject object);

  jobject Get() const noexcept { return holder_ ? holder_->object : nullptr; }
  explicit operator bool() const noexcept { return holder_ != nullptr; }

  // The bridge's record of the object's runtime class, once it is known.
  const detail::ClassInfo* KnownClass() const noexcept {
    return holder_ ? holder_->knownClass.load(std::memory_order_acquire) : nullptr;
  }
  void SetKnownClass(const detail::ClassInfo* info) const noexcept {
    if (holder_) holder_->knownClass.store(info, std::memory_order_release);
  }

 private:
  struct Holder {
    explicit Holder(jobject o) : object(o) {}
    ~Holder();
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    jobject object;
    mutable std::atomic<const detail::ClassInfo*> knownClass{nullptr};
  };
  std::shared_ptr<const Holder> holder_;
};

}  // namespace plexa::java
