#pragma once

// Handles of Java methods, resolved once where the call is written:
//
//   bool RewardAd::IsReady(const std::string& slotId) {
//     static const plexa::java::StaticMethod<bool(std::string)> isRewardAdReady(
//         Client().GetClass(), "isRewardAdReady");
//     return isRewardAdReady(slotId);
//   }
//
// The C++ signature declares the Java one (signature.h): the handle above is
// isRewardAdReady(Ljava/lang/String;)Z, found with one GetStaticMethodID, and
// the constructor throws JavaException "java.lang.NoSuchMethodError" naming
// the method and that signature when the class declares no such method. A
// call is then the JNI call itself with its arguments converted:
//
// - a String parameter takes std::string, std::string_view, const char* or
//   std::optional<std::string> (nullopt and a null pointer are Java null);
// - std::int32_t and bool take exactly those types (other integer types do
//   not compile: say which you mean);
// - Object takes any handle (Object, Typed, Class, Proxy), a text or nullptr;
// - Typed<"a.B"> and Class take their own type or nullptr.
//
// Results: void, bool, std::int32_t, std::optional<std::string> (nullopt for
// null), Object, Typed or Class (empty for null). A Java exception comes back
// as JavaException, cleared in the VM. A handle holds the class's global
// reference and the method ID; it is cheap to call from any thread.

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include <lumora/platform/events/api.h>
#include <lumora/platform/java/env.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/object.h>
#include <lumora/platform/java/signature.h>
#include <lumora/platform/java/text.h>

LUMORA_API_BEGIN

namespace plexa::java {

class Proxy;  // proxy.h; a call that passes one has it

// A method a native library relies on: its class (dotted), its name, its JNI
// signature and whether it is static. StaticMethodDeclaration<S> and
// MethodDeclaration<S> (an instance method) carry S in their type, so a
// handle made from one has that signature; a list of them (sliced to
// DeclaredMethod) is resolved at once with ResolveAll, which throws Error
// naming each one missing, "static a.B.name(sig)" or "a.B.name(sig)" joined
// by ", ", after `what`, when any is.
struct DeclaredMethod {
  const char* owner;
  const char* name;
  const char* signature;
  bool isStatic = true;
};
template <class Signature>
struct StaticMethodDeclaration : DeclaredMethod {
  constexpr StaticMethodDeclaration(const char* owner, const char* name)
      : DeclaredMethod{owner, name, kSignature<Signature>} {}
};
template <class Signature>
struct MethodDeclaration : DeclaredMethod {
  constexpr MethodDeclaration(const char* owner, const char* name)
      : DeclaredMethod{owner, name, kSignature<Signature>, false} {}
};
void ResolveAll(std::span<const DeclaredMethod> methods, std::string_view what);

namespace detail {

// One Get(Static)MethodID, with the failure named; Error for a null class.
jmethodID ResolveMethod(const Class& owner, bool isStatic, std::string_view name,
                        const char* signature);

template <class T>
inline constexpr bool kIsText =
    (!std::is_same_v<T, std::nullptr_t> && std::is_convertible_v<const T&, std::string_view>) ||
    std::is_same_v<T, std::optional<std::string>> || std::is_same_v<T, std::nullopt_t>;
template <class T>
inline constexpr bool kIsHandle = std::is_base_of_v<Object, T> || std::is_same_v<T, Proxy>;

// Whether an argument of type A may go where P is declared.
template <class P, class A>
constexpr bool Takes() {
  using T = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::optional<std::string>>) {
    return kIsText<T>;
  } else if constexpr (std::is_same_v<P, std::int32_t> || std::is_same_v<P, bool>) {
    return std::is_same_v<T, P>;
  } else if constexpr (std::is_same_v<P, Object>) {
    return kIsText<T> || kIsHandle<T> || std::is_same_v<T, std::nullptr_t>;
  } else {
    return std::is_same_v<T, P> || std::is_same_v<T, std::nullptr_t>;
  }
}

// The parameter type an argument declares in a call by run-time name.
template <class A>
using ParamOf = std::conditional_t<
    kIsText<A>, std::string,
    std::conditional_t<std::is_same_v<A, Proxy> || std::is_same_v<A, std::nullptr_t>, Object, A>>;

template <class A, class Locals>
jvalue ToJValue(JNIEnv* env, const A& arg, Locals& locals) {
  jvalue value{};
  if constexpr (std::is_same_v<A, bool>) {
    value.z = arg ? JNI_TRUE : JNI_FALSE;
  } else if constexpr (std::is_same_v<A, std::int32_t>) {
    value.i = arg;
  } else if constexpr (std::is_same_v<A, std::nullptr_t> || std::is_same_v<A, std::nullopt_t>) {
    value.l = nullptr;
  } else if constexpr (std::is_same_v<A, Proxy>) {
    value.l = arg.JavaObject().Get();
  } else if constexpr (kIsHandle<A>) {
    value.l = arg.Get();
  } else if constexpr (std::is_same_v<A, std::optional<std::string>>) {
    value.l = arg ? locals.Keep(NewJavaString(env, *arg)) : nullptr;
  } else if constexpr (std::is_pointer_v<std::decay_t<A>>) {
    const char* chars = arg;
    value.l = chars ? locals.Keep(NewJavaString(env, chars)) : nullptr;
  } else {
    value.l = locals.Keep(NewJavaString(env, arg));
  }
  return value;
}

// A result of a reference type, from its local reference `object`.
template <class R>
R ObjectResult(JNIEnv* env, jobject object) {
  if constexpr (std::is_same_v<R, std::optional<std::string>>) {
    return ReadJavaString(env, static_cast<jstring>(object));
  } else if constexpr (std::is_same_v<R, Class>) {
    return Class(GlobalRef::NewFrom(env, object));
  } else {
    return R(Object(GlobalRef::NewFrom(env, object)));
  }
}

// The typed JNI call of `id` on `target` (the class of a static method).
template <class R, bool kStatic, class Locals>
R CallJni(JNIEnv* env, jobject target, jmethodID id, const jvalue* args, Locals& locals) {
  const auto call = [&](auto onStatic, auto onInstance) {
    if constexpr (kStatic) {
      return (env->*onStatic)(static_cast<jclass>(target), id, args);
    } else {
      return (env->*onInstance)(target, id, args);
    }
  };
  if constexpr (std::is_void_v<R>) {
    call(&JNIEnv::CallStaticVoidMethodA, &JNIEnv::CallVoidMethodA);
    ThrowIfPending(env);
  } else if constexpr (std::is_same_v<R, bool>) {
    const jboolean result = call(&JNIEnv::CallStaticBooleanMethodA, &JNIEnv::CallBooleanMethodA);
    ThrowIfPending(env);
    return result == JNI_TRUE;
  } else if constexpr (std::is_same_v<R, std::int32_t>) {
    const jint result = call(&JNIEnv::CallStaticIntMethodA, &JNIEnv::CallIntMethodA);
    ThrowIfPending(env);
    return result;
  } else {
    jobject result =
        locals.Keep(call(&JNIEnv::CallStaticObjectMethodA, &JNIEnv::CallObjectMethodA));
    ThrowIfPending(env);
    return ObjectResult<R>(env, result);
  }
}

template <class R, bool kStatic, class... P>
class MethodHandle {
 public:
  MethodHandle(const Class& owner, std::string_view name)
      : owner_(owner), id_(ResolveMethod(owner, kStatic, name, kSignature<R(P...)>)) {}

 protected:
  template <class... A>
  R Invoke(jobject target, const A&... args) const {
    static_assert(sizeof...(A) == sizeof...(P), "the call does not pass every parameter");
    static_assert((Takes<P, A>() && ...), "an argument does not fit the declared parameter");
    JNIEnv* env = Env();
    LocalRefs<sizeof...(A) + 1> locals(env);  // its texts and its result
    const jvalue values[sizeof...(A) + 1] = {ToJValue(env, args, locals)..., jvalue{}};
    return CallJni<R, kStatic>(env, target, id_, values, locals);
  }

  Class owner_;
  jmethodID id_;
};

}  // namespace detail

template <class Signature>
class StaticMethod;

// A static method of a class.
template <class R, class... P>
class StaticMethod<R(P...)> : detail::MethodHandle<R, true, P...> {
 public:
  StaticMethod(const Class& owner, std::string_view name)
      : detail::MethodHandle<R, true, P...>(owner, name) {}
  StaticMethod(const Class& owner, const StaticMethodDeclaration<R(P...)>& method)
      : StaticMethod(owner, method.name) {}

  template <class... A>
  R operator()(const A&... args) const {
    return this->Invoke(this->owner_.Get(), args...);
  }
};

template <class S>
StaticMethod(const Class&, const StaticMethodDeclaration<S>&) -> StaticMethod<S>;

template <class Signature>
class Method;

// An instance method, called on objects of the class it was resolved in (an
// object of another class or the null object throws Error).
template <class R, class... P>
class Method<R(P...)> : detail::MethodHandle<R, false, P...> {
 public:
  Method(const Class& owner, std::string_view name)
      : detail::MethodHandle<R, false, P...>(owner, name) {}
  Method(const Class& owner, const MethodDeclaration<R(P...)>& method)
      : Method(owner, method.name) {}

  template <class... A>
  R operator()(const Object& self, const A&... args) const {
    if (!self || !Env()->IsInstanceOf(self.Get(), this->owner_.Get())) {
      throw Error("an instance method called on a null object or one of another class");
    }
    return this->Invoke(self.Get(), args...);
  }
};

template <class S>
Method(const Class&, const MethodDeclaration<S>&) -> Method<S>;

template <class R, class... A>
R Object::Call(std::string_view method, const A&... args) const {
  if (!ref_) throw Error("instance method " + std::string(method) + " called on a null object");
  return Method<R(detail::ParamOf<A>...)>(GetClass(), method)(*this, args...);
}

template <class R, class... A>
R Class::CallStatic(std::string_view method, const A&... args) const {
  return StaticMethod<R(detail::ParamOf<A>...)>(*this, method)(args...);
}

}  // namespace plexa::java

LUMORA_API_END
