#pragma once

// Internal: the classes and method IDs of the JDK and of the engine's Java
// side that the bridge itself uses, resolved once when the VM arrives.

#include <jni.h>

#include <lumora/platform/java/ref.h>

namespace plexa::java::detail {

struct Jdk {
  GlobalRef loader;  // the application class loader
  jmethodID loadClass = nullptr;

  GlobalRef classClass, stringClass, integerClass, booleanClass, throwableClass;
  jmethodID classGetName = nullptr, throwableGetMessage = nullptr;
  jmethodID integerIntValue = nullptr, booleanBooleanValue = nullptr;

  GlobalRef playerClass;             // plexa.engine.PlexaPlayer
  GlobalRef invocationHandlerClass;  // plexa.engine.NativeInvocationHandler
  jmethodID newProxy = nullptr;
};

// Throws Error when the JDK or the engine's Java side is not what the bridge
// was built for. `env` belongs to a thread that sees the application's
// classes: the host player class's loader becomes the application loader.
void ResolveJdk(JNIEnv* env, Jdk& jdk);

}  // namespace plexa::java::detail
