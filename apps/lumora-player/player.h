#pragma once

// The desktop player: boots the Java VM with the engine's and the stand-ins'
// jars, supplies the settings, builds the chosen scene and runs its frames in
// a window or headless, playing scripted actions as a user's input.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "options.h"

namespace lumora::player {

// An action that cannot be carried out (no control with that label, a
// screenshot without a window); main prints it and exits with status 1.
class ActionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where the player finds its jars and default resources.
struct Installation {
  std::filesystem::path engineJar;
  std::filesystem::path standinsJar;
  std::filesystem::path resources;
};

// Beside the executable when present there, else the build's own paths.
Installation FindInstallation();

// A placeholder publisher key of the right shape (32 lower-case hex digits),
// used when none is given; only the stand-in ad network accepts it.
inline constexpr const char* kPlaceholderPubKey = "00000000000000000000000000000000";

// Environment variables that supply the settings of outside services.
inline constexpr const char* kPubKeyVariable = "LUMORA_PUB_KEY";
inline constexpr const char* kAppsFlyerDevKeyVariable = "LUMORA_APPSFLYER_DEV_KEY";
inline constexpr const char* kAppsFlyerAppIdVariable = "LUMORA_APPSFLYER_APP_ID";
inline constexpr const char* kTalkingDataAppKeyVariable = "LUMORA_TALKINGDATA_APP_KEY";

// Writes one of the player's own notes to standard error.
void Note(const std::string& text);

// Runs the player; returns the process's exit status. Throws ActionError or
// what the start-up throws.
int Run(const Options& options);

}  // namespace lumora::player
