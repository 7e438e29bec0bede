#pragma once

// Internal: how a method called by name is found. Resolution runs once,
// through reflection: it takes the public methods of the class with that
// name, static-ness and arity whose parameter types accept the argument kinds
// (text: String or a supertype; int: int, long, Integer or a supertype;
// boolean: boolean, Boolean or a supertype; object and proxy: any reference
// type), and orders them by specificity. A call then picks among them with
// its object arguments (an object fits a parameter type it is an instance
// of; null fits every one): the most specific that fits, compiler-made bridge
// methods only when nothing else does. A single candidate whose object
// parameters take any object is the whole answer, and a call checks nothing.

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <lumora/platform/events/api.h>
#include <lumora/platform/java/arg_view.h>
#include <lumora/platform/java/ref.h>

LUMORA_API_BEGIN

namespace plexa::java::detail {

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

// One public method that takes arguments of the resolved kinds.
struct Overload {
  jmethodID id = nullptr;
  ReturnKind returns = ReturnKind::Void;
  bool returnsString = false;  // declared java.lang.String: no check on the result
  bool isBridge = false;
  std::vector<Conversion> conversions;  // one per parameter
  // One per parameter: the type an object argument must be an instance of,
  // or empty where any object fits (java.lang.Object, or no object).
  std::vector<GlobalRef> checkTypes;
  bool checksArguments = false;  // whether any checkType is set
  std::string description;       // "pkg.Type.name(java.lang.String, int)", for messages
  std::string returnTypeName;
};

struct ResolvedMethod {
  GlobalRef owner;  // the class
  std::string ownerName;
  std::string name;
  bool isStatic = false;
  std::vector<ArgKind> kinds;
  std::vector<Overload> overloads;
  // overloads.size() squared: whether overload i is at least as specific as
  // overload j in every parameter, at [i * overloads.size() + j].
  std::vector<bool> atLeastAsSpecific;
};

// Throws JavaException "java.lang.NoSuchMethodError" when no public method of
// that name takes those kinds (at most kMaxArgs), Error for a null class.
ResolvedMethod Resolve(JNIEnv* env, const GlobalRef& owner, bool isStatic, std::string_view name,
                       std::span<const ArgKind> kinds);

// The overload a call with `args` takes. Throws NoSuchMethodError when its
// objects fit none, Error when several fit equally well.
const Overload& Choose(JNIEnv* env, const ResolvedMethod& method, std::span<const ArgView> args);

}  // namespace plexa::java::detail

LUMORA_API_END
