/*
 * Carries out a Java call whose argument and result types are known only at run time. The by-name
 * entry points derive the argument kinds, resolve the name and pass the method on to Invoke, which
 * also accepts a method resolved earlier. Invoke checks the receiver, has Choose pick an overload
 * for the actual arguments, converts them, makes the JNI call that matches the return type and
 * hands the raw value to StoreResult. One set of local references spans these steps, so converted
 * arguments and a reference result stay valid until the result is stored.
 */
#include <array>
#include <string>

#include <lumora/platform/java/env.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/invocation.h>
#include <lumora/platform/java/object.h>
#include <lumora/platform/java/resolution.h>
#include <lumora/platform/java/text.h>
#include <lumora/platform/java/vm_state.h>

namespace plexa::java::detail {
namespace {

// The locals of one call: its converted arguments and its result.
using CallLocals = LocalRefs<kMaxArgs + 1>;

// The conversion decides which member of the union is written. It must match the parameter type of
// the chosen overload, because the JNI calls read the jvalue without checking it. Strings and
// boxes created here go into locals so that they outlive this function.
jvalue Convert(JNIEnv* env, Conversion conversion, const ArgView& arg, CallLocals& locals) {
  jvalue value;
  switch (conversion) {
    case Conversion::Reference:
      // The reference is borrowed and not kept in locals, so the caller must hold it through the
      // call.
      value.l = arg.object;
      break;
    case Conversion::Text:
      // For a text the flag means Java null, which keeps null apart from an empty string; for a
      // bool it carries the value itself.
      value.l = arg.flag ? nullptr
                         : locals.Keep(NewJavaString(env, std::string_view(arg.data, arg.size)));
      break;
    case Conversion::Int:
      value.i = arg.number;
      break;
    case Conversion::Bool:
      value.z = arg.flag ? JNI_TRUE : JNI_FALSE;
      break;
    case Conversion::IntToLong:
      // Writing j sets all 64 bits; with i, a long parameter would read an upper half that was
      // never set.
      value.j = arg.number;
      break;
    case Conversion::BoxInt: {
      const Jdk& jdk = State().jdk;
      value.l = locals.Keep(env->CallStaticObjectMethod(static_cast<jclass>(jdk.integerClass.Get()),
                                                        jdk.integerValueOf,
                                                        static_cast<jint>(arg.number)));
      ThrowIfPending(env);
      break;
    }
    case Conversion::BoxBool: {
      const Jdk& jdk = State().jdk;
      value.l = locals.Keep(env->CallStaticObjectMethod(
          static_cast<jclass>(jdk.booleanClass.Get()), jdk.booleanValueOf,
          static_cast<jboolean>(arg.flag ? JNI_TRUE : JNI_FALSE)));
      ThrowIfPending(env);
      break;
    }
  }
  return value;
}

// The JNI call of `method`'s return type; a reference result is kept in `locals`.
jvalue CallTyped(JNIEnv* env, const Overload& method, jclass cls, jobject self, const jvalue* v,
                 CallLocals& locals) {
  // Only self tells static from instance here, so Invoke must refuse a null self for an instance
  // method before this point.
  const bool isStatic = self == nullptr;
  const jmethodID id = method.id;
  jvalue result{};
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
      result.l = locals.Keep(isStatic ? env->CallStaticObjectMethodA(cls, id, v)
                                      : env->CallObjectMethodA(self, id, v));
      break;
  }
  // One check serves every return kind: after a Java throw the value in result is meaningless and
  // must not reach StoreResult.
  ThrowIfPending(env);
  return result;
}

// The array does not carry the argument count, so callers cut a span of args.size() from it: with
// two arguments, only kinds[0] and kinds[1] count. The size check keeps the loop inside the array.
std::array<ArgKind, kMaxArgs> KindsOf(std::span<const ArgView> args) {
  if (args.size() > kMaxArgs) {
    throw Error("a Java call takes at most " + std::to_string(kMaxArgs) + " arguments");
  }
  std::array<ArgKind, kMaxArgs> kinds{};
  for (std::size_t i = 0; i < args.size(); ++i) kinds[i] = args[i].kind;
  return kinds;
}

}  // namespace

void Invoke(const ResolvedMethod& method, jobject self, std::span<const ArgView> args,
            ResultSlot& out) {
  JNIEnv* env = Env();
  const jclass cls = static_cast<jclass>(method.owner.Get());
  // A method resolved for two arguments but called with three stops here, before the conversion
  // loop would ask for conversions[2].
  if (args.size() != method.kinds.size()) {
    throw Error(method.ownerName + "." + method.name + " was resolved for " +
                std::to_string(method.kinds.size()) + " arguments, not " +
                std::to_string(args.size()));
  }
  if (!method.isStatic) {
    if (self == nullptr) {
      throw Error("instance method " + method.name + " called on a null object");
    }
    // JNI does not verify the receiver, and using a method ID on an unrelated object is undefined.
    // Instances of subclasses pass.
    if (!env->IsInstanceOf(self, cls)) {
      throw Error("instance method " + method.ownerName + "." + method.name +
                  " called on an object of another class");
    }
  }
  // Every local reference made here goes into `locals`; what Choose and the
  // failure paths make stays inside their own frames.
  CallLocals locals(env);
  const Overload& overload = Choose(env, method, args);
  // Checked ahead of the call, so an unsuitable result type is reported before the Java method has
  // run and had its effects.
  CheckResultFits(overload, out.want);
  std::array<jvalue, kMaxArgs> values;
  for (std::size_t i = 0; i < args.size(); ++i) {
    values[i] = Convert(env, overload.conversions[i], args[i], locals);
  }
  StoreResult(env, overload, CallTyped(env, overload, cls, self, values.data(), locals), out);
}

void CallStaticByName(const GlobalRef& cls, std::string_view name, std::span<const ArgView> args,
                      ResultSlot& out) {
  if (!cls) throw Error("static method " + std::string(name) + " called on a null class");
  const auto kinds = KindsOf(args);
  const ResolvedMethod method =
      Resolve(Env(), cls, true, name, std::span<const ArgKind>(kinds.data(), args.size()));
  Invoke(method, nullptr, args, out);
}

void CallByName(const GlobalRef& self, std::string_view name, std::span<const ArgView> args,
                ResultSlot& out) {
  if (!self) throw Error("instance method " + std::string(name) + " called on a null object");
  const auto kinds = KindsOf(args);
  const ResolvedMethod method = Resolve(Env(), Object(self).GetClass().Ref(), false, name,
                                        std::span<const ArgKind>(kinds.data(), args.size()));
  Invoke(method, self.Get(), args, out);
}

}  // namespace plexa::java::detail
