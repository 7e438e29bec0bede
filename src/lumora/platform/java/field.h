#pragma once

// A static field of a reference type, resolved once where it is used:
//
//   static const plexa::java::StaticField currentActivity(player, "currentActivity");
//   plexa::java::Object activity = currentActivity.Get();
//
// The field is declared java.lang.Object unless given another type (a
// signature.h type: StaticField<Typed<"a.B">>, or std::optional<std::string>
// for a String). The constructor throws
// JavaException "java.lang.NoSuchFieldError" when the class has no static
// field of that name and type. Get reads the field anew on every call.

#include <jni.h>

#include <string>
#include <string_view>

#include <lumora/platform/events/api.h>
#include <lumora/platform/java/env.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/method.h>
#include <lumora/platform/java/object.h>
#include <lumora/platform/java/signature.h>

LUMORA_API_BEGIN

namespace plexa::java {

template <class T = Object>
class StaticField {
 public:
  StaticField(const Class& owner, std::string_view name) : owner_(owner) {
    if (!owner) throw Error("static field " + std::string(name) + " looked up in a null class");
    JNIEnv* env = Env();
    id_ = env->GetStaticFieldID(owner.Get(), std::string(name).c_str(), detail::kJniType<T>.chars);
    detail::ThrowIfPending(env);
  }

  // The value; the empty handle when the field holds null.
  T Get() const {
    JNIEnv* env = Env();
    LocalRefs<1> locals(env);
    jobject value = locals.Keep(env->GetStaticObjectField(owner_.Get(), id_));
    detail::ThrowIfPending(env);
    return detail::ObjectResult<T>(env, value);
  }

 private:
  Class owner_;
  jfieldID id_ = nullptr;
};

}  // namespace plexa::java

LUMORA_API_END
