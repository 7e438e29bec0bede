#pragma once

// A public static field of a reference type, resolved once where it is used:
//
//   static const plexa::java::StaticField currentActivity(player, "currentActivity");
//   plexa::java::Object activity = currentActivity.Get();
//
// The constructor throws JavaException "java.lang.NoSuchFieldException" when
// the class has no such public field, and Error when the field is not static
// or holds a primitive. Get reads the field anew on every call.

#include <jni.h>

#include <string>
#include <string_view>

#include <lumora/platform/events/api.h>
#include <lumora/platform/java/object.h>
#include <lumora/platform/java/ref.h>

LUMORA_API_BEGIN

namespace plexa::java {

class StaticField {
 public:
  StaticField(const Class& owner, std::string_view name);

  // The value; the empty handle when the field holds null.
  Object Get() const;
  // Throws Error when the field is final or `value` is not of its type.
  void Set(const Object& value) const;

 private:
  GlobalRef owner_;
  GlobalRef type_;
  jfieldID id_ = nullptr;
  bool isFinal_ = false;
  std::string where_;  // "pkg.Type.name", for messages
};

}  // namespace plexa::java

LUMORA_API_END
