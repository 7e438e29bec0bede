#include <lumora/platform/clients/client_slot.h>
#include <lumora/platform/clients/desktop_session_analytics_client.h>
#include <lumora/platform/clients/session_analytics_client.h>

namespace plexa::clients {
namespace {
using Slot = internal::ClientSlot<SessionAnalyticsClient, DesktopSessionAnalyticsClient>;
}  // namespace

void SetSessionAnalyticsClient(std::shared_ptr<SessionAnalyticsClient> client) {
  Slot::Get().Set(std::move(client));
}

std::shared_ptr<SessionAnalyticsClient> CurrentSessionAnalyticsClient() {
  return Slot::Get().Current();
}

}  // namespace plexa::clients
