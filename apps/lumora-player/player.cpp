#include "player.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include <lumora/inspector/ad_inspector.h>
#include <lumora/inspector/overlay.h>
#include <lumora/inspector/report.h>
#include <lumora/platform/engine/application.h>
#include <lumora/platform/engine/engine.h>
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

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self.parent_path();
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

  bool window = false;
  std::unique_ptr<plexa::gui::Host> host = OpenHost(options, window);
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
      Note("ad inspector report: " + plexa::Quoted(options.inspectJson->string()));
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
