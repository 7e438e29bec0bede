#pragma once

// Internal: the classes and method IDs of the JDK and of the engine's Java
// side that the bridge itself uses, resolved once when the VM arrives.

#include <jni.h>

#include <lumora/platform/java/ref.h>

namespace plexa::java::detail {

struct Jdk {
  GlobalRef loader;  // the application class loader
  jmethodID loadClass = nullptr;

  GlobalRef classClass, objectClass, stringClass, integerClass, booleanClass, throwableClass,
      methodClass, fieldClass;
  jmethodID classGetName = nullptr, classGetMethods = nullptr, classGetField = nullptr,
            classIsPrimitive = nullptr;
  jmethodID methodGetName = nullptr, methodGetParameterTypes = nullptr,
            methodGetReturnType = nullptr, methodGetModifiers = nullptr, methodIsBridge = nullptr;
  jmethodID fieldGetType = nullptr, fieldGetModifiers = nullptr;
  jmethodID throwableGetMessage = nullptr;
  jmethodID integerValueOf = nullptr, integerIntValue = nullptr;
  jmethodID booleanValueOf = nullptr, booleanBooleanValue = nullptr;

  // The primitive types' Class objects (int.class and the others).
  GlobalRef voidType, booleanType, byteType, charType, shortType, intType, longType, floatType,
      doubleType;

  GlobalRef playerClass;             // plexa.engine.PlexaPlayer
  GlobalRef invocationHandlerClass;  // plexa.engine.NativeInvocationHandler
  jmethodID newProxy = nullptr;
};

// Throws Error when the JDK or the engine's Java side is not what the bridge
// was built for. `env` belongs to a thread that sees the application's
// classes: the host player class's loader becomes the application loader.
void ResolveJdk(JNIEnv* env, Jdk& jdk);

}  // namespace plexa::java::detail
