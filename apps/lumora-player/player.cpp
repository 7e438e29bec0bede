#include "player.h"

#include <jni.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/analytics/app_flyer_behaviour.h>
#include <lumora/analytics/talking_data_behaviour.h>
#include <lumora/android/banner_ad.h>
#include <lumora/android/interstitial_ad.h>
#include <lumora/android/reward_ad.h>
#include <lumora/inspector/ad_inspector.h>
#include <lumora/inspector/overlay.h>
#include <lumora/inspector/report.h>
#include <lumora/inspector/text_table.h>
#include <lumora/ios/lm_banner_ads_client_ios.h>
#include <lumora/ios/lm_interstitial_ads_client_ios.h>
#include <lumora/ios/lm_reward_ads_client_ios.h>
#include <lumora/ios/standin/ios_sdk_standin.h>
#include <lumora/platform/engine/application.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/resources.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/engine/settings.h>
#include <lumora/platform/gui/headless_host.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/method.h>
#include <lumora/platform/java/object.h>
#include <lumora/platform/java/vm.h>
#include <lumora/scenes/ads_main.h>
#include <lumora/scenes/game_demo.h>
#include <lumora/scenes/null_test.h>
#include <lumora/sdk_tools/ads_manager.h>
#include <lumora/services/log_component.h>

#include "session.h"
#if LUMORA_PLAYER_HAVE_WINDOW
#include <SDL.h>

#include <lumora/platform/gui/window_host.h>
#endif

namespace lumora::player {
namespace {

using namespace std::chrono_literals;
namespace gui = plexa::gui;

constexpr const char* kNetworkControl = "plexa.standins.NetworkControl";
constexpr const char* kHostActivity = "plexa.standins.HostActivity";

// The player's own notes go to standard error; standard output carries the
// engine log alone, so that a run can be compared line by line.

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self.parent_path();
}

// What the VM prints goes to standard error too.
jint JNICALL VmOutputToStderr(FILE* /*stream*/, const char* format, va_list args) {
  return std::vfprintf(stderr, format, args);
}

std::vector<std::string> SplitWords(const char* text) {
  std::vector<std::string> words;
  if (text == nullptr) return words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(std::move(word));
  return words;
}

void StartJava(const Installation& installation) {
  for (const auto& jar : {installation.engineJar, installation.standinsJar}) {
    if (!std::filesystem::exists(jar)) {
      throw std::runtime_error("the jar " + jar.string() +
                               " is missing (build the lumora-player target)");
    }
  }
  plexa::java::VmHooks hooks;
  hooks.vfprintf = &VmOutputToStderr;
  // A session of any length keeps a flat footprint: HotSpot's defaults size
  // the heap for a server (hundreds of MB before the first collection, every
  // new page resident), so a small young generation is reused instead; the C
  // heap's freed pages are given back every few seconds; and the stand-ins
  // keep no record of calls, which only the tests read. LUMORA_JVM_OPTIONS
  // come after these and so override them.
  std::vector<std::string> vmOptions = {"-XX:+UseSerialGC", "-Xmn4m",
                                        "-XX:TrimNativeHeapInterval=5000",
                                        "-Dplexa.standins.record=false"};
  for (std::string& word : SplitWords(std::getenv("LUMORA_JVM_OPTIONS"))) {
    vmOptions.push_back(std::move(word));
  }
  plexa::java::Vm::Create(installation.engineJar.string() + ":" + installation.standinsJar.string(),
                          vmOptions, hooks);
  // The game's activity, as a device has it: the SDK start-up and the
  // analytics start read it from the host player class.
  plexa::java::Class::ForName(kHostActivity).CallStatic<void>("install");
}

// The shape of a publisher key: 32 lower-case hex digits.
bool IsPubKeyShaped(const std::string& key) {
  return key.size() == 32 && std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// A key of another shape is most likely a typing slip that the SDK refuses
// later without a word; it is used as given, and never shown.
void WarnUnlessPubKeyShaped(const std::string& key, const std::string& source) {
  if (!IsPubKeyShaped(key)) {
    Note("warning: the publisher key from " + source +
         " is not 32 lower-case hex digits; it is used as given");
  }
}

void SupplySettings(const Options& options) {
  if (options.pubKey) {
    plexa::Settings::Set(SdkTools::AdsManager::kPubKeySetting, *options.pubKey);
    Note("publisher key: from --pub-key");
    WarnUnlessPubKeyShaped(*options.pubKey, "--pub-key");
  } else if (plexa::Settings::SetFromEnvironment(SdkTools::AdsManager::kPubKeySetting,
                                                 kPubKeyVariable)) {
    Note(std::string("publisher key: from ") + kPubKeyVariable);
    WarnUnlessPubKeyShaped(plexa::Settings::GetOr(SdkTools::AdsManager::kPubKeySetting, ""),
                           kPubKeyVariable);
  } else {
    plexa::Settings::Set(SdkTools::AdsManager::kPubKeySetting, kPlaceholderPubKey);
    Note("publisher key: the placeholder test key (accepted by the stand-in network only)");
  }
  plexa::Settings::SetFromEnvironment(AppsFlyerBehaviour::appFlyerKeySetting,
                                      kAppsFlyerDevKeyVariable);
  plexa::Settings::SetFromEnvironment(AppsFlyerBehaviour::appIdSetting, kAppsFlyerAppIdVariable);
  plexa::Settings::SetFromEnvironment(TalkingDataBehaviour::appKeySetting,
                                      kTalkingDataAppKeyVariable);
  for (const auto& [key, value] : options.settings) {
    plexa::Settings::Set(key, value);
    Note("setting " + key + "=" + value + ": from --set");
  }
  plexa::Application::SetProductName("Lumora Player");
}

int Percent(double rate) { return static_cast<int>(std::lround(rate * 100.0)); }

void ConfigureNetwork(const NetworkOptions& network, bool ios) {
  if (ios) {
    using IOSSdk::Standin::Network;
    if (network.latencyMs) Network::SetLatency(std::chrono::milliseconds(*network.latencyMs));
    if (network.fillRate) Network::SetFillRate(*network.fillRate);
    if (network.rewardRate) Network::SetRewardRate(*network.rewardRate);
    if (network.loadError) Network::SetLoadError(*network.loadError);
    return;
  }
  const auto control = plexa::java::Class::ForName(kNetworkControl);
  if (network.latencyMs) control.CallStatic<void>("latencyMs", std::int32_t{*network.latencyMs});
  if (network.fillRate) control.CallStatic<void>("fillPercent", Percent(*network.fillRate));
  if (network.rewardRate) control.CallStatic<void>("rewardPercent", Percent(*network.rewardRate));
  if (network.loadError) control.CallStatic<void>("loadError", *network.loadError);
  for (const ScriptedThrow& scripted : network.throws) {
    try {
      control.CallStatic<void>("failCallsOf", scripted.method, std::int32_t{scripted.calls},
                               scripted.exception);
    } catch (const plexa::java::JavaException& refused) {
      // An unknown method or exception class: the command line's fault.
      if (refused.ClassName() != "java.lang.IllegalArgumentException") throw;
      throw UsageError("--network throw: " + refused.Message());
    }
  }
}

void BuildScene(SceneName scene, bool ios) {
  switch (scene) {
    case SceneName::AdsTest: {
      // The panel names "Main Camera" as the SDK's callback object, so the
      // clients that receive the payloads sit there.
      auto camera = plexa::CreateObject(AdsMain::kCallbackObjectName);
      camera->AddComponent<RewardAd>();
      camera->AddComponent<InterstitialAd>();
      camera->AddComponent<BannerAd>();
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

std::string Describe(const Action& action) {
  switch (action.kind) {
    case ActionKind::Click:
      return "click " + action.text;
    case ActionKind::Type:
      return "type " + action.text;
    case ActionKind::Wait:
      return "wait " + std::to_string(action.number);
    case ActionKind::Frames:
      return "frames " + std::to_string(action.number);
    case ActionKind::Screenshot:
      return "screenshot " + action.text;
    case ActionKind::Inspect:
      return "inspect";
    case ActionKind::Quit:
      return "quit";
  }
  return "?";
}

// Now plus `duration`; a duration too long for the clock saturates to its end
// (a wait that lasts until the run is closed) instead of overflowing.
std::chrono::steady_clock::time_point DeadlineAfter(std::chrono::milliseconds duration) {
  using Clock = std::chrono::steady_clock;
  const auto now = Clock::now();
  const auto room =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::time_point::max() - now);
  return duration >= room ? Clock::time_point::max() : now + duration;
}

// Runs the frames of a host and plays actions on it as a user's input.
class Driver {
 public:
  Driver(gui::Host& host, bool window) : host_(host), window_(window) {}

  // One engine frame. What a GUI handler throws (a failed Java call, say)
  // is written to the engine log, and the next frame goes on, as the frame
  // step does for a delivered message.
  void Frame() {
    try {
      host_.RunEngineFrame();
    } catch (const std::exception& failure) {
      plexa::Log::Exception(failure.what());
    }
    if (window_) std::this_thread::sleep_for(16ms);
  }

  bool Closed() const {
#if LUMORA_PLAYER_HAVE_WINDOW
    if (window_ && static_cast<const gui::WindowHost&>(host_).QuitRequested()) return true;
#endif
    return plexa::Application::IsQuitting();
  }

  // Frames until the queued input is used up, then one more, so that the
  // next action sees what the last one drew.
  void FinishInput() {
    while (host_.InputPending() && !Closed()) Frame();
    Frame();
  }

  void RunFor(std::chrono::milliseconds duration) {
    const auto end = DeadlineAfter(duration);
    while (std::chrono::steady_clock::now() < end && !Closed()) {
      Frame();
      if (!window_) std::this_thread::sleep_for(2ms);
    }
  }

  void RunUntilClosed() {
    while (!Closed()) Frame();
  }

  void Play(const Action& action) {
    Note("> " + Describe(action));
    switch (action.kind) {
      case ActionKind::Click:
        try {
          host_.Click(action.text);
        } catch (const std::runtime_error& failure) {
          throw ActionError(std::string("click ") + action.text + ": " + failure.what());
        }
        FinishInput();
        return;
      case ActionKind::Type: {
        const gui::ControlRecord* field = host_.LastFrame().Nth(gui::ControlKind::TextArea);
        if (field == nullptr) field = host_.LastFrame().Nth(gui::ControlKind::TextField);
        if (field == nullptr) throw ActionError("type: there is no text field on the screen");
        try {
          host_.Click(*field);
        } catch (const std::runtime_error& failure) {
          throw ActionError(std::string("type: ") + failure.what());
        }
        // Select what the field holds and replace it, as a user would.
        host_.InjectKey(gui::Key::A, gui::Modifiers{.ctrl = true});
        host_.InjectKey(gui::Key::Delete);
        if (!action.text.empty()) host_.InjectText(action.text);
        FinishInput();
        return;
      }
      case ActionKind::Wait:
        RunFor(std::chrono::milliseconds(action.number));
        return;
      case ActionKind::Frames:
        for (long long i = 0; i < action.number && !Closed(); ++i) Frame();
        return;
      case ActionKind::Screenshot:
#if LUMORA_PLAYER_HAVE_WINDOW
        if (window_) {
          static_cast<gui::WindowHost&>(host_).SaveScreenshot(action.text);
          return;
        }
#endif
        throw ActionError("screenshot " + action.text +
                          ": screenshots need the window host, and this run is headless");
      case ActionKind::Inspect:
        // Between the log lines, where the session stands now.
        std::fputs(
            lumora::inspector::SlotTable(lumora::inspector::AdInspector::Instance().Current())
                .c_str(),
            stdout);
        std::fflush(stdout);
        return;
      case ActionKind::Quit:
        plexa::Application::Quit();
        return;
    }
  }

 private:
  gui::Host& host_;
  bool window_;
};

#if LUMORA_PLAYER_HAVE_WINDOW
// The video driver SDL chooses here ("x11", "wayland", "offscreen", ...),
// asked without opening a window; empty when SDL cannot start its video.
std::string VideoDriver() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string name = driver != nullptr ? driver : "";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return name;
}
#endif

std::unique_ptr<gui::Host> OpenHost(const Options& options, bool& window) {
  gui::HostOptions size;
  size.width = options.width;
  size.height = options.height;
  window = false;
#if LUMORA_PLAYER_HAVE_WINDOW
  if (!options.headless) {
    if (!gui::WindowHost::DisplayAvailable()) {
      Note("no display (DISPLAY and WAYLAND_DISPLAY are unset): running headless");
    } else {
      gui::WindowOptions windowOptions;
      static_cast<gui::HostOptions&>(windowOptions) = size;
      windowOptions.title = "Lumora player: " + std::string(ToString(options.scene));
      // With a display variable that leads nowhere SDL falls back to a driver
      // without a screen: its window no one would see, nor close.
      if (const std::string driver = VideoDriver(); driver == "offscreen" || driver == "dummy") {
        Note("no display (SDL has only its \"" + driver + "\" video driver): running headless");
        return std::make_unique<gui::HeadlessHost>(size);
      }
      try {
        auto host = std::make_unique<gui::WindowHost>(windowOptions);
        window = true;
        return host;
      } catch (const std::exception& failure) {
        Note(std::string("cannot open a window (") + failure.what() + "): running headless");
      }
    }
  }
#else
  if (!options.headless) Note("built without the window host: running headless");
#endif
  return std::make_unique<gui::HeadlessHost>(size);
}

// Stops the stand-ins' pending work, so that nothing calls into the engine
// while the process ends.
void QuietStandins(bool ios) {
  if (ios) IOSSdk::Standin::Network::Reset();
  plexa::java::Class::ForName(kNetworkControl).CallStatic<void>("reset");
}

}  // namespace

void Note(const std::string& text) { std::fprintf(stderr, "lumora-player: %s\n", text.c_str()); }

Installation FindInstallation() {
  Installation built{LUMORA_ENGINE_JAR, LUMORA_STANDINS_JAR, LUMORA_PLAYER_RESOURCES};
  const std::filesystem::path here = ExecutableFolder();
  if (here.empty()) return built;
  Installation beside{here / built.engineJar.filename(), here / built.standinsJar.filename(),
                      here / "resources"};
  if (std::filesystem::exists(beside.engineJar) && std::filesystem::exists(beside.standinsJar)) {
    built.engineJar = beside.engineJar;
    built.standinsJar = beside.standinsJar;
  }
  if (std::filesystem::is_directory(beside.resources)) built.resources = beside.resources;
  return built;
}

int Run(const Options& options) {
  plexa::Engine::BindMainThread();
  const Installation installation = FindInstallation();
  Session session(options);
  const bool ios = session.ReplayOnIos().value_or(options.ios);
  // The road is fixed by the plugin's first call: choose it before anything.
  if (ios) {
    lumora::SelectAdPlatform(lumora::AdPlatform::iOS);
    IOSSdk::Standin::Install();
  }
  StartJava(installation);
  SupplySettings(options);
  ConfigureNetwork(options.network, ios);
  plexa::Resources::SetFolder(options.resources.value_or(installation.resources));

  bool window = false;
  std::unique_ptr<gui::Host> host = OpenHost(options, window);
  session.Begin();
  BuildScene(options.scene, ios);
  Driver driver(*host, window);

  // Without a script a window waits for the user's clicks; a headless run plays the walk-through.
  const std::vector<Action> actions = options.actions ? *options.actions
                                      : window        ? std::vector<Action>()
                                                      : WalkThrough(options.scene);
  // The ad inspector records from the first frame when it is asked for, and
  // always in a window, where F1 shows it.
  const bool inspect = std::any_of(actions.begin(), actions.end(), [](const Action& action) {
    return action.kind == ActionKind::Inspect;
  });
  if (options.inspector || window) lumora::inspector::ShowOverlay(options.inspector);
  if (inspect || options.inspectJson) lumora::inspector::AdInspector::Instance().Enable();
  // The first frame starts the scene and draws it, so the first click finds its control.
  driver.Frame();
  int status = 0;
  try {
    for (const Action& action : actions) {
      if (driver.Closed()) break;
      driver.Play(action);
    }
    // A window stays open for the user after its script; a headless run ends with it.
    if (window) driver.RunUntilClosed();
  } catch (const ActionError& failure) {
    Note(std::string("error: ") + failure.what());
    status = 1;
  }
  if (!plexa::Application::IsQuitting()) plexa::Application::Quit();
  if (options.inspectJson) {
    try {
      lumora::inspector::WriteReport(*options.inspectJson);
      Note("ad inspector report: " + options.inspectJson->string());
    } catch (const std::exception& failure) {
      Note(std::string("error: ") + failure.what());
      status = 1;
    }
  }
  if (!session.End()) status = 1;
  QuietStandins(ios);
  return status;
}

}  // namespace lumora::player
