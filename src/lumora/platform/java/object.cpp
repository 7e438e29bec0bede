#include <lumora/platform/java/env.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/object.h>
#include <lumora/platform/java/text.h>
#include <lumora/platform/java/vm_state.h>

namespace plexa::java {

Object Object::New(std::string_view dottedName) {
  const Class cls = Class::ForName(dottedName);
  JNIEnv* env = Env();
  jmethodID constructor = env->GetMethodID(cls.Get(), "<init>", "()V");
  detail::ThrowIfPending(env);  // NoSuchMethodError: no constructor without arguments
  LocalFrame frame(env, 4);
  jobject object = env->NewObject(cls.Get(), constructor);
  detail::ThrowIfPending(env);
  return Object(GlobalRef::NewFrom(env, object));
}

Class Object::GetClass() const {
  if (!ref_) throw Error("a null object has no class");
  JNIEnv* env = Env();
  LocalFrame frame(env, 4);
  return Class(GlobalRef::NewFrom(env, env->GetObjectClass(ref_.Get())));
}

Class Class::ForName(std::string_view dottedName) {
  JNIEnv* env = Env();
  const detail::Jdk& jdk = detail::State().jdk;
  LocalFrame frame(env, 4);
  jobject cls =
      env->CallObjectMethod(jdk.loader.Get(), jdk.loadClass, NewJavaString(env, dottedName));
  detail::ThrowIfPending(env);  // ClassNotFoundException
  return Class(GlobalRef::NewFrom(env, cls));
}

std::string Class::Name() const {
  if (IsNull()) throw Error("a null class has no name");
  JNIEnv* env = Env();
  LocalFrame frame(env, 4);
  auto name = static_cast<jstring>(env->CallObjectMethod(Get(), detail::State().jdk.classGetName));
  detail::ThrowIfPending(env);
  return ReadJavaString(env, name).value_or(std::string());
}

}  // namespace plexa::java
