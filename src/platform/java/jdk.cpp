#include <string>

#include <lumora/platform/java/env.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/vm_state.h>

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
  jdk.stringClass = r.Class("java/lang/String");
  jdk.integerClass = r.Class("java/lang/Integer");
  jdk.booleanClass = r.Class("java/lang/Boolean");
  jdk.classGetName = r.Method(jdk.classClass, "getName", "()Ljava/lang/String;");
  jdk.integerIntValue = r.Method(jdk.integerClass, "intValue", "()I");
  jdk.booleanBooleanValue = r.Method(jdk.booleanClass, "booleanValue", "()Z");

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
