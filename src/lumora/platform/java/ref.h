#pragma once

// Shared ownership of one JNI global reference. Copies share the reference;
// the last owner deletes it (from whatever thread drops it, attaching that
// thread if needed).

#include <jni.h>

#include <memory>
#include <type_traits>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa::java {

class GlobalRef {
 public:
  GlobalRef() = default;

  // A new global reference to `object` (local or global); empty for null.
  // Throws JavaException when the VM is out of memory.
  static GlobalRef NewFrom(JNIEnv* env, jobject object);

  jobject Get() const noexcept { return object_.get(); }
  explicit operator bool() const noexcept { return object_ != nullptr; }

 private:
  std::shared_ptr<std::remove_pointer_t<jobject>> object_;
};

}  // namespace plexa::java

LUMORA_API_END
