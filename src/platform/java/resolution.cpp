/*
 * Finds the Java method that a call by name means, in two stages. Resolve walks the class's public
 * methods by reflection, keeps those whose parameters accept the argument kinds, and records for
 * each pair which is at least as specific. Choose then uses only that record and the actual
 * objects, so a repeated call needs no further reflection. The result holds global references and
 * method ids but no local references, so it can outlive the JNI frame it was made in.
 */
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <lumora/platform/java/env.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/resolution.h>
#include <lumora/platform/java/text.h>
#include <lumora/platform/java/vm_state.h>

namespace plexa::java::detail {
namespace {

// The value of java.lang.reflect.Modifier.STATIC.
constexpr jint kStaticModifier = 0x0008;

// The enumerator's value is the index, so the names must keep the order of ArgKind, and a new kind
// needs an entry here.
const char* KindName(ArgKind kind) {
  constexpr const char* kNames[] = {"?", "text", "int", "boolean", "object", "proxy"};
  return kNames[static_cast<std::size_t>(kind)];
}

std::string ClassName(JNIEnv* env, const Jdk& jdk, jobject cls) {
  auto name = static_cast<jstring>(env->CallObjectMethod(cls, jdk.classGetName));
  ThrowIfPending(env);
  std::string text = ReadJavaString(env, name).value_or("?");
  // Describe calls this once per parameter, so the name is dropped here and does not pile up in
  // the caller's frame.
  env->DeleteLocalRef(name);
  return text;
}

// Shows the argument kinds of the call, not the parameter types of a method: a static call with a
// text and an int reads "static a.B.f(text, int)".
std::string DescribeCall(const ResolvedMethod& method) {
  std::string text =
      std::string(method.isStatic ? "static " : "") + method.ownerName + "." + method.name + "(";
  for (std::size_t i = 0; i < method.kinds.size(); ++i) {
    if (i > 0) text += ", ";
    text += KindName(method.kinds[i]);
  }
  return text + ")";
}

[[noreturn]] void ThrowNoSuchMethod(const ResolvedMethod& method) {
  throw JavaException("java.lang.NoSuchMethodError", "no public method " + DescribeCall(method));
}

// One parameter of a candidate method and how an argument of its kind reaches it.
struct Match {
  Conversion conversion;
  int rank;        // among primitive conversions of one kind: lower is more specific
  GlobalRef type;  // the parameter type
  bool takesAnyObject;
};

// These conversions pass a Java object, so their parameter types can be compared by assignability;
// the others pass a primitive and have only a rank.
bool IsReferenceConversion(Conversion c) {
  return c == Conversion::Text || c == Conversion::BoxInt || c == Conversion::BoxBool ||
         c == Conversion::Reference;
}

// Decides from the parameter type and the argument kind alone, before any argument value is known.
// Primitive types are matched exactly, so an int argument reaches int and long but not short or
// double.
std::optional<Match> Applicable(JNIEnv* env, const Jdk& jdk, jclass type, ArgKind kind) {
  auto same = [&](const GlobalRef& known) {
    return env->IsSameObject(type, known.Get()) == JNI_TRUE;
  };
  auto assignableFrom = [&](const GlobalRef& from) {
    // JNI's order is source first, target second, the reverse of Class.isAssignableFrom in Java. A
    // String therefore also fits parameters of type CharSequence or Object.
    return env->IsAssignableFrom(static_cast<jclass>(from.Get()), type) == JNI_TRUE;
  };
  auto match = [&](Conversion c, int rank) {
    // The global reference lets the match outlive the per-method frame in Resolve, which frees the
    // local one.
    return std::optional<Match>(
        Match{c, rank, GlobalRef::NewFrom(env, type), same(jdk.objectClass)});
  };
  switch (kind) {
    case ArgKind::Text:
      if (assignableFrom(jdk.stringClass)) return match(Conversion::Text, 0);
      return std::nullopt;
    // The ranks follow Java, which widens before it boxes: given f(long) and f(Integer), an int
    // argument takes f(long), as 1 is below 2.
    case ArgKind::Int:
      if (same(jdk.intType)) return match(Conversion::Int, 0);
      if (same(jdk.longType)) return match(Conversion::IntToLong, 1);
      if (assignableFrom(jdk.integerClass)) return match(Conversion::BoxInt, 2);
      return std::nullopt;
    case ArgKind::Bool:
      if (same(jdk.booleanType)) return match(Conversion::Bool, 0);
      if (assignableFrom(jdk.booleanClass)) return match(Conversion::BoxBool, 1);
      return std::nullopt;
    case ArgKind::Object:
    case ArgKind::Proxy: {
      // Every reference type may take an object; which one does is the call's to say.
      const bool primitive = env->CallBooleanMethod(type, jdk.classIsPrimitive) == JNI_TRUE;
      ThrowIfPending(env);
      if (primitive) return std::nullopt;
      return match(Conversion::Reference, 0);
    }
  }
  return std::nullopt;
}

// Whether parameters `a` are at least as specific as `b` in every position.
bool AtLeastAsSpecific(JNIEnv* env, const std::vector<Match>& a, const std::vector<Match>& b) {
  // Both lists come from the same argument kinds, so they have equal length and each position
  // compares two ways to pass the same argument. Equal parameters count as at least as specific,
  // so two identical lists pass in both directions.
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Match& x = a[i];
    const Match& y = b[i];
    if (IsReferenceConversion(x.conversion) && IsReferenceConversion(y.conversion)) {
      // True when x's type can be cast to y's: String against Object passes, Object against String
      // fails. Ranks do not matter between two reference types.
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

ReturnKind ReturnKindOf(JNIEnv* env, const Jdk& jdk, jobject type) {
  const std::pair<const GlobalRef*, ReturnKind> primitives[] = {
      {&jdk.voidType, ReturnKind::Void},    {&jdk.booleanType, ReturnKind::Boolean},
      {&jdk.byteType, ReturnKind::Byte},    {&jdk.charType, ReturnKind::Char},
      {&jdk.shortType, ReturnKind::Short},  {&jdk.intType, ReturnKind::Int},
      {&jdk.longType, ReturnKind::Long},    {&jdk.floatType, ReturnKind::Float},
      {&jdk.doubleType, ReturnKind::Double}};
  for (const auto& [known, kind] : primitives) {
    if (env->IsSameObject(type, known->Get()) == JNI_TRUE) return kind;
  }
  // What is none of the eight primitives or void must be a class, interface or array type.
  return ReturnKind::Reference;
}

// The overload record of a fitting method, with what messages will need.
Overload Describe(JNIEnv* env, const Jdk& jdk, const ResolvedMethod& resolved, jobject method,
                  const std::vector<Match>& params) {
  Overload overload;
  overload.isBridge = env->CallBooleanMethod(method, jdk.methodIsBridge) == JNI_TRUE;
  ThrowIfPending(env);
  jobject returnType = env->CallObjectMethod(method, jdk.methodGetReturnType);
  ThrowIfPending(env);
  overload.id = env->FromReflectedMethod(method);
  ThrowIfPending(env);
  overload.returns = ReturnKindOf(env, jdk, returnType);
  overload.returnsString = env->IsSameObject(returnType, jdk.stringClass.Get()) == JNI_TRUE;
  overload.returnTypeName = ClassName(env, jdk, returnType);
  overload.description = resolved.ownerName + "." + resolved.name + "(";
  for (std::size_t p = 0; p < params.size(); ++p) {
    const Match& m = params[p];
    if (p > 0) overload.description += ", ";
    overload.description += ClassName(env, jdk, m.type.Get());
    overload.conversions.push_back(m.conversion);
    // Text and boxed arguments were settled by their kind in Applicable, and java.lang.Object
    // takes anything, so only narrower object parameters need an instance check at call time.
    const bool checked = m.conversion == Conversion::Reference && !m.takesAnyObject;
    overload.checkTypes.push_back(checked ? m.type : GlobalRef());
    overload.checksArguments = overload.checksArguments || checked;
  }
  overload.description += ")";
  return overload;
}

// Whether the call's object arguments are instances of the overload's types.
bool Fits(JNIEnv* env, const Overload& overload, std::span<const ArgView> args) {
  // The arguments must match the resolved kinds in number and order, because each one is checked
  // against the entry at its own index.
  if (!overload.checksArguments) return true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const GlobalRef& type = overload.checkTypes[i];
    // IsInstanceOf reports true for a null object anyway; the test saves the JNI call.
    if (type && args[i].object != nullptr &&
        !env->IsInstanceOf(args[i].object, static_cast<jclass>(type.Get()))) {
      return false;
    }
  }
  return true;
}

}  // namespace

ResolvedMethod Resolve(JNIEnv* env, const GlobalRef& owner, bool isStatic, std::string_view name,
                       std::span<const ArgKind> kinds) {
  if (!owner) {
    throw Error(std::string(isStatic ? "static" : "instance") + " method " + std::string(name) +
                " looked up in a null class");
  }
  const Jdk& jdk = State().jdk;
  LocalFrame frame(env, 16);
  ResolvedMethod resolved;
  // Holding the class keeps it from being unloaded, which would make the method ids in the
  // overloads invalid.
  resolved.owner = owner;
  resolved.ownerName = ClassName(env, jdk, owner.Get());
  resolved.name = std::string(name);
  resolved.isStatic = isStatic;
  resolved.kinds.assign(kinds.begin(), kinds.end());

  // getMethods also returns public methods inherited from superclasses and superinterfaces, so
  // these are candidates as well.
  auto methods = static_cast<jobjectArray>(env->CallObjectMethod(owner.Get(), jdk.classGetMethods));
  ThrowIfPending(env);
  const jsize count = env->GetArrayLength(methods);
  std::vector<std::vector<Match>> candidates;
  for (jsize i = 0; i < count; ++i) {
    // Each method is inspected in a frame of its own; what it keeps is global.
    LocalFrame inspect(env, static_cast<jint>(kinds.size()) + 8);
    jobject method = env->GetObjectArrayElement(methods, i);
    ThrowIfPending(env);
    auto methodName = static_cast<jstring>(env->CallObjectMethod(method, jdk.methodGetName));
    ThrowIfPending(env);
    if (ReadJavaString(env, methodName) != name) continue;
    const jint modifiers = env->CallIntMethod(method, jdk.methodGetModifiers);
    ThrowIfPending(env);
    if (((modifiers & kStaticModifier) != 0) != isStatic) continue;
    auto types =
        static_cast<jobjectArray>(env->CallObjectMethod(method, jdk.methodGetParameterTypes));
    ThrowIfPending(env);
    if (static_cast<std::size_t>(env->GetArrayLength(types)) != kinds.size()) continue;

    std::vector<Match> params;
    for (std::size_t p = 0; p < kinds.size(); ++p) {
      auto type = static_cast<jclass>(env->GetObjectArrayElement(types, static_cast<jsize>(p)));
      ThrowIfPending(env);
      std::optional<Match> m = Applicable(env, jdk, type, kinds[p]);
      // One type is alive at a time, so the frame does not fill up with parameters.
      env->DeleteLocalRef(type);
      if (!m) break;
      params.push_back(std::move(*m));
    }
    // A parameter that did not fit ended the loop early and left the list short. With no
    // parameters both sizes are 0 and the method is kept.
    if (params.size() != kinds.size()) continue;
    // Overloads and candidates grow together, so an index in the table below means the same method
    // in both.
    resolved.overloads.push_back(Describe(env, jdk, resolved, method, params));
    candidates.push_back(std::move(params));
  }
  if (candidates.empty()) ThrowNoSuchMethod(resolved);

  const std::size_t n = candidates.size();
  // Row a, column b: with n = 3, whether overload 2 is at least as specific as overload 1 is at 2
  // * 3 + 1 = 7.
  resolved.atLeastAsSpecific.resize(n * n);
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = 0; b < n; ++b) {
      resolved.atLeastAsSpecific[a * n + b] = AtLeastAsSpecific(env, candidates[a], candidates[b]);
    }
  }
  return resolved;
}

// The returned reference points into method, so the ResolvedMethod must outlive its use.
const Overload& Choose(JNIEnv* env, const ResolvedMethod& method, std::span<const ArgView> args) {
  const std::size_t n = method.overloads.size();
  if (n == 1) {
    if (Fits(env, method.overloads.front(), args)) return method.overloads.front();
    ThrowNoSuchMethod(method);
  }
  std::vector<std::size_t> fitting;
  bool anyPlain = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!Fits(env, method.overloads[i], args)) continue;
    fitting.push_back(i);
    anyPlain = anyPlain || !method.overloads[i].isBridge;
  }
  // Compiler-made bridge methods only count when nothing else fits.
  if (anyPlain) std::erase_if(fitting, [&](std::size_t i) { return method.overloads[i].isBridge; });
  if (fitting.empty()) ThrowNoSuchMethod(method);
  for (std::size_t c : fitting) {
    bool beatsAll = true;
    for (std::size_t other : fitting) {
      // For a text argument, f(String) beats f(Object). For two texts, f(String, Object) and
      // f(Object, String) each lose one position, so neither wins and the call ends in the
      // ambiguity error.
      beatsAll = beatsAll && (other == c || method.atLeastAsSpecific[c * n + other]);
    }
    // If several have identical parameter types, each beats the others and the first in reflection
    // order is taken.
    if (beatsAll) return method.overloads[c];
  }
  throw Error("ambiguous call " + DescribeCall(method) + ": " + std::to_string(fitting.size()) +
              " public methods fit equally well");
}

}  // namespace plexa::java::detail
