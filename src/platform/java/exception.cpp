#include <string>
#include <utility>

#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/text.h>

namespace plexa::java {
namespace {

std::string WhatOf(const std::string& className, const std::string& message) {
  return message.empty() ? className : className + ": " + message;
}

// Reads the class name and message of `thrown` with no exception pending.
// Needs no cache of the bridge, so it works while the VM is starting too.
void Describe(JNIEnv* env, jthrowable thrown, std::string& className, std::string& message) {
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
  read(env->GetObjectClass(thrown), "java/lang/Class", "getName", className);
  read(thrown, "java/lang/Throwable", "getMessage", message);
}

}  // namespace

namespace detail {

void ThrowPending(JNIEnv* env) {
  jthrowable thrown = env->ExceptionOccurred();
  env->ExceptionClear();
  std::string className = "java.lang.Throwable";
  std::string message;
  if (env->PushLocalFrame(16) == 0) {
    try {
      Describe(env, thrown, className, message);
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

}  // namespace detail

JavaException::JavaException(std::string className, std::string message)
    : Error(WhatOf(className, message)),
      className_(std::move(className)),
      message_(std::move(message)) {}

namespace detail {

void ThrowToJava(JNIEnv* env, const char* className, const char* message) noexcept {
  if (env->ExceptionCheck()) return;  // a Java exception is on its way already
  bool framed = false;
  try {
    if (env->PushLocalFrame(8) != 0) {
      env->ExceptionClear();
    } else {
      framed = true;
      // Built by hand rather than with ThrowNew, which takes modified UTF-8.
      jclass cls = env->FindClass(className);
      jmethodID init = cls ? env->GetMethodID(cls, "<init>", "(Ljava/lang/String;)V") : nullptr;
      jobject thrown = nullptr;
      if (init != nullptr) {
        jstring text = NewJavaString(env, message);
        thrown = env->NewObject(cls, init, text);
      }
      if (env->ExceptionCheck()) env->ExceptionClear();
      if (thrown != nullptr) env->Throw(static_cast<jthrowable>(thrown));
      framed = false;
      env->PopLocalFrame(nullptr);
      if (thrown != nullptr) return;
    }
  } catch (...) {
    // Out of memory while building the message: close the frame all the same.
    if (framed) env->PopLocalFrame(nullptr);
    if (env->ExceptionCheck()) return;
  }
  if (env->ExceptionCheck()) return;
  if (jclass fallback = env->FindClass("java/lang/RuntimeException")) {
    env->ThrowNew(fallback, "native failure");
  }
}

}  // namespace detail
}  // namespace plexa::java
