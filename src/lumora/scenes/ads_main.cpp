/*
 * Draws a panel of buttons in each GUI pass and turns a click into a direct call on the public ad
 * API, while results come back later through handlers that write to the engine log. The slot id
 * held by the panel links the two halves: the ad buttons read it at the moment of the click, so
 * changing it redirects the next request. Event handlers are attached by the InitQuenda click, so
 * load and show results go unlogged by the panel until then. Readiness is the exception, answered
 * and logged within the click itself.
 */
#include <memory>
#include <optional>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/ads_api/lm_banner_ads.h>
#include <lumora/ads_api/lm_interstitial_ads.h>
#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/analytics/analytics_sdk.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/settings.h>
#include <lumora/platform/gui/gui.h>
#include <lumora/scenes/ads_main.h>
#include <lumora/sdk_tools/ads_manager.h>
#include <lumora/services/get_or_add_component.h>
#include <lumora/services/log_component.h>

namespace gui = plexa::gui;

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// One button of the panel: where it is, what it says, the message a click
// writes to the engine log first (none for the banner buttons), and its handler.
struct PanelButton {
  const char* label;
  // Left, top, width and height: {0, 10, 400, 120} ends at 130, so the next button at 160 leaves a
  // gap of 30.
  gui::Rect rect;
  const char* clickMessage;
  // A member pointer, so one static table serves every panel instance; the draw loop applies it to
  // the current one.
  void (AdsMain::*handler)();
};

}  // namespace

// Puts the prefix before the pieces, which carry their own spaces: slot "77" gives "qiv reward ad
// 77 isReady: True". The template is defined here, ahead of its uses, so only this source file can
// instantiate it.
template <class... Pieces>
void AdsMain::Log(const Pieces&... pieces) {
  plexa::Log::Info(ttt, pieces...);
}

// Until the first call the id is empty, and the ad buttons pass that empty text on as it is.
void AdsMain::OnValueChanged(const std::string& val) { slotId = val; }

void AdsMain::Start() {
  // Without an owning object there is nothing to attach the console to, so the step is skipped.
  if (auto object = gameObject()) GetOrAddComponent<LogComponent>(object);
}

void AdsMain::OnGUI() {
  if (!gui::InFrame()) return;

  static constexpr PanelButton kLeftButtons[] = {
      {"InitQuenda", {0, 10, 400, 120}, "InitQuenda!", &AdsMain::OnInitQuendaClick},
      {"LoadReward", {0, 160, 400, 120}, "LoadReward !", &AdsMain::OnLoadRewardClick},
      {"RewardIsReady", {0, 310, 400, 120}, "RewardIsReady!", &AdsMain::OnRewardIsReadyClick},
      {"RewardShow", {0, 460, 400, 120}, "RewardShowClick!", &AdsMain::OnRewardShowClick},
  };
  // Kept apart from the left table because the text area is drawn between the two. That area takes
  // the place above LoadInter: it spans 10 to 130 and the button starts at 160.
  static constexpr PanelButton kRightAndBannerButtons[] = {
      {"LoadInter", {550, 160, 400, 120}, "LoadInter!", &AdsMain::OnLoadInterClick},
      {"InterIsReady", {550, 310, 400, 120}, "InterIsReady", &AdsMain::OnInterIsReadyClick},
      {"InterShow", {550, 460, 400, 120}, "InterShow", &AdsMain::OnInterShowClick},
      {"ShowBanner", {0, 600, 400, 100}, nullptr, &AdsMain::OnShowBanner},
      {"CloseBanner", {0, 720, 400, 100}, nullptr, &AdsMain::OnCloseBanner},
  };

  // The tint applies to every background drawn after it, the console's too.
  gui::SetBackgroundTint(gui::Color::Red());

  // Both styles are made anew in every pass.
  gui::Style buttonStyle;
  buttonStyle.alignment = gui::TextAnchor::MiddleCenter;
  buttonStyle.fontSize = 60;
  buttonStyle.normal.textColor = gui::Color::White();
  buttonStyle.normal.background = gui::Texture::White();

  const auto drawButtons = [&](const auto& buttons) {
    for (const PanelButton& button : buttons) {
      // A handler runs at once, in the middle of drawing, so what it changes is already seen by
      // the controls drawn later in the same pass.
      if (!gui::Button(button.rect, button.label, buttonStyle)) continue;
      // Written before the handler runs, so the click stays in the log even if the SDK call
      // throws.
      if (button.clickMessage != nullptr) plexa::Log::Info(button.clickMessage);
      (this->*button.handler)();
    }
  };
  drawButtons(kLeftButtons);

  gui::Style textStyle;
  textStyle.normal.background = std::nullopt;
  textStyle.normal.textColor = gui::Color::Black();
  textStyle.fontSize = 60;
  // Set last, so the area has the white background (tinted red like the buttons).
  textStyle.normal.background = gui::Texture::White();
  gui::TextArea({550, 10, 400, 120}, slotId, textStyle);

  drawButtons(kRightAndBannerButtons);
}

// Initialises first and attaches handlers afterwards; if initialisation throws, none are added by
// that click.
void AdsMain::OnInitQuendaClick() {
  Reporter::SendRealActiveEvent();
  plexa::Log::Info("调用init Android");
  plexa::Log::Info("调用init Quenda");
  const std::optional<std::string> pubKey =
      plexa::Settings::Get(SdkTools::AdsManager::kPubKeySetting);
  // A missing setting and an empty one are treated alike: both warn, and initialisation still goes
  // ahead with an empty key.
  if (!pubKey || pubKey->empty()) plexa::Log::Warning(kMissingPubKeyLog);
  LMAds::InitializeSDK(kCallbackObjectName, kAppId, pubKey.value_or(std::string()));

  // Added on every click: after n clicks each event is logged n times. The
  // handlers share ownership of the panel, so an event never reaches a freed one.
  auto self = std::static_pointer_cast<AdsMain>(shared_from_this());
  // Binding needs a panel that is already owned by a shared pointer, since the owner is taken from
  // shared_from_this. Rewarded and interstitial events are covered here; banner events get no
  // handler.
  LMRewardsAds::onLoadSuccessHandler.Add(
      LMRewardsAds::LMRewardAdsLoadSuccess::Bind(self, &AdsMain::rewardAdOnLoadSuccess));
  LMRewardsAds::onLoadErrorHandler.Add(
      LMRewardsAds::LMRewardAdsLoadError::Bind(self, &AdsMain::rewardAdOnLoadError));
  LMRewardsAds::onShowHandler.Add(
      LMRewardsAds::LMRewardAdsDidShow::Bind(self, &AdsMain::rewardAdOnShowStart));
  // The close event carries the reward flag, so this handler is where a finished view is told from
  // one that earned nothing.
  LMRewardsAds::onCloseHandler.Add(
      LMRewardsAds::LMRewardAdsDidClose::Bind(self, &AdsMain::rewardAdOnShowFinish));
  LMRewardsAds::onShowErrorHandler.Add(
      LMRewardsAds::LMRewardAdsFailedToShow::Bind(self, &AdsMain::rewardAdOnShowError));
  LMInterstitialAds::onLoadSuccessHandler.Add(
      LMInterstitialAds::LMInterAdsLoadSuccess::Bind(self, &AdsMain::interAdOnLoadSuccess));
  LMInterstitialAds::onLoadErrorHandler.Add(
      LMInterstitialAds::LMInterAdsLoadError::Bind(self, &AdsMain::interAdOnLoadError));
  LMInterstitialAds::onCloseHandler.Add(
      LMInterstitialAds::LMInterAdsDidClose::Bind(self, &AdsMain::interAdOnClose));
  LMInterstitialAds::onClickedHandler.Add(
      LMInterstitialAds::LMInterAdsDidClicked::Bind(self, &AdsMain::interAdOnClicked));
}

void AdsMain::OnLoadRewardClick() { LMRewardsAds::LoadRewardAd(kCallbackObjectName, slotId); }

// Only asks and logs; it starts no load when the answer is false.
void AdsMain::OnRewardIsReadyClick() {
  const bool ready = LMRewardsAds::IsAdReady(kCallbackObjectName, slotId);
  Log("reward ad ", slotId, " isReady: ", TrueFalse(ready));
}

void AdsMain::OnRewardShowClick() { LMRewardsAds::PlayRewardAd(kCallbackObjectName, slotId); }

void AdsMain::OnLoadInterClick() { LMInterstitialAds::LoadAd(kCallbackObjectName, slotId); }

void AdsMain::OnInterIsReadyClick() {
  const bool ready = LMInterstitialAds::IsAdReady(kCallbackObjectName, slotId);
  Log("interstitial ad ", slotId, " isReady: ", TrueFalse(ready));
}

void AdsMain::OnInterShowClick() { LMInterstitialAds::ShowAd(kCallbackObjectName, slotId); }

// The banner API does not read the object name; the panel passes none.
void AdsMain::OnShowBanner() { LMBannerAds::ShowAd(std::string(), slotId, kBannerPosition); }

// Names the slot id held now, not the one last shown: after showing "A" and changing the id to
// "B", this asks for "B" to be destroyed.
void AdsMain::OnCloseBanner() { LMBannerAds::DestroyAd(std::string(), slotId); }

// The parameter hides the member of the same name, here and in the handlers below, so the log
// names the slot the event belongs to even if the panel's id has changed since the request.
void AdsMain::rewardAdOnLoadSuccess(const std::string& slotId) {
  Log("reward ad on load success , slotid: ", slotId);
}

void AdsMain::rewardAdOnLoadError(const std::string& slotId, const std::string& error) {
  Log("reward ad on load error, slotid: ", slotId, " ,error: ", error);
}

void AdsMain::rewardAdOnShowStart(const std::string& slotId) {
  Log("reward ad on show start , slotid: ", slotId);
}

void AdsMain::rewardAdOnShowFinish(const std::string& slotId, bool isReward) {
  Log("reward ad on show finish , slotid: ", slotId, " ,isReward: ", TrueFalse(isReward));
}

void AdsMain::rewardAdOnShowError(const std::string& slotId, const std::string& error) {
  Log("reward ad on show error, slotid: ", slotId, " ,error: ", error);
}

void AdsMain::interAdOnLoadSuccess(const std::string& slotId) {
  Log("interstitial ad on laod success, slotId:", slotId);
}

void AdsMain::interAdOnLoadError(const std::string& slotId, const std::string& error) {
  Log("interstitial ad on laod error, slotId:", slotId, " ,error: ", error);
}

void AdsMain::interAdOnClose(const std::string& slotId) {
  Log("interstitial ad on close, slotId:", slotId);
}

void AdsMain::interAdOnClicked(const std::string& slotId) {
  Log("interstitial ad on clicked, slotId:", slotId);
}
