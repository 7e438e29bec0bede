#include <lumora/platform/clients/attribution_client.h>
#include <lumora/platform/clients/client_slot.h>
#include <lumora/platform/clients/desktop_attribution_client.h>

namespace plexa::clients {
namespace {
using Slot = internal::ClientSlot<AttributionClient, DesktopAttributionClient>;
}  // namespace

void SetAttributionClient(std::shared_ptr<AttributionClient> client) {
  Slot::Get().Set(std::move(client));
}

std::shared_ptr<AttributionClient> CurrentAttributionClient() { return Slot::Get().Current(); }

}  // namespace plexa::clients
