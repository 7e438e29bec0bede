/*
 * Brings the process's single Java VM into place and keeps the lookups the bridge needs from it. A
 * VM is either created here or adopted from a thread already attached to it; both ways hold the
 * install mutex and end in the same step, which resolves the JDK and engine classes, registers the
 * natives and only then publishes the object for lock-free readers. After that, classes are looked
 * up by object or by name through caches that are read without a lock, extended under the state's
 * write mutex and checked again there before an entry is added.
 */
#include "platform/java/vm.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/java/env.h"
#include "platform/java/exception.h"
#include "platform/java/text.h"
#include "platform/java/vm_state.h"

namespace plexa::java {

namespace detail {
void SetRawVm(JavaVM* vm) noexcept;
void AdoptCreatingThread(JNIEnv* env) noexcept;
}  // namespace detail

namespace {

// Null until Install has finished, then never changed again. Readers load it without the mutex, so
// the store must stay a release and the loads an acquire.
std::atomic<Vm*> g_vm{nullptr};
// Held by Create and Adopt from their check of g_vm to the store, so that two threads cannot both
// find it empty and install a VM each.
std::mutex g_installMutex;

// FindClass takes names with slashes; the loadClass call in ClassNamed takes them with dots.
constexpr const char* kPlayerClass = "plexa/engine/PlexaPlayer";
constexpr const char* kInvocationHandlerClass = "plexa/engine/NativeInvocationHandler";

// Lookups made once while the VM arrives; a failure here means the JDK or the
// engine's Java side is not what the bridge was built for.
class Resolver {
 public:
  explicit Resolver(JNIEnv* env) : env_(env) {}

  GlobalRef Class(const char* name) {
    jclass cls = env_->FindClass(name);
    // Runs before the result is used: after a failed lookup the class is null and an exception is
    // pending, with which most JNI calls are not allowed.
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
    // FindClass cannot find a primitive type by name, so int, for example, is read from
    // java.lang.Integer.TYPE.
    GlobalRef box = Class(wrapper);
    jfieldID type =
        env_->GetStaticFieldID(static_cast<jclass>(box.Get()), "TYPE", "Ljava/lang/Class;");
    Check(wrapper);
    jobject cls = env_->GetStaticObjectField(static_cast<jclass>(box.Get()), type);
    Check(wrapper);
    return GlobalRef::NewFrom(env_, cls);
  }

 private:
  // Turns a pending Java exception into an Error that names the lookup that failed, so a start-up
  // failure shows which class or member is missing.
  void Check(const char* what) {
    try {
      detail::ThrowIfPending(env_);
    } catch (const JavaException& e) {
      throw Error(std::string("the Java bridge cannot start: ") + what + ": " + e.what());
    }
  }
  JNIEnv* env_;
};

void ResolveJdk(JNIEnv* env, detail::Jdk& jdk) {
  // The lookups below create 32 local references: ten classes, two for each of the nine primitive
  // types, then the player class, its loader, ClassLoader and the handler class. Raise the number
  // when adding a lookup that returns an object.
  LocalFrame frame(env, 32);
  Resolver r(env);
  jdk.classClass = r.Class("java/lang/Class");
  jdk.objectClass = r.Class("java/lang/Object");
  jdk.stringClass = r.Class("java/lang/String");
  jdk.integerClass = r.Class("java/lang/Integer");
  jdk.booleanClass = r.Class("java/lang/Boolean");
  jdk.systemClass = r.Class("java/lang/System");
  jdk.throwableClass = r.Class("java/lang/Throwable");
  jdk.methodClass = r.Class("java/lang/reflect/Method");
  jdk.fieldClass = r.Class("java/lang/reflect/Field");
  jdk.runtimeExceptionClass = r.Class("java/lang/RuntimeException");

  jdk.classGetName = r.Method(jdk.classClass, "getName", "()Ljava/lang/String;");
  jdk.classGetMethods = r.Method(jdk.classClass, "getMethods", "()[Ljava/lang/reflect/Method;");
  jdk.classGetField =
      r.Method(jdk.classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
  jdk.methodGetName = r.Method(jdk.methodClass, "getName", "()Ljava/lang/String;");
  jdk.methodGetParameterTypes =
      r.Method(jdk.methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
  jdk.methodGetReturnType = r.Method(jdk.methodClass, "getReturnType", "()Ljava/lang/Class;");
  jdk.methodGetModifiers = r.Method(jdk.methodClass, "getModifiers", "()I");
  jdk.methodIsBridge = r.Method(jdk.methodClass, "isBridge", "()Z");
  jdk.fieldGetType = r.Method(jdk.fieldClass, "getType", "()Ljava/lang/Class;");
  jdk.fieldGetModifiers = r.Method(jdk.fieldClass, "getModifiers", "()I");
  jdk.throwableGetMessage = r.Method(jdk.throwableClass, "getMessage", "()Ljava/lang/String;");
  jdk.identityHashCode =
      r.StaticMethod(jdk.systemClass, "identityHashCode", "(Ljava/lang/Object;)I");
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
    // The pending NoClassDefFoundError is replaced by the message below, which tells the user what
    // to put right.
    env->ExceptionClear();
    throw Error(
        "the Java bridge cannot start: the engine's Java side (plexa.engine.PlexaPlayer) is not "
        "on the class path");
  }
  jdk.playerClass = GlobalRef::NewFrom(env, player);
  jmethodID getClassLoader =
      r.Method(jdk.classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
  jobject loader = env->CallObjectMethod(player, getClassLoader);
  detail::ThrowIfPending(env);
  // Kept so that ClassNamed can find application classes from any attached thread, whatever loader
  // FindClass would use there.
  jdk.loader = GlobalRef::NewFrom(env, loader);
  GlobalRef loaderClass = r.Class("java/lang/ClassLoader");
  jdk.loadClass = r.Method(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");

  jdk.invocationHandlerClass = r.Class(kInvocationHandlerClass);
  jdk.newProxy = r.StaticMethod(jdk.invocationHandlerClass, "newProxy",
                                "(Ljava/lang/Class;J)Ljava/lang/Object;");
}

}  // namespace

// The state is passed on as an argument because State() goes through Vm::Get, which throws until
// Install has published this object. The lookups come first, so the natives are registered against
// a state whose Jdk is filled in.
Vm::Vm(JavaVM* raw, JNIEnv* env) : raw_(raw), state_(std::make_unique<detail::VmState>()) {
  state_->vm = raw;
  ResolveJdk(env, state_->jdk);
  detail::RegisterNatives(env, *state_);
}

Vm::~Vm() = default;

// The caller holds g_installMutex and has found no VM in place. If the constructor throws, neither
// pointer is stored, so Current goes on returning null. g_vm is stored last: a thread that sees
// the Vm also sees g_state set.
Vm& Vm::Install(JavaVM* raw, JNIEnv* env) {
  detail::SetRawVm(raw);
  auto* vm = new Vm(raw, env);  // owned by g_vm for the rest of the process
  detail::g_state.store(&vm->State(), std::memory_order_release);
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
  // Room for one VM is enough, as any that is found rules out creating another.
  if (JNI_GetCreatedJavaVMs(&existing, 1, &count) == JNI_OK && count > 0) {
    throw Error("a Java VM was started elsewhere in this process: use plexa::java::Vm::Adopt");
  }
  std::vector<std::string> texts;
  texts.push_back("-Djava.class.path=" + classpath);
  texts.insert(texts.end(), options.begin(), options.end());
  std::vector<JavaVMOption> vmOptions;
  // Starts only once texts is complete: the options point into its strings, and a later push_back
  // could move them. Both vectors must outlive JNI_CreateJavaVM.
  for (std::string& text : texts) vmOptions.push_back({text.data(), nullptr});
  // JNI reserves these three option names for hooks and takes the function from the second field.
  // They are arrays because optionString is a pointer to non-const char.
  char vfprintfName[] = "vfprintf";
  char exitName[] = "exit";
  char abortName[] = "abort";
  if (hooks.vfprintf) vmOptions.push_back({vfprintfName, reinterpret_cast<void*>(hooks.vfprintf)});
  if (hooks.exit) vmOptions.push_back({exitName, reinterpret_cast<void*>(hooks.exit)});
  if (hooks.abort) vmOptions.push_back({abortName, reinterpret_cast<void*>(hooks.abort)});

  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(vmOptions.size());
  args.options = vmOptions.data();
  // A misspelt option makes the creation fail instead of being dropped silently.
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* raw = nullptr;
  JNIEnv* env = nullptr;
  const jint rc = JNI_CreateJavaVM(&raw, reinterpret_cast<void**>(&env), &args);
  if (rc != JNI_OK) throw Error("JNI_CreateJavaVM failed with code " + std::to_string(rc));
  detail::AdoptCreatingThread(env);
  return Install(raw, env);
#endif
}

Vm& Vm::Adopt(JavaVM* raw) {
  std::lock_guard lock(g_installMutex);
  if (Vm* current = g_vm.load(std::memory_order_acquire)) {
    // Adopting the same VM again is harmless and returns the object already in place.
    if (current->raw_ == raw) return *current;
    throw Error("another Java VM is in place already");
  }
  JNIEnv* env = nullptr;
  // GetEnv does not attach the thread; it reports an error when the thread is detached, and that
  // ends in the Error below.
  if (raw->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
    throw Error("Vm::Adopt needs a thread attached to that VM");
  }
  return Install(raw, env);
}

Vm* Vm::Current() noexcept { return g_vm.load(std::memory_order_acquire); }

Vm& Vm::Get() {
  Vm* vm = Current();
  if (vm == nullptr) throw Error("no Java VM: create it with plexa::java::Vm::Create first");
  return *vm;
}

void Vm::ForgetResolvedMethods() {
  std::lock_guard lock(state_->writeMutex);
  state_->methods.Clear();
  // Raised after the table is cleared, so a reader that acquires the new generation also sees the
  // clearing.
  state_->methodGeneration.fetch_add(1, std::memory_order_release);
}

std::size_t Vm::ResolvedMethodCount() const {
  std::lock_guard lock(state_->writeMutex);
  return state_->methods.Size();
}

namespace detail {

std::atomic<VmState*> g_state{nullptr};

// Goes through Vm::Get for its Error when there is no VM, where g_state would merely be null.
VmState& StateOrThrow() { return Vm::Get().State(); }

namespace {
// Hashes the bytes of the identity hash with the function used for names, spreading the values
// over the table.
std::size_t IdentitySlot(jint identityHash) {
  return HashText(
      std::string_view(reinterpret_cast<const char*>(&identityHash), sizeof identityHash));
}
}  // namespace

// Finds the one ClassInfo of a class, adding it at the first meeting. The identity hash only
// narrows the search, since different classes can share one: if A and B both have 77, the bucket
// starts at A, B hangs from A's sameHashNext, and IsSameObject tells them apart. Buckets, name
// entries and callers hold the address of an info, so classStore must never move its elements.
const ClassInfo& ClassOfClass(JNIEnv* env, jclass cls) {
  VmState& state = State();
  const jint identity = env->CallStaticIntMethod(static_cast<jclass>(state.jdk.systemClass.Get()),
                                                 state.jdk.identityHashCode, cls);
  ThrowIfPending(env);
  const std::size_t hash = IdentitySlot(identity);
  auto findIn = [&](const ClassByIdentity* bucket) -> const ClassInfo* {
    for (const ClassInfo* info = bucket ? bucket->first : nullptr; info != nullptr;
         info = info->sameHashNext.load(std::memory_order_acquire)) {
      if (info->identityHash == identity && env->IsSameObject(info->Get(), cls)) return info;
    }
    return nullptr;
  };
  // Different identity hashes can land on the same slot hash, so the exact value is compared as
  // well.
  auto sameIdentity = [&](const ClassByIdentity& e) { return e.first->identityHash == identity; };
  if (const ClassInfo* known = findIn(state.classesByIdentity.Find(hash, sameIdentity))) {
    return *known;
  }

  // First meeting: read the name outside the lock (it runs Java code).
  auto name = static_cast<jstring>(env->CallObjectMethod(cls, state.jdk.classGetName));
  ThrowIfPending(env);
  std::string dotted = ReadJavaString(env, name).value_or("");
  // Freed by hand because this function opens no local frame; a caller looping over many classes
  // would otherwise pile up references.
  env->DeleteLocalRef(name);
  GlobalRef ref = GlobalRef::NewFrom(env, cls);

  std::lock_guard lock(state.writeMutex);
  const ClassByIdentity* bucket = state.classesByIdentity.Find(hash, sameIdentity);
  // Another thread may have added the class since the first look. Its entry wins, and the name and
  // reference made here are dropped.
  if (const ClassInfo* known = findIn(bucket)) return *known;
  ClassInfo& info = state.classStore.emplace_back();
  info.ref = std::move(ref);
  info.cls = static_cast<jclass>(info.ref.Get());
  info.name = std::move(dotted);
  // The last field to be filled: once the info is linked below, readers without the lock can reach
  // it.
  info.identityHash = identity;
  if (bucket == nullptr) {
    state.byIdentityStore.push_back(ClassByIdentity{hash, &info});
    state.classesByIdentity.Insert(&state.byIdentityStore.back());
  } else {
    // Relaxed loads suffice here, as writeMutex keeps every other append out. The release store
    // then pairs with the acquire in findIn, so a reader that meets the new info sees its fields.
    const ClassInfo* last = bucket->first;
    while (const ClassInfo* next = last->sameHashNext.load(std::memory_order_relaxed)) last = next;
    last->sameHashNext.store(&info, std::memory_order_release);
  }
  return info;
}

// Takes the dotted name, with "$" before a nested class. A name met before is answered without the
// lock or a call into Java. A failed load throws before anything is stored, so the next call tries
// again.
const ClassInfo& ClassNamed(JNIEnv* env, std::string_view dottedName) {
  VmState& state = State();
  const std::size_t hash = HashText(dottedName);
  auto sameName = [&](const ClassByName& e) { return e.name == dottedName; };
  if (const ClassByName* known = state.classesByName.Find(hash, sameName)) return *known->info;

  LocalFrame frame(env, 8);
  jstring name = NewJavaString(env, dottedName);
  auto cls =
      static_cast<jclass>(env->CallObjectMethod(state.jdk.loader.Get(), state.jdk.loadClass, name));
  ThrowIfPending(env);
  // Must stay ahead of the lock below, because ClassOfClass takes writeMutex itself.
  const ClassInfo& info = ClassOfClass(env, cls);

  std::lock_guard lock(state.writeMutex);
  // Two threads may load the same name at once. Both get the same info from ClassOfClass, and only
  // the first adds the entry.
  if (state.classesByName.Find(hash, sameName) == nullptr) {
    state.byNameStore.push_back(ClassByName{hash, std::string(dottedName), &info});
    state.classesByName.Insert(&state.byNameStore.back());
  }
  return info;
}

}  // namespace detail
}  // namespace plexa::java
