#include <any>
#include <memory>
#include <string>

#include <lumora/platform/engine/log.h>
#include <lumora/platform/gui/gui.h>
#include <lumora/scenes/game_demo.h>
#include <lumora/sdk_tools/ads_manager.h>
#include <lumora/services/global_event_type.h>

namespace gui = plexa::gui;

void GameDemo::Listen(bool on) {
  // A game destroyed before its start registered nothing (and must not
  // create the manager now).
  if (listening_ == on) return;
  listening_ = on;
  // Bound handlers compare equal on every call for this game, so OnDestroy
  // removes exactly what Start added.
  auto self = std::static_pointer_cast<GameDemo>(shared_from_this());
  auto ads = SdkTools::AdsManager::Instance();
  const auto finish = MsgDispatcher::EventHandler::Bind(self, &GameDemo::OnRewardShowFinish);
  const auto loaded =
      decltype(ads->onRewardLoaded)::HandlerType::Bind(self, &GameDemo::OnRewardLoaded);
  const auto loadFailed =
      decltype(ads->onRewardLoadFailed)::HandlerType::Bind(self, &GameDemo::OnRewardLoadFailed);
  const auto showFailed =
      decltype(ads->onRewardShowFailed)::HandlerType::Bind(self, &GameDemo::OnRewardShowFailed);
  if (on) {
    MsgDispatcher::AddEventListener(GlobalEventType::Ads_RewardShowFinish, finish);
    ads->onRewardLoaded += loaded;
    ads->onRewardLoadFailed += loadFailed;
    ads->onRewardShowFailed += showFailed;
  } else {
    MsgDispatcher::RemoveEventListener(GlobalEventType::Ads_RewardShowFinish, finish);
    ads->onRewardLoaded -= loaded;
    ads->onRewardLoadFailed -= loadFailed;
    ads->onRewardShowFailed -= showFailed;
  }
}

void GameDemo::SetStatus(std::string status) {
  status_ = std::move(status);
  plexa::Log::Info("game: ", status_);
}

void GameDemo::Start() {
  // Listening first: whatever SDK call below fails, the game hears the
  // manager's events, and the next click mends what the start left undone.
  Listen(true);
  SdkTools::AdsManager::Instance()->Init();
  Load();
  SetStatus("loading a rewarded video");
}

void GameDemo::Load() {
  SdkTools::AdsManager::Instance()->LoadRewardAds(kSlotId);
  // Only a request that did not throw is awaited.
  loading_ = true;
}

void GameDemo::OnDestroy() { Listen(false); }

void GameDemo::WatchAd() {
  try {
    auto ads = SdkTools::AdsManager::Instance();
    // A start whose initialisation failed is initialised again (a no-op once done).
    ads->Init();
    if (ads->IsRewardReady(kSlotId)) {
      Show();
    } else if (!loading_) {
      // Nothing loaded or loading: the start's request failed, or the last
      // series ended without a video. The click starts a new load.
      Load();
      waiting_ = true;
      SetStatus("loading a rewarded video");
    } else if (!waiting_) {
      waiting_ = true;
      SetStatus("the rewarded video is not ready yet; waiting for it");
    }
  } catch (...) {
    // A failed SDK call (a JavaException, say) ends this attempt and says
    // so; the next click starts a new one. The frame logs the failure.
    waiting_ = false;
    SetStatus(kFailedStatus);
    throw;
  }
}

void GameDemo::Show() {
  waiting_ = false;
  SetStatus("showing the rewarded video");
  SdkTools::AdsManager::Instance()->ShowRewardAds(kSlotId);
}

void GameDemo::OnRewardLoaded(const std::string& slotId) {
  if (slotId != kSlotId) return;
  loading_ = false;
  if (waiting_) {
    Show();
  } else {
    SetStatus("a rewarded video is ready");
  }
}

void GameDemo::OnRewardLoadFailed(const std::string& slotId, const std::string& error,
                                  bool willRetry) {
  if (slotId != kSlotId) return;
  if (willRetry) {
    SetStatus("the rewarded video failed to load (" + error + "); the ads manager tries again");
    return;
  }
  loading_ = false;
  waiting_ = false;
  SetStatus("no rewarded video is available (" + error + "); try again later");
}

void GameDemo::OnRewardShowFailed(const std::string& slotId, const std::string& error) {
  if (slotId != kSlotId) return;
  SetStatus("the rewarded video could not be shown (" + error + ")");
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
  // The next round's video: the manager loads it itself when it preloads.
  if (SdkTools::AdsManager::Instance()->Policy().rewardedPreload) {
    loading_ = true;
  } else {
    Load();
  }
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
