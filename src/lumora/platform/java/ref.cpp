#include <lumora/platform/java/env.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/ref.h>

namespace plexa::java {

GlobalRef GlobalRef::NewFrom(JNIEnv* env, jobject object) {
  if (object == nullptr) return {};
  jobject global = env->NewGlobalRef(object);
  if (global == nullptr) {
    detail::ThrowIfPending(env);
    throw Error("cannot create a JNI global reference");
  }
  GlobalRef ref;
  // Should the shared count fail to allocate, the deleter runs all the same.
  ref.object_ = std::shared_ptr<std::remove_pointer_t<jobject>>(global, [](jobject doomed) {
    try {
      Env()->DeleteGlobalRef(doomed);
    } catch (...) {
      // No VM or no way to attach: the reference goes with the process.
    }
  });
  return ref;
}

}  // namespace plexa::java
