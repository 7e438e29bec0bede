/*
 * Builds arguments from Java objects and classes, each holding a reference of its own, and turns
 * argument lists into call views.
 */
#include <string>

#include <lumora/platform/java/arg.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/object.h>

namespace plexa::java {

Arg::Arg(const plexa::java::Object& object) : object_(object.Ref()) {}

Arg::Arg(const Class& cls) : object_(cls.Ref()) {}

namespace detail {

// The views borrow from `args`, which must outlive them; 16 arguments pass, 17 throw.
std::vector<ArgView> ViewsOf(std::span<const Arg> args) {
  if (args.size() > kMaxArgs) {
    throw Error("a Java call takes at most " + std::to_string(kMaxArgs) + " arguments");
  }
  std::vector<ArgView> views;
  views.reserve(args.size());
  for (const Arg& arg : args) views.push_back(arg.AsArgView());
  return views;
}

}  // namespace detail
}  // namespace plexa::java
