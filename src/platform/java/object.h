#pragma once

// Handles of Java objects and classes, and calls by method name.
//
//   auto sdk = plexa::java::Object::New("navo.android.LumoraSDKPlexa");
//   sdk.CallStatic<void>("initSdk", objectName, activity, appId, key);
//   bool ready = sdk.CallStatic<bool>("isRewardAdReady", slotId);
//   auto player = plexa::java::Class::ForName("plexa.engine.PlexaPlayer");
//   plexa::java::Object activity = player.GetStaticField("currentActivity");
//   activity.Call<void>("InitAnalyticsSdk", productName);
//
// Arguments are texts (std::string, std::string_view, const char*,
// std::optional<std::string> where nullopt is Java null), 32-bit integers
// (other integer types do not compile: say which you mean), booleans, Object
// or Class handles (an empty handle is Java null) and Proxy handles. Results
// are void, bool, std::int32_t, std::optional<std::string> (nullopt for a
// null String) or Object (empty for null); any result may be dropped with
// void. The method name is a literal or a std::string / std::string_view.
//
// The bridge picks the public method of that name and static-ness whose
// parameter types accept the arguments (text: String or a supertype; int:
// int, long, Integer or a supertype; boolean: boolean, Boolean or a
// supertype; object and proxy: a type the object is an instance of), the
// most specific when several do, through reflection once per class, name
// and argument kinds (and, for a name with overloads of that arity, the
// runtime classes of the object arguments). Later calls reuse the method ID:
// no class or method lookup, and no local reference outlives the call. A
// missing method is a JavaException of "java.lang.NoSuchMethodError"; every
// Java exception comes back as JavaException, cleared in the VM. Handles are
// cheap to copy (they share one global reference) and usable from any
// thread.

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/java/arg_view.h"
#include "platform/java/ref.h"

namespace plexa::java {

class Arg;
class Class;
class Object;

namespace detail {

enum class ResultKind : std::uint8_t { Void, Bool, Int, Text, Object };

struct ResultSlot {
  explicit ResultSlot(ResultKind wanted) : want(wanted) {}
  ResultKind want;
  bool flag = false;
  std::int32_t number = 0;
  std::optional<std::string> text;
  GlobalRef object;
};

template <class R>
struct ResultOf;

// `kinds` is EncodeKinds(args).
void InvokeInstance(const GlobalRef& self, const MethodName& method, std::span<const ArgView> args,
                    std::uint64_t kinds, ResultSlot& out);
void InvokeStatic(const ClassInfo* owner, const MethodName& method, std::span<const ArgView> args,
                  std::uint64_t kinds, ResultSlot& out);
const ClassInfo* ClassOf(const GlobalRef& object);

template <class R, class... A>
R CallStatic(const ClassInfo* owner, const MethodName& method, const A&... args) {
  static_assert(sizeof...(A) <= kMaxArgs, "too many arguments for one Java call");
  const ArgView views[sizeof...(A) + 1] = {ArgView(args)..., ArgView()};
  ResultSlot slot(ResultOf<R>::kKind);
  InvokeStatic(owner, method, std::span<const ArgView>(views, sizeof...(A)),
               EncodeKinds(views, sizeof...(A)), slot);
  return ResultOf<R>::Take(slot);
}

}  // namespace detail

class Object {
 public:
  // The null object.
  Object() = default;

  // A new instance of the class `dottedName` ("$" before a nested class) made
  // with its constructor without arguments.
  static Object New(std::string_view dottedName);
  // Takes a new global reference to `object` (null gives the null handle).
  static Object FromLocal(JNIEnv* env, jobject object);

  bool IsNull() const noexcept { return !ref_; }
  explicit operator bool() const noexcept { return static_cast<bool>(ref_); }
  // The raw reference, valid while this handle (or a copy) lives.
  jobject Get() const noexcept { return ref_.Get(); }

  // The object's runtime class.
  Class GetClass() const;
  // Same Java object (JNI IsSameObject); two null handles are the same.
  bool IsSameObject(const Object& other) const;

  // Calls the public instance method `method`.
  template <class R = void, class... A>
  R Call(const MethodName& method, const A&... args) const {
    static_assert(sizeof...(A) <= detail::kMaxArgs, "too many arguments for one Java call");
    const detail::ArgView views[sizeof...(A) + 1] = {detail::ArgView(args)..., detail::ArgView()};
    detail::ResultSlot slot(detail::ResultOf<R>::kKind);
    detail::InvokeInstance(ref_, method, std::span<const detail::ArgView>(views, sizeof...(A)),
                           detail::EncodeKinds(views, sizeof...(A)), slot);
    return detail::ResultOf<R>::Take(slot);
  }
  // Calls the public static method `method` of the object's class.
  template <class R = void, class... A>
  R CallStatic(const MethodName& method, const A&... args) const {
    return detail::CallStatic<R>(detail::ClassOf(ref_), method, args...);
  }
  // The same calls with an argument list built at run time.
  template <class R = void>
  R CallWith(const MethodName& method, std::span<const Arg> args) const;
  template <class R = void>
  R CallStaticWith(const MethodName& method, std::span<const Arg> args) const;

  detail::ArgView AsArgView() const noexcept {
    return detail::ArgView::Handle(ArgKind::Object, ref_);
  }
  const GlobalRef& Ref() const noexcept { return ref_; }
  explicit Object(GlobalRef ref) : ref_(std::move(ref)) {}

 private:
  GlobalRef ref_;
};

class Class {
 public:
  Class() = default;

  // The class `dottedName` ("$" before a nested class), loaded through the
  // application class loader; resolved once, later calls reuse it.
  static Class ForName(std::string_view dottedName);

  bool IsNull() const noexcept { return info_ == nullptr; }
  explicit operator bool() const noexcept { return info_ != nullptr; }
  jclass Get() const noexcept;
  // The dotted name, e.g. "plexa.engine.PlexaPlayer".
  const std::string& Name() const;

  // Calls the public static method `method`.
  template <class R = void, class... A>
  R CallStatic(const MethodName& method, const A&... args) const {
    return detail::CallStatic<R>(info_, method, args...);
  }
  template <class R = void>
  R CallStaticWith(const MethodName& method, std::span<const Arg> args) const;

  // Reads the public static field `name` of a reference type, anew on every
  // call: the empty handle when it holds null.
  Object GetStaticField(std::string_view name) const;
  void SetStaticField(std::string_view name, const Object& value) const;

  // The java.lang.Class object itself as an argument.
  detail::ArgView AsArgView() const;
  explicit Class(const detail::ClassInfo* info) : info_(info) {}
  const detail::ClassInfo* Info() const noexcept { return info_; }

 private:
  // Class records live as long as the VM object, which is never torn down.
  const detail::ClassInfo* info_ = nullptr;
};

namespace detail {

template <>
struct ResultOf<void> {
  static constexpr ResultKind kKind = ResultKind::Void;
  static void Take(ResultSlot&) {}
};
template <>
struct ResultOf<bool> {
  static constexpr ResultKind kKind = ResultKind::Bool;
  static bool Take(ResultSlot& slot) { return slot.flag; }
};
template <>
struct ResultOf<std::int32_t> {
  static constexpr ResultKind kKind = ResultKind::Int;
  static std::int32_t Take(ResultSlot& slot) { return slot.number; }
};
template <>
struct ResultOf<std::optional<std::string>> {
  static constexpr ResultKind kKind = ResultKind::Text;
  static std::optional<std::string> Take(ResultSlot& slot) { return std::move(slot.text); }
};
template <>
struct ResultOf<Object> {
  static constexpr ResultKind kKind = ResultKind::Object;
  static Object Take(ResultSlot& slot) { return Object(std::move(slot.object)); }
};

}  // namespace detail
}  // namespace plexa::java

// Completes CallWith and CallStaticWith.
#include "platform/java/arg.h"
