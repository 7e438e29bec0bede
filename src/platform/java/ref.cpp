#include "platform/java/ref.h"

#include "platform/java/env.h"
#include "platform/java/exception.h"

namespace plexa::java {

GlobalRef GlobalRef::NewFrom(JNIEnv* env, jobject object) {
  if (object == nullptr) return {};
  jobject global = env->NewGlobalRef(object);
  if (global == nullptr) {
    detail::ThrowIfPending(env);
    throw Error("cannot create a JNI global reference");
  }
  GlobalRef ref;
  try {
    ref.holder_ = std::make_shared<Holder>(global);
  } catch (...) {
    env->DeleteGlobalRef(global);
    throw;
  }
  return ref;
}

GlobalRef::Holder::~Holder() {
  try {
    Env()->DeleteGlobalRef(object);
  } catch (...) {
    // No VM or no way to attach: the reference goes with the process.
  }
}

}  // namespace plexa::java
