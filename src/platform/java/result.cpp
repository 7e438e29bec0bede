/*
 * Checks whether a Java method's result can be read as the C++ type a caller wants, and stores it
 * in the result slot. CheckResultFits looks only at the declared return type, so it needs no call
 * to have been made. A declared reference type can hide an Integer, a Boolean or a String, so
 * StoreReference settles those cases from the returned object.
 */
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/resolution.h>
#include <lumora/platform/java/result.h>
#include <lumora/platform/java/text.h>
#include <lumora/platform/java/vm_state.h>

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

// Reads a returned reference as the wanted result.
void StoreReference(JNIEnv* env, const Overload& method, jobject result, ResultSlot& out) {
  // A caller that wants nothing gets no error, whatever class the object has.
  if (out.want == ResultKind::Void) return;
  if (out.want == ResultKind::Object) {
    out.object = GlobalRef::NewFrom(env, result);
    return;
  }
  // Java null is a valid text result: the slot's text is left as it was.
  if (out.want == ResultKind::Text && result == nullptr) return;
  const Jdk& jdk = State().jdk;
  auto isA = [&](const GlobalRef& cls) {
    // Null is an instance of nothing here, so a null Integer or Boolean ends in ResultMismatch and
    // never reaches the unboxing call.
    return result != nullptr && env->IsInstanceOf(result, static_cast<jclass>(cls.Get()));
  };
  switch (out.want) {
    case ResultKind::Text:
      // A method declared to return Object or CharSequence may still deliver a String, so the
      // object's class decides unless the declaration already says String.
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

}  // namespace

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
      // Each of these fits in 32 bits without loss. A long does not and is refused, even when its
      // value would be small.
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

// Expects a pair that CheckResultFits accepts. The declared type picks the union member to read,
// since reading another one would give a meaningless value. Long, float, double and void store
// nothing, as they are accepted only when no result is wanted.
void StoreResult(JNIEnv* env, const Overload& method, jvalue result, ResultSlot& out) {
  switch (method.returns) {
    case ReturnKind::Boolean:
      out.flag = result.z == JNI_TRUE;
      break;
    case ReturnKind::Byte:
      out.number = result.b;
      break;
    case ReturnKind::Char:
      // A jchar is unsigned, so 0xFFFF is stored as 65535, while a jbyte with all bits set is
      // stored as -1.
      out.number = result.c;
      break;
    case ReturnKind::Short:
      out.number = result.s;
      break;
    case ReturnKind::Int:
      out.number = result.i;
      break;
    case ReturnKind::Reference:
      StoreReference(env, method, result.l, out);
      break;
    default:
      break;
  }
}

}  // namespace plexa::java::detail
