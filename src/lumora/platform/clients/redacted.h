#pragma once

// How the clients' recorders write a secret (a dev key, an app key, an app
// id): its length only, never a character of it.

#include <string>
#include <string_view>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa::clients {

// "<redacted:N>", N being the length of `secret` in bytes.
std::string Redacted(std::string_view secret);

}  // namespace plexa::clients

LUMORA_API_END
