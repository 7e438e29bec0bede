#include "scenes/game_demo.h"

#include <any>
#include <chrono>
#include <memory>
#include <string>

#include "platform/engine/log.h"
#include "platform/gui/gui.h"
#include "sdk_tools/ads_manager.h"
#include "services/global_event_type.h"

namespace gui = plexa::gui;

namespace {

// While a show waits, readiness is checked this often, at most this many times.
constexpr std::chrono::milliseconds kPollInterval{100};
constexpr int kPolls = 100;

}  // namespace

MsgDispatcher::EventHandler GameDemo::Listener() {
  // Equal on every call for this game, so OnDestroy removes what Start added.
  auto self = std::static_pointer_cast<GameDemo>(shared_from_this());
  return MsgDispatcher::EventHandler::Bind(self, &GameDemo::OnRewardShowFinish);
}

void GameDemo::SetStatus(std::string status) {
  status_ = std::move(status);
  plexa::Log::Info("game: ", status_);
}

void GameDemo::Start() {
  auto ads = SdkTools::AdsManager::Instance();
  ads->Init();
  MsgDispatcher::AddEventListener(GlobalEventType::Ads_RewardShowFinish, Listener());
  ads->LoadRewardAds(kSlotId);
  SetStatus("loading a rewarded video");
}

void GameDemo::OnDestroy() {
  MsgDispatcher::RemoveEventListener(GlobalEventType::Ads_RewardShowFinish, Listener());
}

void GameDemo::WatchAd() {
  if (waiting_) return;
  waiting_ = true;
  pollsLeft_ = kPolls;
  TryShow();
}

void GameDemo::TryShow() {
  if (!waiting_) return;
  try {
    CheckAndShow();
  } catch (...) {
    // A failed SDK call (a JavaException, say) ends this attempt, so the
    // next click starts a new one; the frame logs the failure.
    waiting_ = false;
    SetStatus(kFailedStatus);
    throw;
  }
}

void GameDemo::CheckAndShow() {
  auto ads = SdkTools::AdsManager::Instance();
  if (ads->IsRewardReady(kSlotId)) {
    waiting_ = false;
    SetStatus("showing the rewarded video");
    ads->ShowRewardAds(kSlotId);
    return;
  }
  if (pollsLeft_ == kPolls) {
    // Loads only when nothing is ready; a load still under way is joined.
    ads->LoadRewardAds(kSlotId);
    SetStatus("the rewarded video is not ready yet; waiting for it");
  }
  if (--pollsLeft_ <= 0) {
    waiting_ = false;
    SetStatus("no rewarded video became ready; try again later");
    return;
  }
  Invoke(kPollInterval, [weak = weak_from_this()] {
    if (auto self = weak.lock()) std::static_pointer_cast<GameDemo>(self)->TryShow();
  });
}

void GameDemo::OnRewardShowFinish(const MsgDispatcher::Parms& parms) {
  // The manager sends (slot id, reward flag); anything else is not ours.
  if (!parms || parms->size() < 2) return;
  const auto* slotId = std::any_cast<std::string>(&parms->at(0));
  const auto* rewarded = std::any_cast<bool>(&parms->at(1));
  if (slotId == nullptr || rewarded == nullptr || *slotId != kSlotId) return;
  if (*rewarded) {
    coins_ += kCoinsPerReward;
    SetStatus("reward granted: +" + std::to_string(kCoinsPerReward) + " coins, total " +
              std::to_string(coins_));
  } else {
    SetStatus("the video was closed before its end; no reward");
  }
  // Ready for the next round.
  SdkTools::AdsManager::Instance()->LoadRewardAds(kSlotId);
}

void GameDemo::OnGUI() {
  if (!gui::InFrame()) return;
  gui::Style title;
  title.fontSize = 60;
  title.normal.textColor = gui::Color::White();
  title.alignment = gui::TextAnchor::MiddleLeft;
  gui::Label({400, 10, 420, 80}, "Coins: " + std::to_string(coins_), title);

  gui::Style button = gui::Style::DefaultButton();
  button.fontSize = 40;
  button.alignment = gui::TextAnchor::MiddleCenter;
  if (gui::Button({840, 10, 300, 80}, kWatchAdLabel, button)) WatchAd();

  gui::Style status;
  status.normal.textColor = gui::Color::White();
  gui::Label({400, 100, 860, 40}, status_, status);
}
