// lumora-player: the desktop host. For now it runs a short headless demo of
// the engine layer: a scene object receives a message sent from another
// thread, the message dispatcher broadcasts a result, and the log console
// collects every line.
#include <cstdio>
#include <string>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/messages.h"
#include "platform/engine/scene.h"
#include "services/get_or_add_component.h"
#include "services/global_event_type.h"
#include "services/log_component.h"
#include "services/msg_dispatcher.h"

namespace {

class DemoReceiver : public plexa::Component {
 public:
  void OnCallback(const std::string& text) {
    plexa::Log::Info("demo receiver got: ", text);
    MsgDispatcher::SendMessage(GlobalEventType::Ads_RewardShowFinish,
                               MsgDispatcher::Args(std::string("60300"), true));
  }
  bool ReceiveMessage(std::string_view method, const std::string& text) override {
    return plexa::DispatchMessage(*this, kMessages, method, text);
  }

 private:
  static constexpr plexa::MessageMethod<DemoReceiver> kMessages[] = {
      {"OnCallback", &DemoReceiver::OnCallback}};
};

}  // namespace

int main() {
  plexa::Engine::BindMainThread();
  auto camera = plexa::CreateObject("Main Camera");
  auto console = GetOrAddComponent<LogComponent>(camera);
  camera->AddComponent<DemoReceiver>();
  MsgDispatcher::AddEventListener(
      GlobalEventType::Ads_RewardShowFinish,
      MsgDispatcher::EventHandler::Of([](const MsgDispatcher::Parms& p) {
        plexa::Log::Info("reward granted for slot ", std::any_cast<std::string>(p->at(0)));
      }));
  std::thread([] {
    plexa::SendMessage("Main Camera", "OnCallback", R"({"functionName":"onFinish"})");
  }).join();
  plexa::Engine::Frame();
  std::printf("log console holds %zu entries\n", console->Logs().size());
  return 0;
}
