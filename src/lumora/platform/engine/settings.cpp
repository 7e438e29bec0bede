/*
 * Holds a process-wide map of settings behind one mutex, and reports each change of a secret
 * setting to the redaction code so that its spellings match the stored value. GetOr and
 * SetFromEnvironment rely on Get and Set for their locking.
 */
#include <cstdlib>
#include <map>
#include <mutex>

#include <lumora/platform/engine/secrets.h>
#include <lumora/platform/engine/settings.h>

namespace plexa {
namespace {

struct Store {
  std::mutex mutex;
  std::map<std::string, std::string, std::less<>> values;
};

Store& TheStore() {
  // Never deleted, so it stays usable while other static objects are destroyed at exit.
  static auto* store = new Store;
  return *store;
}

}  // namespace

void Settings::Set(std::string_view key, std::string value) {
  auto& store = TheStore();
  std::lock_guard lock(store.mutex);
  // Told under the lock, so that the spellings follow the values in order.
  if (IsSecretSetting(key)) detail::SecretSettingChanged(key, &value);
  // Comes last because the move may empty value, which the call above still reads.
  store.values.insert_or_assign(std::string(key), std::move(value));
}

void Settings::Erase(std::string_view key) {
  auto& store = TheStore();
  std::lock_guard lock(store.mutex);
  if (IsSecretSetting(key)) detail::SecretSettingChanged(key, nullptr);
  if (auto it = store.values.find(key); it != store.values.end()) store.values.erase(it);
}

std::optional<std::string> Settings::Get(std::string_view key) {
  auto& store = TheStore();
  std::lock_guard lock(store.mutex);
  auto it = store.values.find(key);
  if (it == store.values.end()) return std::nullopt;
  return it->second;
}

std::string Settings::GetOr(std::string_view key, std::string_view fallback) {
  // A stored empty string counts as a value and is returned instead of the fallback.
  auto value = Get(key);
  return value ? *value : std::string(fallback);
}

bool Settings::SetFromEnvironment(std::string_view key, const char* variable) {
  const char* value = std::getenv(variable);
  if (!value || !*value) return false;
  Set(key, value);
  return true;
}

}  // namespace plexa
