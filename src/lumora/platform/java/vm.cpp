#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include <lumora/platform/java/env.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/vm.h>
#include <lumora/platform/java/vm_state.h>

namespace plexa::java {

namespace {

// The one VM of the process, published once it is ready.
std::atomic<Vm*> g_vm{nullptr};
std::mutex g_installMutex;

}  // namespace

Vm::Vm(JavaVM* raw, JNIEnv* env) : raw_(raw), state_(std::make_unique<detail::VmState>()) {
  detail::ResolveJdk(env, state_->jdk);
  detail::RegisterNatives(env, *state_);
}

Vm::~Vm() = default;

Vm& Vm::Install(JavaVM* raw, JNIEnv* env) {
  auto* vm = new Vm(raw, env);  // owned by g_vm for the rest of the process
  g_vm.store(vm, std::memory_order_release);
  return *vm;
}

Vm& Vm::Create(const std::string& classpath, const std::vector<std::string>& options,
               const VmHooks& hooks) {
#if LUMORA_VM_ADOPTED_ONLY
  // An app's library links no VM: the one that loads it arrives through JNI_OnLoad.
  throw Error("this build adopts the app's Java VM through JNI_OnLoad and cannot create one");
#else
  std::lock_guard lock(g_installMutex);
  if (g_vm.load(std::memory_order_acquire) != nullptr) {
    throw Error("a Java VM exists already in this process");
  }
  JavaVM* existing = nullptr;
  jsize count = 0;
  if (JNI_GetCreatedJavaVMs(&existing, 1, &count) == JNI_OK && count > 0) {
    throw Error("a Java VM was started elsewhere in this process: use plexa::java::Vm::Adopt");
  }
  std::vector<std::string> texts = {"-Djava.class.path=" + classpath};
  texts.insert(texts.end(), options.begin(), options.end());
  std::vector<JavaVMOption> vmOptions;
  for (std::string& text : texts) vmOptions.push_back({text.data(), nullptr});
  char vfprintfName[] = "vfprintf";
  if (hooks.vfprintf) vmOptions.push_back({vfprintfName, reinterpret_cast<void*>(hooks.vfprintf)});
  JavaVMInitArgs args{JNI_VERSION_1_8, static_cast<jint>(vmOptions.size()), vmOptions.data(),
                      JNI_FALSE};
  JavaVM* raw = nullptr;
  JNIEnv* env = nullptr;
  const jint rc = JNI_CreateJavaVM(&raw, reinterpret_cast<void**>(&env), &args);
  if (rc != JNI_OK) throw Error("JNI_CreateJavaVM failed with code " + std::to_string(rc));
  detail::t_ownedEnv = env;  // the creating thread stays attached for the life of the process
  return Install(raw, env);
#endif
}

Vm& Vm::Adopt(JavaVM* raw) {
  std::lock_guard lock(g_installMutex);
  if (Vm* current = g_vm.load(std::memory_order_acquire)) {
    if (current->raw_ == raw) return *current;
    throw Error("another Java VM is in place already");
  }
  JNIEnv* env = nullptr;
  if (raw->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
    throw Error("Vm::Adopt needs a thread attached to that VM");
  }
  // References made while the state is built, and released if building it
  // fails, find this thread's env before any VM is published; the thread's
  // owner keeps it attached, so Env() forgets it afterwards.
  detail::t_ownedEnv = env;
  const struct Forget {
    ~Forget() { detail::t_ownedEnv = nullptr; }
  } forget;
  return Install(raw, env);
}

Vm* Vm::Current() noexcept { return g_vm.load(std::memory_order_acquire); }

Vm& Vm::Get() {
  if (Vm* vm = Current()) return *vm;
  throw Error("no Java VM: create it with plexa::java::Vm::Create first");
}

}  // namespace plexa::java
