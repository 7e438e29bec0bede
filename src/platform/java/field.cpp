/*
 * Finds a static object field by reflection, then reads and writes it through plain JNI calls. The
 * constructor does the reflective work once and leaves behind the field ID, the declared type and
 * the final flag; Get and Set rely on these and look nothing up again.
 */
#include <lumora/platform/java/env.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/field.h>
#include <lumora/platform/java/text.h>
#include <lumora/platform/java/vm_state.h>

namespace plexa::java {
namespace {

constexpr jint kStaticModifier = 0x0008;
constexpr jint kFinalModifier = 0x0010;

}  // namespace

StaticField::StaticField(const Class& owner, std::string_view name) : owner_(owner.Ref()) {
  if (!owner_) throw Error("static field " + std::string(name) + " looked up in a null class");
  where_ = owner.Name() + "." + std::string(name);
  JNIEnv* env = Env();
  const detail::Jdk& jdk = detail::State().jdk;
  LocalFrame frame(env, 8);
  jstring fieldName = NewJavaString(env, name);
  jobject field = env->CallObjectMethod(owner_.Get(), jdk.classGetField, fieldName);
  detail::ThrowIfPending(env);  // NoSuchFieldException
  const jint modifiers = env->CallIntMethod(field, jdk.fieldGetModifiers);
  detail::ThrowIfPending(env);
  auto type = static_cast<jclass>(env->CallObjectMethod(field, jdk.fieldGetType));
  detail::ThrowIfPending(env);
  // A public static final field has modifiers 0x0019, so the 0x0008 bit is set and it passes; a
  // public instance field has 0x0001 and is refused.
  if ((modifiers & kStaticModifier) == 0) throw Error("field " + where_ + " is not static");
  const bool primitive = env->CallBooleanMethod(type, jdk.classIsPrimitive) == JNI_TRUE;
  detail::ThrowIfPending(env);
  if (primitive) {
    throw Error("field " + where_ + " holds a primitive " +
                Class(GlobalRef::NewFrom(env, type)).Name() + ", not an object");
  }
  id_ = env->FromReflectedField(field);
  detail::ThrowIfPending(env);
  // Set needs the type long after this constructor's local references are gone, hence the global
  // one.
  type_ = GlobalRef::NewFrom(env, type);
  isFinal_ = (modifiers & kFinalModifier) != 0;
}

Object StaticField::Get() const {
  JNIEnv* env = Env();
  jobject value = env->GetStaticObjectField(static_cast<jclass>(owner_.Get()), id_);
  detail::ThrowIfPending(env);
  Object result = Object::FromLocal(env, value);
  env->DeleteLocalRef(value);
  return result;
}

void StaticField::Set(const Object& value) const {
  if (isFinal_) throw Error("field " + where_ + " is final");
  JNIEnv* env = Env();
  // JNI does not check the type of a stored value, so a misfit must be caught here; null skips the
  // test because it fits every reference type.
  if (value && !env->IsInstanceOf(value.Get(), static_cast<jclass>(type_.Get()))) {
    throw Error("the value does not fit field " + where_);
  }
  env->SetStaticObjectField(static_cast<jclass>(owner_.Get()), id_, value.Get());
  detail::ThrowIfPending(env);
}

}  // namespace plexa::java
