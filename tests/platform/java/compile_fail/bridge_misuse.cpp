// The promises of the Java bridge that a misuse does not compile, one case
// a target (BRIDGE_CASE), each built by a CTest test that expects the
// compiler's refusal with the bridge's own message; case "control" uses the
// same declarations rightly and must compile, so a broken set-up cannot pass
// for a refusal.
#include <cstdint>
#include <optional>
#include <string>

#include <lumora/platform/java/method.h>
#include <lumora/platform/java/signature.h>

namespace java = plexa::java;
using Listener = java::Typed<"navo.android.base.BannerAdListener">;
using Other = java::Typed<"java.lang.Runnable">;

void Use(const java::StaticMethod<void(std::string, std::int32_t, bool, Listener)>& method,
         const Listener& listener, const Other& other) {
  (void)listener;
  (void)other;
#if BRIDGE_CASE_control
  method("60300", std::int32_t{2}, true, listener);
  (void)java::kSignature<void(std::optional<std::string>, java::Object, java::Class)>;
#elif BRIDGE_CASE_signature_of_double
  (void)java::kSignature<void(double)>;
#elif BRIDGE_CASE_long_for_int
  method("60300", std::int64_t{2}, true, listener);
#elif BRIDGE_CASE_int_for_bool
  method("60300", std::int32_t{2}, 1, listener);
#elif BRIDGE_CASE_other_class_for_typed
  method("60300", std::int32_t{2}, true, other);
#elif BRIDGE_CASE_missing_argument
  method("60300", std::int32_t{2}, true);
#endif
}
