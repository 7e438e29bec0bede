#include <pthread.h>

#include <mutex>

#include <lumora/platform/java/env.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/vm.h>

namespace plexa::java {
namespace {

pthread_key_t g_detachKey;
std::once_flag g_detachKeyOnce;

// Runs when a thread attached on demand ends. The thread's cached env goes
// too, so a later destructor of the same thread cannot use a detached env.
void DetachAtThreadExit(void* vm) {
  static_cast<JavaVM*>(vm)->DetachCurrentThread();
  detail::t_ownedEnv = nullptr;
}

char g_threadName[] = "plexa-native";

JavaVM* RawVm() { return Vm::Get().Raw(); }

// AttachCurrentThread's env parameter: JNIEnv** in Android's jni.h, void** in
// OpenJDK's.
template <typename Result, typename EnvOut, typename Args>
EnvOut EnvParameterOf(Result (JavaVM::*)(EnvOut, Args));
using AttachEnvOut = decltype(EnvParameterOf(&JavaVM::AttachCurrentThread));

// This thread's env, attaching the thread (and owning that attachment, so
// `attached`) when it is not attached yet.
JNIEnv* ExistingOrAttached(JavaVM* vm, bool& attached) {
  JNIEnv* env = nullptr;
  const jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (rc == JNI_OK) return env;
  if (rc != JNI_EDETACHED) throw Error("the Java VM refused this thread's env");
  JavaVMAttachArgs args{JNI_VERSION_1_6, g_threadName, nullptr};
  if (vm->AttachCurrentThread(reinterpret_cast<AttachEnvOut>(&env), &args) != JNI_OK) {
    throw Error("cannot attach this thread to the Java VM");
  }
  attached = true;
  detail::t_ownedEnv = env;
  return env;
}

}  // namespace

namespace detail {
// The env of a thread whose attachment this bridge owns: attached on demand
// or by a guard, or the thread that created the VM. Envs of threads attached
// by someone else are not cached, since their owner may detach them.
constinit thread_local JNIEnv* t_ownedEnv = nullptr;
}  // namespace detail

JNIEnv* detail::EnvSlow() {
  JavaVM* vm = RawVm();
  bool attached = false;
  JNIEnv* env = ExistingOrAttached(vm, attached);
  if (attached) {
    std::call_once(g_detachKeyOnce, [] { pthread_key_create(&g_detachKey, &DetachAtThreadExit); });
    pthread_setspecific(g_detachKey, vm);
  }
  return env;
}

AttachGuard::AttachGuard() {
  if (detail::t_ownedEnv == nullptr) ExistingOrAttached(RawVm(), attached_);
}

AttachGuard::~AttachGuard() {
  if (!attached_) return;
  detail::t_ownedEnv = nullptr;
  RawVm()->DetachCurrentThread();
}

LocalFrame::LocalFrame(JNIEnv* env, jint capacity) : env_(env) {
  if (env->PushLocalFrame(capacity) != 0) {
    detail::ThrowIfPending(env);
    throw Error("cannot push a JNI local frame");
  }
}

}  // namespace plexa::java
