#include <exception>
#include <string>
#include <utility>

#include <lumora/platform/java/env.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/text.h>

namespace plexa::java {
JavaException::JavaException(std::string className, std::string message)
    : Error(message.empty() ? className : className + ": " + message),
      className_(std::move(className)),
      message_(std::move(message)) {}

namespace detail {

void ThrowPending(JNIEnv* env) {
  jthrowable thrown = env->ExceptionOccurred();
  env->ExceptionClear();
  std::string className = "java.lang.Throwable";
  std::string message;
  // Reads a text of `thrown` with no exception pending. Needs no cache of the
  // bridge, so it works while the VM is starting too.
  const auto read = [&](jobject target, const char* cls, const char* method, std::string& out) {
    jclass owner = env->FindClass(cls);
    jmethodID id = owner ? env->GetMethodID(owner, method, "()Ljava/lang/String;") : nullptr;
    jobject text = id ? env->CallObjectMethod(target, id) : nullptr;
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
    } else if (auto value = ReadJavaString(env, static_cast<jstring>(text))) {
      out = std::move(*value);
    }
  };
  if (env->PushLocalFrame(16) == 0) {
    try {
      read(env->GetObjectClass(thrown), "java/lang/Class", "getName", className);
      read(thrown, "java/lang/Throwable", "getMessage", message);
    } catch (...) {
      // Keep what was read: the original failure matters more than this one.
      if (env->ExceptionCheck()) env->ExceptionClear();
    }
    env->PopLocalFrame(nullptr);
  } else {
    env->ExceptionClear();
  }
  env->DeleteLocalRef(thrown);
  throw JavaException(std::move(className), std::move(message));
}

void RethrowToJava(JNIEnv* env, const char* where) noexcept {
  if (env->ExceptionCheck()) return;  // a Java exception is on its way already
  try {
    std::string message = where;
    try {
      throw;
    } catch (const std::exception& e) {
      message += std::string(": ") + e.what();
    } catch (...) {
      message += ": unknown C++ failure";
    }
    // Built by hand rather than with ThrowNew, which takes modified UTF-8.
    LocalFrame frame(env, 8);
    jclass cls = env->FindClass("java/lang/RuntimeException");
    ThrowIfPending(env);
    jmethodID init = env->GetMethodID(cls, "<init>", "(Ljava/lang/String;)V");
    ThrowIfPending(env);
    jobject thrown = env->NewObject(cls, init, NewJavaString(env, message));
    ThrowIfPending(env);
    env->Throw(static_cast<jthrowable>(thrown));
  } catch (...) {
    // Out of memory on the way: a plainer exception, or the VM's own error.
    if (jclass fallback = env->FindClass("java/lang/RuntimeException")) {
      env->ThrowNew(fallback, "native failure");
    }
  }
}

}  // namespace detail
}  // namespace plexa::java
