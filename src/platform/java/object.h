#pragma once

// Handles of Java objects and classes, and one-shot calls by method name.
//
//   auto sdk = plexa::java::Object::New("navo.android.LumoraSDKPlexa");
//   auto player = plexa::java::Class::ForName("plexa.engine.PlexaPlayer");
//   player.CallStatic<void>("install");
//   activity.Call<void>("InitAnalyticsSdk", productName);
//
// A one-shot call resolves its method through reflection on every call (see
// resolution.h for how the method is chosen): it is for names known only at
// run time and for calls made once. A call that repeats holds a method handle
// (method.h), which resolves once and then makes the plain JNI call.
//
// Arguments are texts (std::string, std::string_view, const char*,
// std::optional<std::string> where nullopt is Java null), 32-bit integers
// (other integer types do not compile: say which you mean), booleans, Object
// or Class handles (an empty handle is Java null) and Proxy handles. Results
// are void, bool, std::int32_t, std::optional<std::string> (nullopt for a
// null String) or Object (empty for null); any result may be dropped with
// void. Every Java exception comes back as JavaException, cleared in the VM.
// Handles are cheap to copy (they share one global reference) and usable
// from any thread.

#include <jni.h>

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <lumora/platform/events/api.h>
#include <lumora/platform/java/arg.h>
#include <lumora/platform/java/arg_view.h>
#include <lumora/platform/java/invocation.h>
#include <lumora/platform/java/ref.h>
#include <lumora/platform/java/result.h>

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
  // Takes a new global reference to `object` (null gives the null handle).
  static Object FromLocal(JNIEnv* env, jobject object);

  bool IsNull() const noexcept { return !ref_; }
  explicit operator bool() const noexcept { return static_cast<bool>(ref_); }
  // The raw reference, valid while this handle (or a copy) lives.
  jobject Get() const noexcept { return ref_.Get(); }
  const GlobalRef& Ref() const noexcept { return ref_; }

  // The object's runtime class.
  Class GetClass() const;
  // Same Java object (JNI IsSameObject); two null handles are the same.
  bool IsSameObject(const Object& other) const;

  // Calls the public instance method `method` once.
  template <class R = void, class... A>
  R Call(std::string_view method, const A&... args) const {
    static_assert(sizeof...(A) <= detail::kMaxArgs, "too many arguments for one Java call");
    const detail::ArgView views[sizeof...(A) + 1] = {detail::ArgView(args)..., detail::ArgView()};
    detail::ResultSlot slot(detail::ResultOf<R>::kKind);
    detail::CallByName(ref_, method, std::span<const detail::ArgView>(views, sizeof...(A)), slot);
    return detail::ResultOf<R>::Take(slot);
  }
  // The same with an argument list built at run time.
  template <class R = void>
  R CallWith(std::string_view method, std::span<const Arg> args) const {
    const std::vector<detail::ArgView> views = detail::ViewsOf(args);
    detail::ResultSlot slot(detail::ResultOf<R>::kKind);
    detail::CallByName(ref_, method, views, slot);
    return detail::ResultOf<R>::Take(slot);
  }

  detail::ArgView AsArgView() const noexcept {
    return detail::ArgView::Handle(ArgKind::Object, ref_);
  }

 private:
  GlobalRef ref_;
};

class Class {
 public:
  Class() = default;
  explicit Class(GlobalRef ref) : ref_(std::move(ref)) {}

  // The class `dottedName` ("$" before a nested class), loaded through the
  // application class loader.
  static Class ForName(std::string_view dottedName);

  bool IsNull() const noexcept { return !ref_; }
  explicit operator bool() const noexcept { return static_cast<bool>(ref_); }
  jclass Get() const noexcept { return static_cast<jclass>(ref_.Get()); }
  const GlobalRef& Ref() const noexcept { return ref_; }
  // The dotted name, e.g. "plexa.engine.PlexaPlayer".
  std::string Name() const;

  // Calls the public static method `method` once.
  template <class R = void, class... A>
  R CallStatic(std::string_view method, const A&... args) const {
    static_assert(sizeof...(A) <= detail::kMaxArgs, "too many arguments for one Java call");
    const detail::ArgView views[sizeof...(A) + 1] = {detail::ArgView(args)..., detail::ArgView()};
    detail::ResultSlot slot(detail::ResultOf<R>::kKind);
    detail::CallStaticByName(ref_, method, std::span<const detail::ArgView>(views, sizeof...(A)),
                             slot);
    return detail::ResultOf<R>::Take(slot);
  }
  template <class R = void>
  R CallStaticWith(std::string_view method, std::span<const Arg> args) const {
    const std::vector<detail::ArgView> views = detail::ViewsOf(args);
    detail::ResultSlot slot(detail::ResultOf<R>::kKind);
    detail::CallStaticByName(ref_, method, views, slot);
    return detail::ResultOf<R>::Take(slot);
  }

  // The java.lang.Class object itself as an argument.
  detail::ArgView AsArgView() const noexcept {
    return detail::ArgView::Handle(ArgKind::Object, ref_);
  }

 private:
  GlobalRef ref_;
};

namespace detail {
template <>
struct ResultOf<Object> {
  static constexpr ResultKind kKind = ResultKind::Object;
  static Object Take(ResultSlot& slot) { return Object(std::move(slot.object)); }
};
}  // namespace detail

}  // namespace plexa::java

LUMORA_API_END
