#include <lumora/platform/clients/redacted.h>

namespace plexa::clients {

std::string Redacted(std::string_view secret) {
  return "<redacted:" + std::to_string(secret.size()) + ">";
}

}  // namespace plexa::clients
