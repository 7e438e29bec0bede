#pragma once

// The ads test scene over the real VM and the stand-in SDK, in a headless
// GUI host: "Main Camera" with the three Android clients and the panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <lumora/android/banner_ad.h>
#include <lumora/android/interstitial_ad.h>
#include <lumora/android/reward_ad.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/engine/settings.h>
#include <lumora/scenes/ads_main.h>
#include <lumora/sdk_tools/ads_manager.h>

#include "gui_driver.h"
#include "java/standins.h"

namespace lumora::testing {

using Lines = std::vector<std::string>;

// The test's own made-up publisher key.
inline const std::string kPanelKey = "4c1e0a9b8d7f6e5d4c3b2a1908f7e6d5";

class PanelTest : public StandinTest {
 protected:
  void SetUp() override {
    StandinTest::SetUp();
    InstallActivity();
    plexa::Settings::Set(SdkTools::AdsManager::kPubKeySetting, kPanelKey);
  }

  void TearDown() override {
    for (const std::string& line : log.Lines()) {
      EXPECT_EQ(line.find(kPanelKey), std::string::npos) << "the key reached the log: " << line;
    }
    StandinTest::TearDown();
  }

  // Builds the scene and runs its first frame (the panel's Start).
  void OpenScene() {
    camera = plexa::CreateObject("Main Camera");
    camera->AddComponent<RewardAd>();
    camera->AddComponent<InterstitialAd>();
    camera->AddComponent<BannerAd>();
    panel = camera->AddComponent<AdsMain>();
    gui.Frame();
  }

  // Lets the SDK thread send what it scheduled, and the engine deliver it.
  void Settle() {
    ASSERT_TRUE(Network().CallStatic<bool>("awaitIdle", 5000));
    gui.Frame();
  }

  // The log lines from the first one equal to `first` on.
  Lines From(const std::string& first) const {
    const Lines all = log.Lines();
    const auto at = std::find(all.begin(), all.end(), first);
    if (at == all.end()) return {"<missing: " + first + ">"};
    return Lines(at, all.end());
  }

  std::size_t Count(const std::string& line) const {
    const Lines all = log.Lines();
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), line));
  }

  // The panel's own lines ("qiv ..."), in order.
  Lines PanelLines() const {
    Lines lines;
    for (const std::string& line : log.Lines()) {
      if (line.starts_with(AdsMain::ttt)) lines.push_back(line);
    }
    return lines;
  }

  GuiDriver gui;
  std::shared_ptr<plexa::SceneObject> camera;
  std::shared_ptr<AdsMain> panel;
};

}  // namespace lumora::testing
