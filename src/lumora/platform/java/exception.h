#pragma once

// Failures of the Java bridge. Every Java exception raised by a bridge call is
// cleared on the Java side and rethrown as a JavaException, so the VM stays
// usable for the next call. Misuse of the bridge (no VM, a result that cannot
// be read as the requested type, an ambiguous call) throws Error.

#include <jni.h>

#include <stdexcept>
#include <string>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa::java {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JavaException : public Error {
 public:
  // what() reads "class: message", or just "class" when the message is null.
  JavaException(std::string className, std::string message);

  // The dotted name of the exception's class, e.g. "java.lang.IllegalStateException".
  const std::string& ClassName() const noexcept { return className_; }
  // The exception's message; empty when the Java message was null.
  const std::string& Message() const noexcept { return message_; }

 private:
  std::string className_;
  std::string message_;
};

namespace detail {

// Throws a JavaException for the exception pending on `env`, clearing it.
[[noreturn]] void ThrowPending(JNIEnv* env);
// The same when an exception is pending; nothing otherwise. Inline: every
// bridge call ends with it.
inline void ThrowIfPending(JNIEnv* env) {
  if (env->ExceptionCheck()) [[unlikely]]
    ThrowPending(env);
}

// Throws the C++ exception in flight into the Java caller, as a
// java.lang.RuntimeException "where: what()". For the catch blocks of native
// entry points only; never throws in C++.
void RethrowToJava(JNIEnv* env, const char* where) noexcept;

}  // namespace detail
}  // namespace plexa::java

LUMORA_API_END
