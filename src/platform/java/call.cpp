// Calls by method name: resolution through reflection (once per class, name
// and argument kinds), then plain JNI calls with the cached method ID.

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/java/arg.h"
#include "platform/java/env.h"
#include "platform/java/exception.h"
#include "platform/java/object.h"
#include "platform/java/text.h"
#include "platform/java/vm.h"
#include "platform/java/vm_state.h"

namespace plexa::java {
namespace detail {
namespace {

// Bits of the value that getModifiers returns for methods and fields, as
// java.lang.reflect.Modifier defines them.
constexpr jint kStaticModifier = 0x0008;
constexpr jint kFinalModifier = 0x0010;

// Folds owner, kinds and static-ness into the seed for the name's hash. Equal hashes prove
// nothing: the lookups still compare the full key.
std::size_t MethodHash(const ClassInfo* owner, bool isStatic, std::uint64_t kinds,
                       std::string_view name) {
  const auto seed = reinterpret_cast<std::uintptr_t>(owner) ^ (kinds * 0x9E3779B97F4A7C15ull) ^
                    static_cast<std::uintptr_t>(isStatic);
  return HashText(name, seed);
}

const char* KindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::Text:
      return "text";
    case ArgKind::Int:
      return "int";
    case ArgKind::Bool:
      return "boolean";
    case ArgKind::Object:
      return "object";
    case ArgKind::Proxy:
      return "proxy";
  }
  return "?";
}

// `cls` must be a java.lang.Class object. The name's local reference is dropped at once, so
// calling this in a loop does not pile up locals.
std::string ClassName(JNIEnv* env, const Jdk& jdk, jobject cls) {
  auto name = static_cast<jstring>(env->CallObjectMethod(cls, jdk.classGetName));
  ThrowIfPending(env);
  std::string text = ReadJavaString(env, name).value_or("?");
  env->DeleteLocalRef(name);
  return text;
}

// One parameter of a candidate method and how the argument reaches it.
struct Match {
  Conversion conversion;
  int rank;        // among primitive conversions of one kind: lower is more specific
  GlobalRef type;  // the parameter type
  // True when the parameter is exactly java.lang.Object, which takes any object; Resolve then
  // records no type to check on later calls.
  bool isObjectType;
};

// The conversions that hand the method an object. Two of these are compared by parameter type,
// since their ranks say nothing about which class is narrower.
bool IsReferenceConversion(Conversion c) {
  return c == Conversion::Text || c == Conversion::BoxInt || c == Conversion::BoxBool ||
         c == Conversion::Reference;
}

// Decides whether `arg` can be passed to a parameter of class `type`, and how; nullopt rules the
// candidate method out. The argument's kind picks the tests, and the order of the tests within a
// kind sets the rank that AtLeastAsSpecific compares.
std::optional<Match> Applicable(JNIEnv* env, const Jdk& jdk, jclass type, const ArgView& arg) {
  auto same = [&](const GlobalRef& known) {
    return env->IsSameObject(type, known.Get()) == JNI_TRUE;
  };
  // JNI's IsAssignableFrom asks whether its first class can be cast to its second, so this reads
  // "a value of `from` fits `type`": a text fits String, CharSequence and Object alike.
  auto assignableFrom = [&](const GlobalRef& from) {
    return env->IsAssignableFrom(static_cast<jclass>(from.Get()), type) == JNI_TRUE;
  };
  auto match = [&](Conversion c, int rank) {
    return std::optional<Match>(
        Match{c, rank, GlobalRef::NewFrom(env, type), same(jdk.objectClass)});
  };
  switch (arg.kind) {
    case ArgKind::Text:
      if (assignableFrom(jdk.stringClass)) return match(Conversion::Text, 0);
      return std::nullopt;
    case ArgKind::Int:
      // As in Java, the exact primitive comes before widening, and widening before boxing: for the
      // argument 3, f(int) has rank 0, f(long) 1 and f(Integer) or f(Object) 2.
      if (same(jdk.intType)) return match(Conversion::Int, 0);
      if (same(jdk.longType)) return match(Conversion::IntToLong, 1);
      if (assignableFrom(jdk.integerClass)) return match(Conversion::BoxInt, 2);
      return std::nullopt;
    case ArgKind::Bool:
      if (same(jdk.booleanType)) return match(Conversion::Bool, 0);
      if (assignableFrom(jdk.booleanClass)) return match(Conversion::BoxBool, 1);
      return std::nullopt;
    case ArgKind::Object:
    case ArgKind::Proxy:
      // Primitive types accept no object; IsInstanceOf answers false for them.
      if (arg.object == nullptr) {
        // A null has no class to test, so the primitive types are ruled out by name; every other
        // parameter type accepts null.
        if (same(jdk.booleanType) || same(jdk.byteType) || same(jdk.charType) ||
            same(jdk.shortType) || same(jdk.intType) || same(jdk.longType) || same(jdk.floatType) ||
            same(jdk.doubleType)) {
          return std::nullopt;
        }
        return match(Conversion::Reference, 0);
      }
      if (env->IsInstanceOf(arg.object, type)) return match(Conversion::Reference, 0);
      return std::nullopt;
  }
  return std::nullopt;
}

// A method whose parameters all take the arguments. It holds global references because the local
// frame it was inspected in is gone when candidates are compared.
struct Candidate {
  GlobalRef method;
  std::vector<Match> params;
  bool isBridge;
};

// Whether `a` is at least as specific as `b` in every parameter.
bool AtLeastAsSpecific(JNIEnv* env, const Candidate& a, const Candidate& b) {
  // Two object parameters compare by type: for a text, f(String) is as specific as f(Object), but
  // not the other way round. Where a primitive is involved the lower rank wins, so f(long) at 1
  // beats f(Integer) at 2.
  for (std::size_t i = 0; i < a.params.size(); ++i) {
    const Match& x = a.params[i];
    const Match& y = b.params[i];
    if (IsReferenceConversion(x.conversion) && IsReferenceConversion(y.conversion)) {
      if (!env->IsAssignableFrom(static_cast<jclass>(x.type.Get()),
                                 static_cast<jclass>(y.type.Get()))) {
        return false;
      }
    } else if (x.rank > y.rank) {
      return false;
    }
  }
  return true;
}

// Describes the call as the caller made it, with argument kinds in place of Java types, for
// example "static A.f(text, int)". Used where no single method was found, so there are no
// parameter types to name.
std::string DescribeCall(const ClassInfo* owner, bool isStatic, std::string_view name,
                         std::span<const ArgView> args) {
  std::string text =
      std::string(isStatic ? "static " : "") + owner->name + "." + std::string(name) + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) text += ", ";
    text += KindName(args[i].kind);
  }
  return text + ")";
}

// Tells the primitives and void apart by comparing with the known class objects; whatever matches
// none of them, arrays included, is a reference.
ReturnKind ReturnKindOf(JNIEnv* env, const Jdk& jdk, jobject type) {
  auto same = [&](const GlobalRef& known) {
    return env->IsSameObject(type, known.Get()) == JNI_TRUE;
  };
  if (same(jdk.voidType)) return ReturnKind::Void;
  if (same(jdk.booleanType)) return ReturnKind::Boolean;
  if (same(jdk.byteType)) return ReturnKind::Byte;
  if (same(jdk.charType)) return ReturnKind::Char;
  if (same(jdk.shortType)) return ReturnKind::Short;
  if (same(jdk.intType)) return ReturnKind::Int;
  if (same(jdk.longType)) return ReturnKind::Long;
  if (same(jdk.floatType)) return ReturnKind::Float;
  if (same(jdk.doubleType)) return ReturnKind::Double;
  return ReturnKind::Reference;
}

// The runtime classes of the object arguments (null for other kinds and for
// null objects), remembered on each handle after the first look.
std::vector<const ClassInfo*> ArgClasses(std::span<const ArgView> args) {
  std::vector<const ClassInfo*> classes(args.size(), nullptr);
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i].object != nullptr && args[i].ref != nullptr) classes[i] = ClassOf(*args[i].ref);
  }
  return classes;
}

// Compares the classes position by position; a null argument matches only an entry that was
// resolved with null there. Call it on overloaded entries only, as the others keep an empty
// argClasses.
bool SameClasses(const MethodEntry& method, std::span<const ArgView> args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const ClassInfo* known = nullptr;
    if (args[i].object != nullptr && args[i].ref != nullptr) known = ClassOf(*args[i].ref);
    if (method.argClasses[i] != known) return false;
  }
  return true;
}

// The slow path behind FindMethod: lists the public methods of `owner`, inherited ones included,
// keeps those that take the arguments, picks the most specific and publishes it as an entry for
// later calls. Throws JavaException when nothing fits and Error when no candidate beats the rest;
// neither outcome is stored, so such a call searches again next time.
const MethodEntry& Resolve(JNIEnv* env, VmState& state, const ClassInfo* owner, bool isStatic,
                           std::string_view name, std::span<const ArgView> args,
                           std::uint64_t kinds, std::size_t hash) {
  const Jdk& jdk = state.jdk;
  LocalFrame frame(env, 16);
  auto methods =
      static_cast<jobjectArray>(env->CallObjectMethod(owner->Get(), jdk.classGetMethods));
  ThrowIfPending(env);
  const jsize count = env->GetArrayLength(methods);

  std::vector<Candidate> candidates;
  std::size_t sameArity = 0;  // methods of this name, static-ness and arity
  for (jsize i = 0; i < count; ++i) {
    // Each method is inspected in a frame of its own; survivors become globals.
    LocalFrame inspect(env, static_cast<jint>(args.size()) + 8);
    jobject method = env->GetObjectArrayElement(methods, i);
    ThrowIfPending(env);
    auto methodName = static_cast<jstring>(env->CallObjectMethod(method, jdk.methodGetName));
    ThrowIfPending(env);
    // The name is checked first because it rules out most methods before the further reflection
    // calls for modifiers and parameter types are made.
    if (ReadJavaString(env, methodName) != name) continue;
    const jint modifiers = env->CallIntMethod(method, jdk.methodGetModifiers);
    ThrowIfPending(env);
    if (((modifiers & kStaticModifier) != 0) != isStatic) continue;
    auto types =
        static_cast<jobjectArray>(env->CallObjectMethod(method, jdk.methodGetParameterTypes));
    ThrowIfPending(env);
    if (static_cast<std::size_t>(env->GetArrayLength(types)) != args.size()) continue;
    // Counted before the arguments are tried. With f(A) and f(B), a call with an A fits one
    // method, yet a later call with a B has the same kinds and needs the other, so the entry must
    // be marked as overloaded.
    ++sameArity;

    Candidate candidate;
    bool fits = true;
    for (std::size_t p = 0; p < args.size() && fits; ++p) {
      auto type = static_cast<jclass>(env->GetObjectArrayElement(types, static_cast<jsize>(p)));
      ThrowIfPending(env);
      std::optional<Match> m = Applicable(env, jdk, type, args[p]);
      // Released per parameter, so the frame's capacity does not depend on how many types were
      // looked at.
      env->DeleteLocalRef(type);
      if (m) {
        candidate.params.push_back(std::move(*m));
      } else {
        fits = false;
      }
    }
    if (!fits) continue;
    candidate.isBridge = env->CallBooleanMethod(method, jdk.methodIsBridge) == JNI_TRUE;
    ThrowIfPending(env);
    // The local `method` goes away with this iteration's frame; the global reference keeps the
    // method for the comparison below.
    candidate.method = GlobalRef::NewFrom(env, method);
    candidates.push_back(std::move(candidate));
  }

  // Compiler-made bridge methods only count when nothing else fits.
  bool anyPlain = false;
  for (const Candidate& c : candidates) anyPlain = anyPlain || !c.isBridge;
  // An override with a narrower return type leaves a bridge with the same parameters. Each would
  // count as specific as the other below, and the one listed first would win, so bridges have to
  // go before the comparison.
  if (anyPlain) std::erase_if(candidates, [](const Candidate& c) { return c.isBridge; });

  // Thrown as a Java exception although Java raised none, so callers handle a missing method like
  // other Java failures.
  if (candidates.empty()) {
    throw JavaException("java.lang.NoSuchMethodError",
                        "no public method " + DescribeCall(owner, isStatic, name, args));
  }
  // The winner must be at least as specific as every other candidate. For two texts, f(String,
  // Object) and f(Object, String) each lose one position to the other, so neither wins and the
  // call is ambiguous. Between methods with identical parameter types the first listed is taken.
  const Candidate* best = nullptr;
  for (const Candidate& c : candidates) {
    bool beatsAll = true;
    for (const Candidate& other : candidates) {
      if (&other != &c && !AtLeastAsSpecific(env, c, other)) {
        beatsAll = false;
        break;
      }
    }
    if (beatsAll) {
      best = &c;
      break;
    }
  }
  if (best == nullptr) {
    throw Error("ambiguous call " + DescribeCall(owner, isStatic, name, args) + ": " +
                std::to_string(candidates.size()) + " public methods fit equally well");
  }

  jobject returnType = env->CallObjectMethod(best->method.Get(), jdk.methodGetReturnType);
  ThrowIfPending(env);
  // Turns the reflected method into a plain method ID, so later calls go through JNI directly
  // instead of Method.invoke.
  jmethodID id = env->FromReflectedMethod(best->method.Get());
  ThrowIfPending(env);

  const bool overloaded = sameArity > 1;
  std::vector<const ClassInfo*> classes;
  // Only overloaded methods are tied to the exact argument classes; for a single method an
  // instance check in ArgumentsFit is enough, and the list stays empty.
  if (overloaded) classes = ArgClasses(args);
  // Everything that runs Java code happens before the lock is taken.
  const ReturnKind returns = ReturnKindOf(env, jdk, returnType);
  const bool returnsString = env->IsSameObject(returnType, jdk.stringClass.Get()) == JNI_TRUE;
  std::string returnTypeName = ClassName(env, jdk, returnType);
  // Names the chosen method by its real parameter types, for example "A.f(long,
  // java.lang.String)"; ResultMismatch shows it when the result cannot be read.
  std::string description = owner->name + "." + std::string(name) + "(";
  for (std::size_t p = 0; p < best->params.size(); ++p) {
    if (p > 0) description += ", ";
    description += ClassName(env, jdk, best->params[p].type.Get());
  }
  description += ")";

  std::lock_guard lock(state.writeMutex);
  auto sameKey = [&](const MethodEntry& m) {
    return m.owner == owner && m.isStatic == isStatic && m.kinds == kinds && m.name == name;
  };
  // Another thread may have resolved the same call since FindMethod missed. An entry with the same
  // method and argument classes is reused, so the chain gets no duplicates.
  const MethodEntry* first = state.methods.Find(hash, sameKey);
  for (const MethodEntry* m = first; m != nullptr;
       m = m->alternative.load(std::memory_order_acquire)) {
    if (m->id == id && m->argClasses == classes) return *m;  // resolved meanwhile
  }
  // The table, the chains and each thread's recent calls keep this entry's address, so it must not
  // move once stored. Fill every field before it is published below: readers take no lock.
  MethodEntry& entry = state.methodStore.emplace_back();
  entry.overloaded = overloaded;
  entry.argClasses = std::move(classes);
  entry.hash = hash;
  entry.owner = owner;
  entry.isStatic = isStatic;
  entry.kinds = kinds;
  entry.name = std::string(name);
  entry.id = id;
  entry.returns = returns;
  entry.returnsString = returnsString;
  entry.returnTypeName = std::move(returnTypeName);
  entry.description = std::move(description);
  entry.arity = best->params.size();
  for (std::size_t p = 0; p < best->params.size(); ++p) {
    const Match& m = best->params[p];
    entry.params[p].conversion = m.conversion;
    // Texts, numbers and booleans fit by their kind alone. An object must be checked again on each
    // call, unless the parameter is Object, because the key holds its kind and not its class.
    if (m.conversion == Conversion::Reference && !m.isObjectType) {
      // checkTypes owns the global reference; checkType on the next line is a bare handle borrowed
      // from it.
      entry.checkTypes.push_back(m.type);
      entry.params[p].checkType = static_cast<jclass>(m.type.Get());
      entry.checksArguments = true;
    }
  }
  // The table holds one entry per key. Further resolutions of the same key, made for other
  // argument classes, are linked behind it through `alternative`.
  if (first == nullptr) {
    state.methods.Insert(&entry);
  } else {
    // Writers hold the mutex, so a relaxed walk to the tail is enough. The release store that
    // follows pairs with the acquire loads in FindMethod: a reader that sees the pointer also sees
    // the filled entry.
    const MethodEntry* last = first;
    while (const MethodEntry* next = last->alternative.load(std::memory_order_relaxed)) last = next;
    last->alternative.store(&entry, std::memory_order_release);
  }
  return entry;
}

// Whether the object arguments are instances of the parameter types this
// resolution was made for (a call with other classes may need another).
inline bool ArgumentsFit(JNIEnv* env, const MethodEntry& method, std::span<const ArgView> args) {
  if (!method.checksArguments) return true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Param& param = method.params[i];
    // A parameter without a check type takes whatever its kind allows, and null fits any object
    // parameter.
    if (param.checkType == nullptr || args[i].object == nullptr) continue;
    const ClassInfo* known = args[i].ref != nullptr ? args[i].ref->KnownClass() : nullptr;
    // The parameter remembers one class that passed. A handle of that class skips the JNI call; a
    // handle whose class is not known yet takes the full check.
    if (known != nullptr && known == param.verified.load(std::memory_order_relaxed)) continue;
    if (!env->IsInstanceOf(args[i].object, param.checkType)) return false;
    // Relaxed is enough, as the pointer is only compared. When threads overwrite each other's
    // class, the cost is a repeated IsInstanceOf.
    if (known != nullptr) param.verified.store(known, std::memory_order_relaxed);
  }
  return true;
}

// The methods this thread called last, in front of the shared table: a hit
// costs a few compares instead of a hash and a probe. Entries are never freed
// (see VmState), so a stale slot is still safe to compare.
struct RecentCall {
  const ClassInfo* owner = nullptr;
  const char* literal = nullptr;  // the name's address when it was a literal
  // The kinds with the static bit that FindMethod adds, which is what tells a static call from an
  // instance call here.
  std::uint64_t kinds = 0;
  // The value of methodGeneration when the slot was filled; once the counter changes, the slot no
  // longer matches.
  std::uint64_t generation = 0;
  const MethodEntry* entry = nullptr;
};
// Must stay a power of two, since RecentSlot masks with this number less one.
constexpr std::size_t kRecentCalls = 16;
// One array per thread, so reading and overwriting slots needs no lock.
thread_local RecentCall t_recentCalls[kRecentCalls];

// A literal name is recognised by its address; a name made at run time may
// sit at a new address on every call, so its slot follows its content.
std::size_t RecentSlot(const ClassInfo* owner, const MethodName& name, std::uint64_t kinds) {
  const std::size_t nameBits =
      name.IsLiteral() ? reinterpret_cast<std::uintptr_t>(name.Data()) >> 2 : HashText(name.View());
  const auto bits = (reinterpret_cast<std::uintptr_t>(owner) >> 4) ^ nameBits ^ kinds;
  // Folds higher bits into the low four and keeps those, giving a slot from 0 to 15. Calls that
  // share a slot overwrite each other and fall back to the shared table.
  return (bits ^ (bits >> 7) ^ (bits >> 17)) & (kRecentCalls - 1);
}

// With overloads the classes must match exactly. For f(Base) and f(Derived), a Derived also passes
// as a Base, so an instance check would keep using f(Base) where f(Derived) is the better choice.
bool Usable(JNIEnv* env, const MethodEntry& method, std::span<const ArgView> args) {
  return method.overloaded ? SameClasses(method, args) : ArgumentsFit(env, method, args);
}

// Finds the method in three steps, each slower than the one before: this thread's recent calls,
// the shared table without a lock, then Resolve. Whatever step finds it, the result is known to
// accept these arguments.
const MethodEntry& FindMethod(JNIEnv* env, VmState& state, const ClassInfo* owner, bool isStatic,
                              const MethodName& method, std::span<const ArgView> args,
                              std::uint64_t callKinds) {
  // The top bit marks a static call, so a static and an instance call of the same name and kinds
  // do not share a recent slot's key.
  const std::uint64_t kinds = callKinds | (isStatic ? 1ull << 63 : 0);
  const std::string_view name = method.View();
  // Read before the lookup. If the counter moves while the method is being resolved, the slot is
  // stored with the old number and misses next time.
  const std::uint64_t generation = state.methodGeneration.load(std::memory_order_acquire);
  RecentCall& recent = t_recentCalls[RecentSlot(owner, method, kinds)];
  // The order matters: an unused slot has a null owner, so it fails the first test before its null
  // `entry` is read. Usable comes last because it may call into JNI.
  if (recent.owner == owner && recent.kinds == kinds && recent.generation == generation &&
      ((method.IsLiteral() && recent.literal == method.Data()) || recent.entry->name == name) &&
      Usable(env, *recent.entry, args)) {
    return *recent.entry;
  }

  const std::size_t hash = MethodHash(owner, isStatic, kinds, name);
  auto sameKey = [&](const MethodEntry& m) {
    return m.owner == owner && m.isStatic == isStatic && m.kinds == kinds && m.name == name;
  };
  const MethodEntry* found = nullptr;
  if (const MethodEntry* first = state.methods.Find(hash, sameKey)) {
    if (!first->overloaded) {
      // The only candidate: it fits or nothing does (Resolve then says so).
      if (ArgumentsFit(env, *first, args)) found = first;
    } else {
      // Each entry in the chain was resolved for its own set of argument classes, so at most an
      // exact match will do; a new set goes to Resolve, which may link another entry.
      for (const MethodEntry* m = first; m != nullptr && found == nullptr;
           m = m->alternative.load(std::memory_order_acquire)) {
        if (SameClasses(*m, args)) found = m;
      }
    }
  }
  if (found == nullptr) found = &Resolve(env, state, owner, isStatic, name, args, kinds, hash);
  // Replaces whatever call held the slot. A name made at run time stores no address and is matched
  // by its content through the entry.
  recent =
      RecentCall{owner, method.IsLiteral() ? method.Data() : nullptr, kinds, generation, found};
  return *found;
}

const char* WantName(ResultKind want) {
  switch (want) {
    case ResultKind::Void:
      return "nothing";
    case ResultKind::Bool:
      return "bool";
    case ResultKind::Int:
      return "std::int32_t";
    case ResultKind::Text:
      return "text";
    case ResultKind::Object:
      return "Object";
  }
  return "?";
}

// Reports, for example, "A.f() returns long, which cannot be read as std::int32_t". Used both
// before the call, for the declared type, and after it, for the object that came back.
[[noreturn]] void ResultMismatch(const MethodEntry& method, ResultKind want) {
  throw Error(method.description + " returns " + method.returnTypeName +
              ", which cannot be read as " + WantName(want));
}

// Runs before the Java method, so a result type that can never be read fails without the method's
// side effects. A declared reference passes for Bool and Int, since it may hold a Boolean or an
// Integer; StoreReference checks the object itself.
void CheckResultFits(const MethodEntry& method, ResultKind want) {
  const ReturnKind r = method.returns;
  bool fits = false;
  switch (want) {
    case ResultKind::Void:
      fits = true;
      break;
    case ResultKind::Bool:
      fits = r == ReturnKind::Boolean || r == ReturnKind::Reference;
      break;
    case ResultKind::Int:
      // Types that fit in 32 bits are widened; long is refused, as it could lose bits. A long,
      // float or double result can only be ignored, by asking for Void.
      fits = r == ReturnKind::Int || r == ReturnKind::Short || r == ReturnKind::Byte ||
             r == ReturnKind::Char || r == ReturnKind::Reference;
      break;
    case ResultKind::Text:
    case ResultKind::Object:
      fits = r == ReturnKind::Reference;
      break;
  }
  if (!fits) ResultMismatch(method, want);
}

// The locals of one call: its converted arguments and its result.
using CallLocals = LocalRefs<kMaxArgs + 1>;

// Tests in order of likelihood rather than a jump table: the sequence of
// conversions repeats from call to call, which branch prediction learns.
inline jvalue Convert(JNIEnv* env, const Jdk& jdk, Conversion conversion, const ArgView& arg,
                      CallLocals& locals) {
  jvalue value;
  if (conversion == Conversion::Reference) {
    // Borrowed from the caller's handle, so it is not put into `locals`, which would release it.
    value.l = arg.object;
  } else if (conversion == Conversion::Text) {
    value.l =
        arg.flag
            ? nullptr
            : locals.Keep(NewJavaString(env, std::string_view(arg.data, arg.size), arg.terminated));
  } else if (conversion == Conversion::Int) {
    value.i = arg.number;
  } else if (conversion == Conversion::Bool) {
    value.z = arg.flag ? JNI_TRUE : JNI_FALSE;
  } else if (conversion == Conversion::IntToLong) {
    value.j = arg.number;
  } else if (conversion == Conversion::BoxInt) {
    value.l =
        locals.Keep(env->CallStaticObjectMethod(static_cast<jclass>(jdk.integerClass.Get()),
                                                jdk.integerValueOf, static_cast<jint>(arg.number)));
    ThrowIfPending(env);
  } else {
    // What remains is BoxBool, the last conversion Applicable hands out. A conversion added there
    // needs a branch of its own above this one.
    value.l = locals.Keep(
        env->CallStaticObjectMethod(static_cast<jclass>(jdk.booleanClass.Get()), jdk.booleanValueOf,
                                    static_cast<jboolean>(arg.flag ? JNI_TRUE : JNI_FALSE)));
    ThrowIfPending(env);
  }
  return value;
}

// Reads a returned reference as the wanted result.
void StoreReference(JNIEnv* env, const Jdk& jdk, const MethodEntry& method, jobject result,
                    ResultSlot& out) {
  switch (out.want) {
    case ResultKind::Void:
      return;
    case ResultKind::Object:
      // The local result is released when Invoke returns, so the caller gets a global reference.
      out.object = GlobalRef::NewFrom(env, result);
      return;
    case ResultKind::Text:
      // A null string is a valid text result: out.text is left as the caller set it up.
      if (result == nullptr) return;
      // A method declared to return String needs no check. One declared as Object or CharSequence
      // does, since ReadJavaString must be given a real string.
      if (!method.returnsString &&
          !env->IsInstanceOf(result, static_cast<jclass>(jdk.stringClass.Get()))) {
        ResultMismatch(method, out.want);
      }
      out.text = ReadJavaString(env, static_cast<jstring>(result));
      return;
    case ResultKind::Bool:
      // The declared type let this through, but a null or an object of another class has no
      // boolean value, so it throws here, after the method has run.
      if (result == nullptr ||
          !env->IsInstanceOf(result, static_cast<jclass>(jdk.booleanClass.Get()))) {
        ResultMismatch(method, out.want);
      }
      out.flag = env->CallBooleanMethod(result, jdk.booleanBooleanValue) == JNI_TRUE;
      ThrowIfPending(env);
      return;
    case ResultKind::Int:
      if (result == nullptr ||
          !env->IsInstanceOf(result, static_cast<jclass>(jdk.integerClass.Get()))) {
        ResultMismatch(method, out.want);
      }
      out.number = env->CallIntMethod(result, jdk.integerIntValue);
      ThrowIfPending(env);
      return;
  }
}

// The path of every call: find the method, check that its result can be read, convert the
// arguments, call through JNI by return type, then store the result in `out`. A null `self` means
// a static call on `owner`. Arguments are not counted here, so `args` must already be within
// kMaxArgs.
void Invoke(JNIEnv* env, const ClassInfo* owner, jobject self, const MethodName& name,
            std::span<const ArgView> args, std::uint64_t kinds, ResultSlot& out) {
  VmState& state = State();
  const bool isStatic = self == nullptr;
  // Every local reference this function makes goes into `locals`; what
  // FindMethod and the failure path make stays inside their own frames.
  CallLocals locals(env);
  const MethodEntry& method = FindMethod(env, state, owner, isStatic, name, args, kinds);
  CheckResultFits(method, out.want);

  std::array<jvalue, kMaxArgs> values;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // The entry was resolved for these kinds, so parameter i's conversion matches the kind of
    // argument i.
    values[i] = Convert(env, state.jdk, method.params[i].conversion, args[i], locals);
  }
  const jvalue* v = values.data();
  const jclass cls = owner->Get();
  const jmethodID id = method.id;
  jvalue result{};
  // JNI has a separate function for each return type, and the one called must match the method's
  // declaration; the "A" forms take the arguments as an array of jvalue.
  switch (method.returns) {
    case ReturnKind::Void:
      isStatic ? env->CallStaticVoidMethodA(cls, id, v) : env->CallVoidMethodA(self, id, v);
      break;
    case ReturnKind::Boolean:
      result.z = isStatic ? env->CallStaticBooleanMethodA(cls, id, v)
                          : env->CallBooleanMethodA(self, id, v);
      break;
    case ReturnKind::Byte:
      result.b =
          isStatic ? env->CallStaticByteMethodA(cls, id, v) : env->CallByteMethodA(self, id, v);
      break;
    case ReturnKind::Char:
      result.c =
          isStatic ? env->CallStaticCharMethodA(cls, id, v) : env->CallCharMethodA(self, id, v);
      break;
    case ReturnKind::Short:
      result.s =
          isStatic ? env->CallStaticShortMethodA(cls, id, v) : env->CallShortMethodA(self, id, v);
      break;
    case ReturnKind::Int:
      result.i =
          isStatic ? env->CallStaticIntMethodA(cls, id, v) : env->CallIntMethodA(self, id, v);
      break;
    case ReturnKind::Long:
      result.j =
          isStatic ? env->CallStaticLongMethodA(cls, id, v) : env->CallLongMethodA(self, id, v);
      break;
    case ReturnKind::Float:
      result.f =
          isStatic ? env->CallStaticFloatMethodA(cls, id, v) : env->CallFloatMethodA(self, id, v);
      break;
    case ReturnKind::Double:
      result.d =
          isStatic ? env->CallStaticDoubleMethodA(cls, id, v) : env->CallDoubleMethodA(self, id, v);
      break;
    case ReturnKind::Reference:
      // Kept before the exception check, so the reference is released however the function ends.
      result.l = locals.Keep(isStatic ? env->CallStaticObjectMethodA(cls, id, v)
                                      : env->CallObjectMethodA(self, id, v));
      break;
  }
  // Must come before the result is read: after a Java exception the result means nothing, and most
  // JNI functions may not be called while one is pending.
  ThrowIfPending(env);

  switch (method.returns) {
    case ReturnKind::Boolean:
      out.flag = result.z == JNI_TRUE;
      break;
    case ReturnKind::Byte:
      // Widening follows Java: a byte is signed, so 0xFF reads as -1, while a char is unsigned, so
      // 0xFFFF reads as 65535.
      out.number = result.b;
      break;
    case ReturnKind::Char:
      out.number = result.c;
      break;
    case ReturnKind::Short:
      out.number = result.s;
      break;
    case ReturnKind::Int:
      out.number = result.i;
      break;
    case ReturnKind::Reference:
      StoreReference(env, state.jdk, method, result.l, out);
      break;
    // Void, long, float and double leave `out` untouched; CheckResultFits lets them get here only
    // when the caller wants no result.
    default:
      break;
  }
}

// Finds a public static field that holds an object, inherited ones included, and remembers it by
// owner and name. A miss goes through reflection outside the lock, then looks again under it, as
// another thread may have added the field. A field that is refused is not stored.
const FieldEntry& FindField(JNIEnv* env, VmState& state, const ClassInfo* owner,
                            std::string_view name) {
  const std::size_t hash = HashText(name, reinterpret_cast<std::uintptr_t>(owner));
  auto sameKey = [&](const FieldEntry& f) { return f.owner == owner && f.name == name; };
  if (const FieldEntry* known = state.fields.Find(hash, sameKey)) return *known;

  const Jdk& jdk = state.jdk;
  LocalFrame frame(env, 8);
  jstring fieldName = NewJavaString(env, name);
  jobject field = env->CallObjectMethod(owner->Get(), jdk.classGetField, fieldName);
  ThrowIfPending(env);  // NoSuchFieldException
  const jint modifiers = env->CallIntMethod(field, jdk.fieldGetModifiers);
  ThrowIfPending(env);
  jobject type = env->CallObjectMethod(field, jdk.fieldGetType);
  ThrowIfPending(env);
  const std::string where = owner->name + "." + std::string(name);
  if ((modifiers & kStaticModifier) == 0) throw Error("field " + where + " is not static");
  // GetStaticField and SetStaticField use JNI's object accessors, which must not be given the ID
  // of a primitive field.
  if (ReturnKindOf(env, jdk, type) != ReturnKind::Reference) {
    throw Error("field " + where + " holds a primitive " + ClassName(env, jdk, type) +
                ", not an object");
  }
  jfieldID id = env->FromReflectedField(field);
  ThrowIfPending(env);
  // SetStaticField checks values against this type long after the local frame is gone, so it is
  // held globally.
  GlobalRef typeRef = GlobalRef::NewFrom(env, type);

  std::lock_guard lock(state.writeMutex);
  if (const FieldEntry* known = state.fields.Find(hash, sameKey)) return *known;
  FieldEntry& entry = state.fieldStore.emplace_back();
  entry.hash = hash;
  entry.owner = owner;
  entry.name = std::string(name);
  entry.id = id;
  entry.type = std::move(typeRef);
  // Recorded rather than refused: a final field can still be read, and only SetStaticField turns
  // it down.
  entry.isFinal = (modifiers & kFinalModifier) != 0;
  state.fields.Insert(&entry);
  return entry;
}

}  // namespace

void InvokeInstance(const GlobalRef& self, const MethodName& method, std::span<const ArgView> args,
                    std::uint64_t kinds, ResultSlot& out) {
  // Checked first, because Invoke would take a null `self` for a static call.
  if (!self) {
    throw Error("instance method " + std::string(method.View()) + " called on a null object");
  }
  JNIEnv* env = Env();
  // Methods are looked up on the object's runtime class, not on a declared type, so those a
  // subclass adds are found too.
  Invoke(env, ClassOf(self), self.Get(), method, args, kinds, out);
}

void InvokeStatic(const ClassInfo* owner, const MethodName& method, std::span<const ArgView> args,
                  std::uint64_t kinds, ResultSlot& out) {
  if (owner == nullptr) {
    throw Error("static method " + std::string(method.View()) + " called on a null class");
  }
  Invoke(Env(), owner, nullptr, method, args, kinds, out);
}

// The class is looked up through JNI once per handle and remembered on it; later calls return the
// stored pointer. The object must not be null.
const ClassInfo* ClassOf(const GlobalRef& object) {
  if (!object) throw Error("a null object has no class");
  if (const ClassInfo* known = object.KnownClass()) return known;
  JNIEnv* env = Env();
  LocalFrame frame(env, 4);
  const ClassInfo& info = ClassOfClass(env, env->GetObjectClass(object.Get()));
  object.SetKnownClass(&info);
  return &info;
}

std::uint64_t KindsOf(const std::vector<ArgView>& views) {
  // Checked before encoding, as the kinds of one call share a single 64-bit number and Invoke's
  // arrays hold kMaxArgs values.
  if (views.size() > kMaxArgs) {
    throw Error("a Java call takes at most " + std::to_string(kMaxArgs) + " arguments");
  }
  return EncodeKinds(views.data(), views.size());
}

std::vector<ArgView> ViewsOf(std::span<const Arg> args) {
  std::vector<ArgView> views;
  views.reserve(args.size());
  for (const Arg& arg : args) views.push_back(arg.AsArgView());
  return views;
}

}  // namespace detail

// Creates an object with the constructor that takes no arguments; a class without one throws. The
// constructor's ID is remembered on the class, and threads that race to look it up store the same
// ID.
Object Object::New(std::string_view dottedName) {
  JNIEnv* env = Env();
  const detail::ClassInfo& info = detail::ClassNamed(env, dottedName);
  jmethodID constructor = info.defaultConstructor.load(std::memory_order_acquire);
  if (constructor == nullptr) {
    constructor = env->GetMethodID(info.Get(), "<init>", "()V");
    detail::ThrowIfPending(env);  // NoSuchMethodError: no constructor without arguments
    info.defaultConstructor.store(constructor, std::memory_order_release);
  }
  LocalFrame frame(env, 4);
  jobject object = env->NewObject(info.Get(), constructor);
  detail::ThrowIfPending(env);
  GlobalRef ref = GlobalRef::NewFrom(env, object);
  // The exact class is known here, so the first method call on the object need not ask JNI for it.
  ref.SetKnownClass(&info);
  return Object(std::move(ref));
}

// Takes a global reference of its own; the local one stays with the caller, who still has to
// release it.
Object Object::FromLocal(JNIEnv* env, jobject object) {
  return Object(GlobalRef::NewFrom(env, object));
}

Class Object::GetClass() const { return Class(detail::ClassOf(ref_)); }

bool Object::IsSameObject(const Object& other) const {
  // Two null objects count as the same, a null and an object do not; JNI is asked only when both
  // are there.
  if (IsNull() || other.IsNull()) return IsNull() == other.IsNull();
  return Env()->IsSameObject(Get(), other.Get()) == JNI_TRUE;
}

Class Class::ForName(std::string_view dottedName) {
  return Class(&detail::ClassNamed(Env(), dottedName));
}

// Null for a null class rather than an exception, unlike Name, since this is noexcept.
jclass Class::Get() const noexcept { return info_ ? info_->Get() : nullptr; }

const std::string& Class::Name() const {
  if (info_ == nullptr) throw Error("a null class has no name");
  return info_->name;
}

// Reads the field's present value on each call; what is remembered is the field's ID, not its
// content.
Object Class::GetStaticField(std::string_view name) const {
  if (info_ == nullptr)
    throw Error("static field " + std::string(name) + " read from a null class");
  JNIEnv* env = Env();
  const detail::FieldEntry& field = detail::FindField(env, detail::State(), info_, name);
  LocalFrame frame(env, 4);
  jobject value = env->GetStaticObjectField(info_->Get(), field.id);
  detail::ThrowIfPending(env);
  return Object(GlobalRef::NewFrom(env, value));
}

void Class::SetStaticField(std::string_view name, const Object& value) const {
  if (info_ == nullptr) throw Error("static field " + std::string(name) + " set on a null class");
  JNIEnv* env = Env();
  const detail::FieldEntry& field = detail::FindField(env, detail::State(), info_, name);
  const std::string where = info_->name + "." + std::string(name);
  // JNI's setter checks neither finality nor the value's type, so both are checked here before
  // anything is written.
  if (field.isFinal) throw Error("field " + where + " is final");
  // A null value skips the type check, as it fits any object field, and clears the field.
  if (value && !env->IsInstanceOf(value.Get(), static_cast<jclass>(field.type.Get()))) {
    throw Error("the value does not fit field " + where);
  }
  env->SetStaticObjectField(info_->Get(), field.id, value.Get());
  detail::ThrowIfPending(env);
}

// A null class is passed as a null object. Otherwise the view borrows the reference held by the
// class info, so nothing is copied.
detail::ArgView Class::AsArgView() const {
  return info_ ? detail::ArgView::Handle(ArgKind::Object, info_->ref) : detail::ArgView(nullptr);
}

// Gives the java.lang.Class object itself as an argument, not an instance of the class; a null
// class becomes a null object.
Object Arg::ClassObject(const Class& cls) {
  return cls.IsNull() ? plexa::java::Object() : plexa::java::Object(cls.Info()->ref);
}

}  // namespace plexa::java
