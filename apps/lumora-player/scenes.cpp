/*
 * Turns a scene name into one engine object that carries the scene's components. Each case creates
 * its object, attaches the components in the order written and returns, handing no reference back
 * to the caller. A value outside the enum matches no case and builds nothing, without an error.
 */
#include "scenes.h"

#include <lumora/analytics/talking_data_behaviour.h>
#include <lumora/android/banner_ad.h>
#include <lumora/android/interstitial_ad.h>
#include <lumora/android/reward_ad.h>
#include <lumora/ios/lm_banner_ads_client_ios.h>
#include <lumora/ios/lm_interstitial_ads_client_ios.h>
#include <lumora/ios/lm_reward_ads_client_ios.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/scenes/ads_main.h>
#include <lumora/scenes/game_demo.h>
#include <lumora/scenes/null_test.h>
#include <lumora/services/log_component.h>

namespace lumora::player {

void BuildScene(SceneName scene, bool ios) {
  switch (scene) {
    case SceneName::AdsTest: {
      // The panel names "Main Camera" as the SDK's callback object, so the
      // clients that receive the payloads sit there.
      auto camera = plexa::CreateObject(AdsMain::kCallbackObjectName);
      camera->AddComponent<RewardAd>();
      camera->AddComponent<InterstitialAd>();
      camera->AddComponent<BannerAd>();
      // The iOS clients join the three ad components above on the same object rather than replace
      // them: with `ios` set the camera ends up with seven components, otherwise with four.
      if (ios) {
        camera->AddComponent<LMRewardAdsClient_iOS>();
        camera->AddComponent<LMInterstitialAdsClient_iOS>();
        camera->AddComponent<LMBannerAdsClient_iOS>();
      }
      camera->AddComponent<AdsMain>();
      return;
    }
    case SceneName::ConfigCheck: {
      auto check = plexa::CreateObject("Config Check");
      check->AddComponent<NullTest>();
      check->AddComponent<LogComponent>();
      return;
    }
    case SceneName::GameDemo: {
      auto game = plexa::CreateObject("Game");
      game->AddComponent<TalkingDataBehaviour>();
      game->AddComponent<GameDemo>();
      game->AddComponent<LogComponent>();
      return;
    }
  }
}

}  // namespace lumora::player
