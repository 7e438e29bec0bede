#pragma once

// Internal: the state the Vm object owns. Not part of the public API.

#include <jni.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/java/lookup_table.h"
#include "platform/java/object.h"
#include "platform/java/proxy.h"
#include "platform/java/ref.h"

namespace plexa::java::detail {

struct VmState;
VmState& StateOrThrow();

// A quick hash of short texts (method, field and class names), eight bytes
// at a time: every call by name hashes its method name.
inline std::size_t HashText(std::string_view text, std::size_t seed = 0) noexcept {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  auto mix = [](std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * kMultiplier;
    return hash ^ (hash >> 32);
  };
  auto load = [](const char* at, std::size_t bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, bytes);
    return word;
  };
  const char* data = text.data();
  const std::size_t size = text.size();
  std::uint64_t hash = (seed ^ size) * kMultiplier;
  if (size >= 8) {
    for (std::size_t i = 0; i + 8 < size; i += 8) hash = mix(hash, load(data + i, 8));
    hash = mix(hash, load(data + size - 8, 8));  // the last word, overlapping
  } else if (size >= 4) {
    hash = mix(hash, load(data, 4) | (load(data + size - 4, 4) << 32));
  } else if (size > 0) {
    hash = mix(hash,
               static_cast<unsigned char>(data[0]) |
                   (static_cast<std::uint64_t>(static_cast<unsigned char>(data[size / 2])) << 8) |
                   (static_cast<std::uint64_t>(static_cast<unsigned char>(data[size - 1])) << 16));
  }
  return static_cast<std::size_t>(hash ^ (hash >> 29));
}

// A class the bridge has met, kept for the life of the VM object.
struct ClassInfo {
  GlobalRef ref;
  jclass cls = nullptr;  // ref.Get(), read by every call without the indirection
  std::string name;
  jint identityHash = 0;
  // The next class with the same identity hash (collisions are rare).
  mutable std::atomic<const ClassInfo*> sameHashNext{nullptr};
  // The constructor without arguments, once looked up.
  mutable std::atomic<jmethodID> defaultConstructor{nullptr};

  jclass Get() const noexcept { return cls; }
};

struct ClassByName {
  std::size_t hash;
  std::string name;
  const ClassInfo* info;
};

struct ClassByIdentity {
  std::size_t hash;
  const ClassInfo* first;
};

// How one argument becomes the jvalue a method's parameter takes.
enum class Conversion : std::uint8_t {
  Text,       // java.lang.String (or a supertype of it)
  Int,        // int
  IntToLong,  // long, by widening
  BoxInt,     // Integer or a supertype of it
  Bool,       // boolean
  BoxBool,    // Boolean or a supertype of it
  Reference,  // the object (or proxy) itself
};

// One parameter of a resolved method, kept inside the method's record so a
// call reads it from the same few cache lines.
struct Param {
  Conversion conversion = Conversion::Reference;
  // For Reference parameters narrower than java.lang.Object: the parameter
  // type, which each call checks its argument against (IsInstanceOf); null
  // when any object fits. Owned by MethodEntry::checkTypes.
  jclass checkType = nullptr;
  // The last argument class that passed the check, so arguments of that
  // class skip it.
  mutable std::atomic<const ClassInfo*> verified{nullptr};
};

enum class ReturnKind : std::uint8_t {
  Void,
  Boolean,
  Byte,
  Char,
  Short,
  Int,
  Long,
  Float,
  Double,
  Reference
};

struct MethodEntry {
  std::size_t hash;
  const ClassInfo* owner;
  bool isStatic;
  std::uint64_t kinds;
  std::string name;

  jmethodID id = nullptr;
  ReturnKind returns = ReturnKind::Void;
  bool returnsString = false;  // declared java.lang.String: no per-call check
  std::size_t arity = 0;
  Param params[kMaxArgs];
  std::vector<GlobalRef> checkTypes;  // owners of the params' checkType
  std::string description;            // "pkg.Type.name(java.lang.String, int)", for messages
  std::string returnTypeName;

  // Whether the class declares other public methods of this name, static-ness
  // and arity. Then the best fit depends on the runtime classes of object
  // arguments, and each resolution is made for the classes in `argClasses`
  // (null for arguments that are no object, or null).
  bool checksArguments = false;  // whether any parameter has a checkType
  bool overloaded = false;
  std::vector<const ClassInfo*> argClasses;
  // The resolution of the same key for other argument classes.
  mutable std::atomic<const MethodEntry*> alternative{nullptr};
};

struct FieldEntry {
  std::size_t hash;
  const ClassInfo* owner;
  std::string name;
  jfieldID id = nullptr;
  GlobalRef type;
  bool isFinal = false;
};

// Method IDs and classes of the JDK that the bridge itself uses, resolved
// once when the VM arrives.
struct Jdk {
  GlobalRef loader;  // the application class loader
  jmethodID loadClass = nullptr;

  GlobalRef classClass, objectClass, stringClass, integerClass, booleanClass, systemClass,
      throwableClass, methodClass, fieldClass, runtimeExceptionClass;
  jmethodID classGetName = nullptr, classGetMethods = nullptr, classGetField = nullptr;
  jmethodID methodGetName = nullptr, methodGetParameterTypes = nullptr,
            methodGetReturnType = nullptr, methodGetModifiers = nullptr, methodIsBridge = nullptr;
  jmethodID fieldGetType = nullptr, fieldGetModifiers = nullptr;
  jmethodID throwableGetMessage = nullptr;
  jmethodID identityHashCode = nullptr;
  jmethodID integerValueOf = nullptr, integerIntValue = nullptr;
  jmethodID booleanValueOf = nullptr, booleanBooleanValue = nullptr;

  // The primitive types' Class objects (int.class and the others).
  GlobalRef voidType, booleanType, byteType, charType, shortType, intType, longType, floatType,
      doubleType;

  GlobalRef playerClass;             // plexa.engine.PlexaPlayer
  GlobalRef invocationHandlerClass;  // plexa.engine.NativeInvocationHandler
  jmethodID newProxy = nullptr;
};

struct ProxyRegistry {
  std::mutex mutex;
  std::unordered_map<std::int64_t, std::shared_ptr<const Proxy::Handler>> handlers;
  std::atomic<std::int64_t> nextId{1};
};

struct VmState {
  JavaVM* vm = nullptr;
  Jdk jdk;

  // Writers of every cache below take this lock; readers never do. Records
  // are never freed or moved (deques, for the life of the VM object), so a
  // reader may keep a pointer it found: forgetting resolved methods only
  // unlinks them. Classes loaded through the application loader are never
  // unloaded, so their method and field IDs stay valid.
  std::mutex writeMutex;
  LookupTable<ClassByName> classesByName;
  LookupTable<ClassByIdentity> classesByIdentity;
  LookupTable<MethodEntry> methods;
  // Bumped when the resolved methods are forgotten, so the per-thread caches
  // in front of `methods` let go of theirs as well.
  std::atomic<std::uint64_t> methodGeneration{0};
  LookupTable<FieldEntry> fields;
  std::deque<ClassInfo> classStore;
  std::deque<ClassByName> byNameStore;
  std::deque<ClassByIdentity> byIdentityStore;
  std::deque<MethodEntry> methodStore;
  std::deque<FieldEntry> fieldStore;

  ProxyRegistry proxies;
};

// The state of the current VM, set once when the VM arrives.
extern std::atomic<VmState*> g_state;
// The state of the current VM; throws Error when there is none.
inline VmState& State() {
  VmState* state = g_state.load(std::memory_order_acquire);
  if (state == nullptr) [[unlikely]]
    return StateOrThrow();
  return *state;
}

// The class of `dottedName`, loaded through the application class loader.
const ClassInfo& ClassNamed(JNIEnv* env, std::string_view dottedName);
// The record of `cls` (a local or global class reference).
const ClassInfo& ClassOfClass(JNIEnv* env, jclass cls);

void RegisterNatives(JNIEnv* env, VmState& state);

}  // namespace plexa::java::detail
