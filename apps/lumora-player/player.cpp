#include "player.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <lumora/ads_api/ad_observer.h>
#include <lumora/inspector/ad_inspector.h>
#include <lumora/inspector/html_report.h>
#include <lumora/inspector/overlay.h>
#include <lumora/inspector/report.h>
#include <lumora/platform/engine/application.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/quoted.h>
#include <lumora/platform/engine/resources.h>
#include <lumora/platform/gui/host.h>

#include "driver.h"
#include "hosts.h"
#include "java_start.h"
#include "network.h"
#include "scenes.h"
#include "session.h"
#include "settings.h"

namespace lumora::player {
namespace {

// The timeline's capacity when the session's page is asked for: every
// request and event of a long session (about 90 bytes an entry).
constexpr std::size_t kWholeSessionEntries = std::size_t{1} << 20;

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self.parent_path();
}

// Runs a part of a frame; what it throws is logged, as the driver logs a
// frame's failure, and the run goes on.
template <class Part>
void LogFailure(const Part& part) {
  try {
    part();
  } catch (const std::exception& failure) {
    plexa::Log::Exception(failure.what());
  }
}

// For scripts/time-startup.sh: notes when the game's first ad request
// begins (in game-demo, as soon as AdsManager::Init has returned), in
// nanoseconds of the system clock.
void NoteTheFirstAdRequest() {
  auto noted = std::make_shared<bool>(false);
  lumora::AdObservers::Add(lumora::AdObservers::Observer::Of([noted](const lumora::AdObservation&) {
    if (*noted) return;
    *noted = true;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    Note("the game's first ad request at " +
         std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) +
         " ns since the epoch");
  }));
}

}  // namespace

// The player's own notes go to standard error; standard output carries the
// engine log alone, so that a run can be compared line by line.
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
  const Installation installation = FindInstallation();
  Session session(options);
  const bool ios = session.ReplayOnIos().value_or(options.ios);
  // The road is fixed by the plugin's first call: it is chosen before anything.
  StartJava(installation, ios);
  SupplySettings(options);
  ConfigureNetwork(options.network, ios);
  plexa::Resources::SetFolder(options.resources.value_or(installation.resources));

  session.Begin();
  BuildScene(options.scene, ios);
  // The ad inspector records from the first frame when it is asked for, and
  // in any run that may open a window, where F1 shows it.
  const bool inspect =
      options.actions && std::any_of(options.actions->begin(), options.actions->end(),
                                     [](const Action& a) { return a.kind == ActionKind::Inspect; });
  if (options.inspector || !options.headless) lumora::inspector::ShowOverlay(options.inspector);
  if (inspect || options.inspectJson || options.inspectHtml)
    lumora::inspector::AdInspector::Instance().Enable();
  // The page draws the whole session: the timeline keeps every entry of it.
  if (options.inspectHtml)
    lumora::inspector::AdInspector::Instance().SetTimelineCapacity(kWholeSessionEntries);
  // The first frame's engine step starts the scene, the game's start-up (its
  // ads initialisation) among it, which draws nothing: it runs before the
  // host opens, so that the host's own start (finding and reading the font
  // file, opening a window) does not delay the game's first calls. The GUI
  // pass of the same frame follows once the host is open.
  if (std::getenv("LUMORA_STARTUP_STAMP") != nullptr) NoteTheFirstAdRequest();
  LogFailure([] { plexa::Engine::Step(); });

  bool window = false;
  std::unique_ptr<plexa::gui::Host> host = OpenHost(options, window);
  Driver driver(*host, window);
  // Without a script a window waits for the user's clicks; a headless run plays the walk-through.
  const std::vector<Action> actions = options.actions ? *options.actions
                                      : window        ? std::vector<Action>()
                                                      : WalkThrough(options.scene);
  // The first frame draws the scene, so the first click finds its control.
  LogFailure([&] { host->RunFrame(&plexa::Engine::GuiPass); });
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
  const auto writeAtQuit = [&status](const std::optional<std::filesystem::path>& path,
                                     void (*write)(const std::filesystem::path&),
                                     const char* what) {
    if (!path) return;
    try {
      write(*path);
      Note(std::string(what) + ": " + plexa::Quoted(path->string()));
    } catch (const std::exception& failure) {
      Note(std::string("error: ") + failure.what());
      status = 1;
    }
  };
  writeAtQuit(options.inspectJson, &lumora::inspector::WriteReport, "ad inspector report");
  writeAtQuit(options.inspectHtml, &lumora::inspector::WriteHtmlReport, "ad inspector page");
  if (!session.End()) status = 1;
  QuietStandins(ios);
  return status;
}

}  // namespace lumora::player
