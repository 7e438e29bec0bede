#pragma once

// The JNIEnv of the calling thread and the scoped helpers around it.
//
// Threads are attached on demand: the first bridge call of a native thread
// attaches it and the thread is detached when it ends. AttachGuard attaches
// for a scope instead; guards nest, and a guard detaches only a thread that it
// attached itself. LocalFrame bounds the local references of a piece of JNI
// work: everything created inside is released when it closes.

#include <jni.h>

namespace plexa::java {

// The JNIEnv of this thread, attaching the thread if needed. Throws Error when
// there is no VM or attaching fails.
JNIEnv* Env();

class AttachGuard {
 public:
  AttachGuard();
  ~AttachGuard();
  AttachGuard(const AttachGuard&) = delete;
  AttachGuard& operator=(const AttachGuard&) = delete;

  JNIEnv* env() const noexcept { return env_; }
  // Whether this guard attached the thread (and so detaches it).
  bool Attached() const noexcept { return attached_; }

 private:
  JNIEnv* env_ = nullptr;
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

}  // namespace plexa::java
