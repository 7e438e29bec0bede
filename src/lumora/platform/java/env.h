#pragma once

// The JNIEnv of the calling thread and the scoped helpers around it.
//
// Threads are attached on demand: the first bridge call of a native thread
// attaches it and the thread is detached when it ends. AttachGuard attaches
// for a scope instead; guards nest, and a guard detaches only a thread that it
// attached itself. LocalFrame bounds the local references of a piece of JNI
// work: everything created inside is released when it closes.

#include <jni.h>

#include <cstddef>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa::java {

namespace detail {
// The env of a thread whose attachment this bridge owns (see env.cpp).
extern constinit thread_local JNIEnv* t_ownedEnv;
JNIEnv* EnvSlow();
}  // namespace detail

// The JNIEnv of this thread, attaching the thread if needed. Throws Error when
// there is no VM or attaching fails.
inline JNIEnv* Env() {
  if (JNIEnv* env = detail::t_ownedEnv) [[likely]]
    return env;
  return detail::EnvSlow();
}

class AttachGuard {
 public:
  AttachGuard();
  ~AttachGuard();
  AttachGuard(const AttachGuard&) = delete;
  AttachGuard& operator=(const AttachGuard&) = delete;

  // Whether this guard attached the thread (and so detaches it).
  bool Attached() const noexcept { return attached_; }

 private:
  bool attached_ = false;
};

class LocalFrame {
 public:
  // Throws JavaException (OutOfMemoryError) when the frame cannot be pushed.
  explicit LocalFrame(JNIEnv* env, jint capacity = 16);
  ~LocalFrame() { env_->PopLocalFrame(nullptr); }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;

 private:
  JNIEnv* env_;
};

// The local references a piece of JNI work made itself, deleted when it
// ends (exceptions included). The bridge's steady-state call path makes at
// most one per argument plus its result, all known, and deletes them this
// way: on HotSpot a local frame costs a second VM transition per call.
// Work that may create references it does not hold (lookups, reflection,
// failures) runs in a LocalFrame instead.
template <std::size_t Capacity>
class LocalRefs {
 public:
  explicit LocalRefs(JNIEnv* env) noexcept : env_(env) {}
  ~LocalRefs() {
    for (std::size_t i = 0; i < count_; ++i) env_->DeleteLocalRef(refs_[i]);
  }
  LocalRefs(const LocalRefs&) = delete;
  LocalRefs& operator=(const LocalRefs&) = delete;

  // Takes `ref` (null is ignored) and returns it.
  template <class T>
  T Keep(T ref) noexcept {
    if (ref != nullptr) refs_[count_++] = ref;
    return ref;
  }

 private:
  JNIEnv* env_;
  jobject refs_[Capacity];
  std::size_t count_ = 0;
};

}  // namespace plexa::java

LUMORA_API_END
