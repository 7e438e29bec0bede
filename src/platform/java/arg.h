#pragma once

// An owned call argument, for argument lists built at run time:
//
//   std::vector<plexa::java::Arg> args = {std::string("Lumora"), 3, true, activity};
//   activity.CallWith<void>("InitAnalyticsSdk", args);

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <lumora/platform/events/api.h>
#include <lumora/platform/java/arg_view.h>
#include <lumora/platform/java/ref.h>

LUMORA_API_BEGIN

namespace plexa::java {

class Arg {
 public:
  // Java null (as an object).
  Arg() = default;
  Arg(std::string text) : kind_(ArgKind::Text), text_(std::move(text)) {}
  Arg(std::string_view text) : Arg(std::string(text)) {}
  Arg(const char* text)
      : kind_(ArgKind::Text), text_(text ? std::optional<std::string>(text) : std::nullopt) {}
  Arg(const std::optional<std::string>& text) : kind_(ArgKind::Text), text_(text) {}
  Arg(std::nullopt_t) : kind_(ArgKind::Text) {}
  Arg(std::int32_t value) : kind_(ArgKind::Int), number_(value) {}
  Arg(bool value) : kind_(ArgKind::Bool), flag_(value) {}
  template <std::integral T>
  Arg(T) = delete;
  Arg(const plexa::java::Object& object);
  // The java.lang.Class object itself.
  Arg(const Class& cls);

  static Arg Text(const std::optional<std::string>& text) { return Arg(text); }
  static Arg Text(std::string text) { return Arg(std::move(text)); }
  static Arg Text(const char* text) { return Arg(text); }
  static Arg Text(std::nullopt_t) { return Arg(std::nullopt); }
  static Arg Int(std::int32_t value) { return Arg(value); }
  static Arg Bool(bool value) { return Arg(value); }
  static Arg Object(const plexa::java::Object& object) { return Arg(object); }
  // A proxy's Java object, matched as a proxy of its interface.
  static Arg ProxyObject(const plexa::java::Object& proxy) {
    Arg arg(proxy);
    arg.kind_ = ArgKind::Proxy;
    return arg;
  }

  ArgKind Kind() const noexcept { return kind_; }

  detail::ArgView AsArgView() const {
    switch (kind_) {
      case ArgKind::Text:
        return text_ ? detail::ArgView(*text_) : detail::ArgView(std::nullopt);
      case ArgKind::Int:
        return detail::ArgView(number_);
      case ArgKind::Bool:
        return detail::ArgView(flag_);
      case ArgKind::Object:
      case ArgKind::Proxy:
        break;
    }
    return detail::ArgView::Handle(kind_, object_);
  }

 private:
  ArgKind kind_ = ArgKind::Object;
  bool flag_ = false;
  std::int32_t number_ = 0;
  std::optional<std::string> text_;
  GlobalRef object_;
};

namespace detail {
// The views of a run-time list; throws Error past kMaxArgs.
std::vector<ArgView> ViewsOf(std::span<const Arg> args);
}  // namespace detail

}  // namespace plexa::java

LUMORA_API_END
