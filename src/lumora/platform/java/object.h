#pragma once

// Handles of Java objects and classes.
//
//   auto sdk = plexa::java::Object::New("navo.android.LumoraSDKPlexa");
//   auto player = plexa::java::Class::ForName("plexa.engine.PlexaPlayer");
//   player.CallStatic<void>("install");
//   activity.Call<void>("InitAnalyticsSdk", productName);
//
// Call and CallStatic are for method names known only at run time: they make
// a method handle (method.h, included below, defines them) for one call, its signature
// derived from the result type and the arguments' types (a text is a
// java.lang.String, std::int32_t an int, bool a boolean, Object a
// java.lang.Object, Typed<"a.B"> an a.B). A call that repeats holds a handle.
//
// Handles are cheap to copy (they share one global reference) and usable
// from any thread; an empty handle is Java null.

#include <jni.h>

#include <string>
#include <string_view>
#include <utility>

#include <lumora/platform/events/api.h>
#include <lumora/platform/java/ref.h>

LUMORA_API_BEGIN

namespace plexa::java {

class Class;

class Object {
 public:
  // The null object.
  Object() = default;
  explicit Object(GlobalRef ref) : ref_(std::move(ref)) {}

  // A new instance of the class `dottedName` ("$" before a nested class) made
  // with its constructor without arguments.
  static Object New(std::string_view dottedName);

  bool IsNull() const noexcept { return !ref_; }
  explicit operator bool() const noexcept { return static_cast<bool>(ref_); }
  // The raw reference, valid while this handle (or a copy) lives.
  jobject Get() const noexcept { return ref_.Get(); }

  // The object's runtime class.
  Class GetClass() const;

  // Calls the instance method `method` once, resolved in the object's class.
  template <class R = void, class... A>
  R Call(std::string_view method, const A&... args) const;

 private:
  GlobalRef ref_;
};

// A java.lang.Class object.
class Class : public Object {
 public:
  Class() = default;
  explicit Class(GlobalRef ref) : Object(std::move(ref)) {}

  // The class `dottedName` ("$" before a nested class), loaded through the
  // application class loader.
  static Class ForName(std::string_view dottedName);

  jclass Get() const noexcept { return static_cast<jclass>(Object::Get()); }
  // The dotted name, e.g. "plexa.engine.PlexaPlayer".
  std::string Name() const;

  // Calls the static method `method` once.
  template <class R = void, class... A>
  R CallStatic(std::string_view method, const A&... args) const;
};

}  // namespace plexa::java

LUMORA_API_END

// Typed, the signatures and then the method handles, which define Call and
// CallStatic; each of those headers includes this one first.
#include <lumora/platform/java/signature.h>  // IWYU pragma: export
