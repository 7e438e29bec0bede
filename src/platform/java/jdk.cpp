#include <string>

#include <lumora/platform/java/env.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/jdk.h>

namespace plexa::java::detail {
namespace {

constexpr const char* kPlayerClass = "plexa/engine/PlexaPlayer";
constexpr const char* kInvocationHandlerClass = "plexa/engine/NativeInvocationHandler";

// Lookups made once while the VM arrives; a failure here means the JDK or the
// engine's Java side is not what the bridge was built for.
class Resolver {
 public:
  explicit Resolver(JNIEnv* env) : env_(env) {}

  GlobalRef Class(const char* name) {
    jclass cls = env_->FindClass(name);
    Check(name);
    return GlobalRef::NewFrom(env_, cls);
  }
  jmethodID Method(const GlobalRef& cls, const char* name, const char* signature) {
    jmethodID id = env_->GetMethodID(static_cast<jclass>(cls.Get()), name, signature);
    Check(name);
    return id;
  }
  jmethodID StaticMethod(const GlobalRef& cls, const char* name, const char* signature) {
    jmethodID id = env_->GetStaticMethodID(static_cast<jclass>(cls.Get()), name, signature);
    Check(name);
    return id;
  }
  // The Class object of a primitive type: the TYPE field of its wrapper.
  GlobalRef PrimitiveType(const char* wrapper) {
    GlobalRef box = Class(wrapper);
    jfieldID type =
        env_->GetStaticFieldID(static_cast<jclass>(box.Get()), "TYPE", "Ljava/lang/Class;");
    Check(wrapper);
    jobject cls = env_->GetStaticObjectField(static_cast<jclass>(box.Get()), type);
    Check(wrapper);
    return GlobalRef::NewFrom(env_, cls);
  }

 private:
  void Check(const char* what) {
    try {
      ThrowIfPending(env_);
    } catch (const JavaException& e) {
      throw Error(std::string("the Java bridge cannot start: ") + what + ": " + e.what());
    }
  }
  JNIEnv* env_;
};

}  // namespace

void ResolveJdk(JNIEnv* env, Jdk& jdk) {
  LocalFrame frame(env, 32);
  Resolver r(env);
  jdk.classClass = r.Class("java/lang/Class");
  jdk.objectClass = r.Class("java/lang/Object");
  jdk.stringClass = r.Class("java/lang/String");
  jdk.integerClass = r.Class("java/lang/Integer");
  jdk.booleanClass = r.Class("java/lang/Boolean");
  jdk.throwableClass = r.Class("java/lang/Throwable");
  jdk.methodClass = r.Class("java/lang/reflect/Method");
  jdk.fieldClass = r.Class("java/lang/reflect/Field");

  jdk.classGetName = r.Method(jdk.classClass, "getName", "()Ljava/lang/String;");
  jdk.classGetMethods = r.Method(jdk.classClass, "getMethods", "()[Ljava/lang/reflect/Method;");
  jdk.classGetField =
      r.Method(jdk.classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
  jdk.classIsPrimitive = r.Method(jdk.classClass, "isPrimitive", "()Z");
  jdk.methodGetName = r.Method(jdk.methodClass, "getName", "()Ljava/lang/String;");
  jdk.methodGetParameterTypes =
      r.Method(jdk.methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
  jdk.methodGetReturnType = r.Method(jdk.methodClass, "getReturnType", "()Ljava/lang/Class;");
  jdk.methodGetModifiers = r.Method(jdk.methodClass, "getModifiers", "()I");
  jdk.methodIsBridge = r.Method(jdk.methodClass, "isBridge", "()Z");
  jdk.fieldGetType = r.Method(jdk.fieldClass, "getType", "()Ljava/lang/Class;");
  jdk.fieldGetModifiers = r.Method(jdk.fieldClass, "getModifiers", "()I");
  jdk.throwableGetMessage = r.Method(jdk.throwableClass, "getMessage", "()Ljava/lang/String;");
  jdk.integerValueOf = r.StaticMethod(jdk.integerClass, "valueOf", "(I)Ljava/lang/Integer;");
  jdk.integerIntValue = r.Method(jdk.integerClass, "intValue", "()I");
  jdk.booleanValueOf = r.StaticMethod(jdk.booleanClass, "valueOf", "(Z)Ljava/lang/Boolean;");
  jdk.booleanBooleanValue = r.Method(jdk.booleanClass, "booleanValue", "()Z");

  jdk.voidType = r.PrimitiveType("java/lang/Void");
  jdk.booleanType = r.PrimitiveType("java/lang/Boolean");
  jdk.byteType = r.PrimitiveType("java/lang/Byte");
  jdk.charType = r.PrimitiveType("java/lang/Character");
  jdk.shortType = r.PrimitiveType("java/lang/Short");
  jdk.intType = r.PrimitiveType("java/lang/Integer");
  jdk.longType = r.PrimitiveType("java/lang/Long");
  jdk.floatType = r.PrimitiveType("java/lang/Float");
  jdk.doubleType = r.PrimitiveType("java/lang/Double");

  // The host player class anchors the application class loader: on a device
  // this runs on the thread loading the game's library, which sees the
  // application's classes, while threads attached later see only the
  // bootstrap loader.
  jclass player = env->FindClass(kPlayerClass);
  if (player == nullptr) {
    env->ExceptionClear();
    throw Error(
        "the Java bridge cannot start: the engine's Java side (plexa.engine.PlexaPlayer) is not "
        "on the class path");
  }
  jdk.playerClass = GlobalRef::NewFrom(env, player);
  jmethodID getClassLoader =
      r.Method(jdk.classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
  jobject loader = env->CallObjectMethod(player, getClassLoader);
  ThrowIfPending(env);
  jdk.loader = GlobalRef::NewFrom(env, loader);
  GlobalRef loaderClass = r.Class("java/lang/ClassLoader");
  jdk.loadClass = r.Method(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");

  jdk.invocationHandlerClass = r.Class(kInvocationHandlerClass);
  jdk.newProxy = r.StaticMethod(jdk.invocationHandlerClass, "newProxy",
                                "(Ljava/lang/Class;J)Ljava/lang/Object;");
}

}  // namespace plexa::java::detail
