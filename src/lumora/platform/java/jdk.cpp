#include <string>

#include <lumora/platform/java/env.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/vm_state.h>

namespace plexa::java::detail {
namespace {

constexpr const char* kPlayerClass = "plexa/engine/PlexaPlayer";
constexpr const char* kInvocationHandlerClass = "plexa/engine/NativeInvocationHandler";

}  // namespace

void ResolveJdk(JNIEnv* env, Jdk& jdk) {
  LocalFrame frame(env, 32);
  // Lookups made once while the VM arrives; a failure here means the JDK or
  // the engine's Java side is not what the bridge was built for.
  const auto check = [env](const char* what) {
    try {
      ThrowIfPending(env);
    } catch (const JavaException& e) {
      throw Error(std::string("the Java bridge cannot start: ") + what + ": " + e.what());
    }
  };
  const auto findClass = [&](const char* name) {
    jclass cls = env->FindClass(name);
    check(name);
    return cls;
  };
  const auto global = [&](const char* name) {
    return Class(GlobalRef::NewFrom(env, findClass(name)));
  };
  const auto method = [&](jclass cls, const char* name, const char* signature,
                          bool isStatic = false) {
    jmethodID id = isStatic ? env->GetStaticMethodID(cls, name, signature)
                            : env->GetMethodID(cls, name, signature);
    check(name);
    return id;
  };

  jclass classClass = findClass("java/lang/Class");
  jdk.stringClass = global("java/lang/String");
  jdk.integerClass = global("java/lang/Integer");
  jdk.booleanClass = global("java/lang/Boolean");
  jdk.classGetName = method(classClass, "getName", "()Ljava/lang/String;");
  jdk.integerIntValue = method(jdk.integerClass.Get(), "intValue", "()I");
  jdk.booleanBooleanValue = method(jdk.booleanClass.Get(), "booleanValue", "()Z");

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
  jdk.playerClass = Class(GlobalRef::NewFrom(env, player));
  jobject loader = env->CallObjectMethod(
      player, method(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;"));
  ThrowIfPending(env);
  jdk.loader = GlobalRef::NewFrom(env, loader);
  jdk.loadClass = method(findClass("java/lang/ClassLoader"), "loadClass",
                         "(Ljava/lang/String;)Ljava/lang/Class;");

  jdk.invocationHandlerClass = global(kInvocationHandlerClass);
  jdk.newProxy = method(jdk.invocationHandlerClass.Get(), "newProxy",
                        "(Ljava/lang/Class;J)Ljava/lang/Object;", true);
}

}  // namespace plexa::java::detail
