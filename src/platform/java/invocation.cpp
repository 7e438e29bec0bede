#include "platform/java/invocation.h"

#include <array>
#include <string>

#include "platform/java/env.h"
#include "platform/java/exception.h"
#include "platform/java/object.h"
#include "platform/java/resolution.h"
#include "platform/java/text.h"
#include "platform/java/vm_state.h"

namespace plexa::java::detail {
namespace {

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

[[noreturn]] void ResultMismatch(const Overload& method, ResultKind want) {
  throw Error(method.description + " returns " + method.returnTypeName +
              ", which cannot be read as " + WantName(want));
}

void CheckResultFits(const Overload& method, ResultKind want) {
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

jvalue Convert(JNIEnv* env, Conversion conversion, const ArgView& arg, CallLocals& locals) {
  jvalue value;
  switch (conversion) {
    case Conversion::Reference:
      value.l = arg.object;
      break;
    case Conversion::Text:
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

// Reads a returned reference as the wanted result.
void StoreReference(JNIEnv* env, const Overload& method, jobject result, ResultSlot& out) {
  if (out.want == ResultKind::Void) return;
  if (out.want == ResultKind::Object) {
    out.object = GlobalRef::NewFrom(env, result);
    return;
  }
  if (out.want == ResultKind::Text && result == nullptr) return;
  const Jdk& jdk = State().jdk;
  auto isA = [&](const GlobalRef& cls) {
    return result != nullptr && env->IsInstanceOf(result, static_cast<jclass>(cls.Get()));
  };
  switch (out.want) {
    case ResultKind::Text:
      if (!method.returnsString && !isA(jdk.stringClass)) ResultMismatch(method, out.want);
      out.text = ReadJavaString(env, static_cast<jstring>(result));
      return;
    case ResultKind::Bool:
      if (!isA(jdk.booleanClass)) ResultMismatch(method, out.want);
      out.flag = env->CallBooleanMethod(result, jdk.booleanBooleanValue) == JNI_TRUE;
      ThrowIfPending(env);
      return;
    case ResultKind::Int:
      if (!isA(jdk.integerClass)) ResultMismatch(method, out.want);
      out.number = env->CallIntMethod(result, jdk.integerIntValue);
      ThrowIfPending(env);
      return;
    default:
      return;
  }
}

// The JNI call of `method`'s return type; a reference result is kept in `locals`.
jvalue CallTyped(JNIEnv* env, const Overload& method, jclass cls, jobject self, const jvalue* v,
                 CallLocals& locals) {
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
  ThrowIfPending(env);
  return result;
}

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
  if (args.size() != method.kinds.size()) {
    throw Error(method.ownerName + "." + method.name + " was resolved for " +
                std::to_string(method.kinds.size()) + " arguments, not " +
                std::to_string(args.size()));
  }
  if (!method.isStatic) {
    if (self == nullptr) {
      throw Error("instance method " + method.name + " called on a null object");
    }
    if (!env->IsInstanceOf(self, cls)) {
      throw Error("instance method " + method.ownerName + "." + method.name +
                  " called on an object of another class");
    }
  }
  // Every local reference made here goes into `locals`; what Choose and the
  // failure paths make stays inside their own frames.
  CallLocals locals(env);
  const Overload& overload = Choose(env, method, args);
  CheckResultFits(overload, out.want);
  std::array<jvalue, kMaxArgs> values;
  for (std::size_t i = 0; i < args.size(); ++i) {
    values[i] = Convert(env, overload.conversions[i], args[i], locals);
  }
  const jvalue result = CallTyped(env, overload, cls, self, values.data(), locals);
  switch (overload.returns) {
    case ReturnKind::Boolean:
      out.flag = result.z == JNI_TRUE;
      break;
    case ReturnKind::Byte:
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
      StoreReference(env, overload, result.l, out);
      break;
    default:
      break;
  }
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
