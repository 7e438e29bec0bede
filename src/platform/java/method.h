#pragma once

// Handles of Java methods, resolved once where the call is written:
//
//   bool RewardAd::IsReady(const std::string& slotId) {
//     static const plexa::java::StaticMethod<bool(std::string)> isRewardAdReady(
//         Client().GetClass(), "isRewardAdReady");
//     return isRewardAdReady(slotId);
//   }
//
// The signature names the result (void, bool, std::int32_t,
// std::optional<std::string>, Object) and the kinds of the parameters, by any
// C++ type of that kind (std::string for a text, std::int32_t, bool, Object,
// Proxy). The constructor resolves the public method of that name through
// reflection (resolution.h) and throws JavaException
// "java.lang.NoSuchMethodError" when there is none; a call is then the JNI
// call itself with its arguments converted, and takes arguments of the same
// kinds (a text as std::string, std::string_view, const char* or
// std::optional<std::string>). A handle holds the class's global reference
// and the method IDs; it is cheap to call from any thread.

#include <cstddef>
#include <span>
#include <string_view>

#include <lumora/platform/events/api.h>
#include <lumora/platform/java/arg_view.h>
#include <lumora/platform/java/env.h>
#include <lumora/platform/java/invocation.h>
#include <lumora/platform/java/object.h>
#include <lumora/platform/java/resolution.h>
#include <lumora/platform/java/result.h>

LUMORA_API_BEGIN

namespace plexa::java {

namespace detail {

template <class... P>
ResolvedMethod ResolveFor(const Class& owner, bool isStatic, std::string_view name) {
  static_assert(sizeof...(P) <= kMaxArgs, "too many arguments for one Java call");
  const ArgKind kinds[sizeof...(P) + 1] = {kKindOf<P>..., ArgKind::Object};
  return Resolve(Env(), owner.Ref(), isStatic, name, std::span<const ArgKind>(kinds, sizeof...(P)));
}

template <class R, class... A>
R InvokeWith(const ResolvedMethod& method, jobject self, const A&... args) {
  const ArgView views[sizeof...(A) + 1] = {ArgView(args)..., ArgView()};
  ResultSlot slot(ResultOf<R>::kKind);
  Invoke(method, self, std::span<const ArgView>(views, sizeof...(A)), slot);
  return ResultOf<R>::Take(slot);
}

template <class... P>
struct KindsFit {
  template <class... A>
  static constexpr bool For() {
    if constexpr (sizeof...(A) != sizeof...(P)) {
      return false;
    } else {
      return (KindFits(kKindOf<P>, kKindOf<A>) && ...);
    }
  }
};

}  // namespace detail

template <class Signature>
class StaticMethod;

// A public static method of a class.
template <class R, class... P>
class StaticMethod<R(P...)> {
 public:
  StaticMethod(const Class& owner, std::string_view name)
      : method_(detail::ResolveFor<P...>(owner, true, name)) {}

  template <class... A>
  R operator()(const A&... args) const {
    static_assert(detail::KindsFit<P...>::template For<A...>(),
                  "the arguments do not match the handle's parameter kinds");
    return detail::InvokeWith<R>(method_, nullptr, args...);
  }

 private:
  detail::ResolvedMethod method_;
};

template <class Signature>
class Method;

// A public instance method, called on objects of the class it was resolved
// in (an object of another class or the null object throws Error).
template <class R, class... P>
class Method<R(P...)> {
 public:
  Method(const Class& owner, std::string_view name)
      : method_(detail::ResolveFor<P...>(owner, false, name)) {}

  template <class... A>
  R operator()(const Object& self, const A&... args) const {
    static_assert(detail::KindsFit<P...>::template For<A...>(),
                  "the arguments do not match the handle's parameter kinds");
    return detail::InvokeWith<R>(method_, self.Get(), args...);
  }

 private:
  detail::ResolvedMethod method_;
};

}  // namespace plexa::java

LUMORA_API_END
