#pragma once

// Internal: a call through a resolved method (the JNI call itself, with the
// arguments converted and the result read), and the one-shot call by name
// that resolves first.

#include <jni.h>

#include <span>
#include <string_view>

#include <lumora/platform/events/api.h>
#include <lumora/platform/java/arg_view.h>
#include <lumora/platform/java/ref.h>
#include <lumora/platform/java/result.h>

LUMORA_API_BEGIN

namespace plexa::java::detail {

struct ResolvedMethod;

// Calls `method` on `self` (null for a static method) with `args`, whose
// kinds fit the kinds it was resolved for.
void Invoke(const ResolvedMethod& method, jobject self, std::span<const ArgView> args,
            ResultSlot& out);

// Resolves the public method `name` for the kinds of `args` and calls it once.
void CallStaticByName(const GlobalRef& cls, std::string_view name, std::span<const ArgView> args,
                      ResultSlot& out);
void CallByName(const GlobalRef& self, std::string_view name, std::span<const ArgView> args,
                ResultSlot& out);

}  // namespace plexa::java::detail

LUMORA_API_END
