#pragma once

// The settings that hold secrets (settings.h), and their values kept out of
// everything the plugin writes: the log and its sinks, the inspector, a
// recording. A value is looked for in each spelling that the plugin's
// writers and the SDKs' JSON give it, and shown as "<secret>".

#include <optional>
#include <string>
#include <string_view>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa {

// How a secret's value is shown.
inline constexpr std::string_view kSecretShown = "<secret>";

// Whether `key` names a setting whose value is a secret: "lumora.pubKey",
// "appsflyer.devKey", "appsflyer.appId", "talkingdata.appKey".
bool IsSecretSetting(std::string_view key);

// `text` with every occurrence of a secret setting's current value replaced
// by "<secret>", or nothing (and no copy made) when it holds none. The value
// is looked for as it is; JSON-escaped (quotes, backslashes and control
// characters, as the SDKs' payloads and a recording's lines write it, `/`
// as it is or as `\/`); as Escaped and Quoted (quoted.h) write it; as the
// standard-output sink writes it (ControlsEscaped); and each of these
// JSON-escaped, Escaped or ControlsEscaped once more (a payload inside a
// recording line, a payload quoted in a message, one in a log line). A
// longer secret is replaced before a shorter one it holds. Any thread.
std::optional<std::string> SecretsRedacted(std::string_view text);

namespace detail {
// Settings::Set and Settings::Erase tell the spellings of a secret
// setting's new value (none when erased or empty).
void SecretSettingChanged(std::string_view key, const std::string* value);
}  // namespace detail

}  // namespace plexa

LUMORA_API_END
