#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include <lumora/platform/engine/quoted.h>
#include <lumora/platform/engine/secrets.h>

namespace plexa {
namespace {

constexpr std::array<std::string_view, 4> kSecretSettings = {
    "lumora.pubKey", "appsflyer.devKey", "appsflyer.appId", "talkingdata.appKey"};

// A JSON string's content as a common JSON writer gives it (nlohmann's: `"`,
// `\` and C0 control characters escaped, the rest as it is), the way an SDK's
// payload may echo a key; with `escapeSlash`, `/` as `\/` too, as some
// writers do. The recording's own writer is Escaped, among the spellings below.
std::string JsonEscaped(std::string_view text, bool escapeSlash) {
  const std::string quoted = nlohmann::json(std::string(text))
                                 .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string out = quoted.substr(1, quoted.size() - 2);
  if (!escapeSlash) return out;
  std::string slashed;
  slashed.reserve(out.size() + 4);
  for (const char c : out) {
    if (c == '/') slashed += '\\';
    slashed += c;
  }
  return slashed;
}

// Every spelling of `value`, longest first, so that a spelling holding a
// shorter one is replaced whole.
std::vector<std::string> SpellingsOf(const std::string& value) {
  const std::string once[] = {value, JsonEscaped(value, false), JsonEscaped(value, true),
                              Escaped(value), ControlsEscaped(value)};
  std::vector<std::string> spellings;
  for (const std::string& spelling : once) {
    spellings.push_back(spelling);
    spellings.push_back(JsonEscaped(spelling, false));
    spellings.push_back(JsonEscaped(spelling, true));
    spellings.push_back(Escaped(spelling));
    spellings.push_back(ControlsEscaped(spelling));
  }
  std::sort(spellings.begin(), spellings.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() > b.size() : a < b;
  });
  spellings.erase(std::unique(spellings.begin(), spellings.end()), spellings.end());
  return spellings;
}

// Whether every spelling keeps `c` as it is: printable ASCII but `"`, `\`, `/`.
bool IsPlain(char c) { return c >= 0x20 && c <= 0x7E && c != '"' && c != '\\' && c != '/'; }

// The longest run of plain characters of `value`: every spelling holds it,
// so a text without it holds no spelling (one search instead of one a
// spelling, for every log line).
std::string PlainCore(std::string_view value) {
  std::string_view best;
  for (std::size_t at = 0; at < value.size();) {
    std::size_t end = at;
    while (end < value.size() && IsPlain(value[end])) ++end;
    if (end - at > best.size()) best = value.substr(at, end - at);
    at = end + 1;
  }
  return std::string(best);
}

struct Spellings {
  std::size_t length = 0;  // of the value itself
  std::string core;
  std::vector<std::string> all;
};

struct Secrets {
  std::mutex mutex;
  // Per secret setting that holds a value, its spellings.
  std::map<std::string, Spellings, std::less<>> spellings;
};

Secrets& TheSecrets() {
  static auto* secrets = new Secrets;
  return *secrets;
}

}  // namespace

bool IsSecretSetting(std::string_view key) {
  return std::find(kSecretSettings.begin(), kSecretSettings.end(), key) != kSecretSettings.end();
}

std::optional<std::string> SecretsRedacted(std::string_view text) {
  if (text.empty()) return std::nullopt;
  Secrets& secrets = TheSecrets();
  std::lock_guard lock(secrets.mutex);
  // The longest secret first: one that holds a shorter one is replaced
  // whole before the shorter one could cut it.
  std::vector<const Spellings*> order;
  for (const auto& [key, spellings] : secrets.spellings) order.push_back(&spellings);
  std::stable_sort(order.begin(), order.end(),
                   [](const Spellings* a, const Spellings* b) { return a->length > b->length; });
  std::optional<std::string> redacted;
  for (const Spellings* secret : order) {
    const Spellings& spellings = *secret;
    if (text.find(spellings.core) == std::string_view::npos) continue;
    for (const std::string& spelling : spellings.all) {
      std::string_view current = redacted ? std::string_view(*redacted) : text;
      std::size_t at = current.find(spelling);
      if (at == std::string_view::npos) continue;
      if (!redacted) redacted.emplace(text);
      for (; at != std::string::npos; at = redacted->find(spelling, at + kSecretShown.size())) {
        redacted->replace(at, spelling.size(), kSecretShown);
      }
    }
  }
  return redacted;
}

void detail::SecretSettingChanged(std::string_view key, const std::string* value) {
  Secrets& secrets = TheSecrets();
  Spellings spellings;
  if (value && !value->empty()) spellings = {value->size(), PlainCore(*value), SpellingsOf(*value)};
  std::lock_guard lock(secrets.mutex);
  if (spellings.all.empty()) {
    if (auto it = secrets.spellings.find(key); it != secrets.spellings.end()) {
      secrets.spellings.erase(it);
    }
    return;
  }
  secrets.spellings.insert_or_assign(std::string(key), std::move(spellings));
}

}  // namespace plexa
