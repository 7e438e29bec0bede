#include "options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace lumora::player {
namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

long long ParseCount(std::string_view action, std::string_view argument) {
  const auto value = ParseNumber<long long>(argument);
  if (!value || *value < 0) {
    throw UsageError("\"" + std::string(action) + "\" needs a whole number of at least 0, not \"" +
                     std::string(argument) + "\"");
  }
  return *value;
}

double ParseRate(std::string_view key, std::string_view value) {
  const auto rate = ParseNumber<double>(value);
  if (!rate || !std::isfinite(*rate) || *rate < 0.0 || *rate > 1.0) {
    throw UsageError("--network " + std::string(key) + " needs a number from 0 to 1, not \"" +
                     std::string(value) + "\"");
  }
  return *rate;
}

struct SceneEntry {
  std::string_view name;
  SceneName scene;
};
constexpr SceneEntry kScenes[] = {
    {"ads-test", SceneName::AdsTest},
    {"config-check", SceneName::ConfigCheck},
    {"game-demo", SceneName::GameDemo},
};

SceneName ParseScene(std::string_view name) {
  for (const SceneEntry& entry : kScenes) {
    if (entry.name == name) return entry.scene;
  }
  throw UsageError("unknown scene \"" + std::string(name) +
                   "\" (ads-test, config-check or game-demo)");
}

// Settings that hold secrets, and where the player takes them from instead:
// a command line is seen by every process of the machine and kept in shell
// histories, so --set refuses them.
struct SecretSetting {
  std::string_view key;
  std::string_view source;
};
constexpr SecretSetting kSecretSettings[] = {
    {"lumora.pubKey", "--pub-key or $LUMORA_PUB_KEY"},
    {"appsflyer.devKey", "$LUMORA_APPSFLYER_DEV_KEY"},
    {"appsflyer.appId", "$LUMORA_APPSFLYER_APP_ID"},
    {"talkingdata.appKey", "$LUMORA_TALKINGDATA_APP_KEY"},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsageError("cannot read the script \"" + path + "\"");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string_view ToString(SceneName scene) {
  for (const SceneEntry& entry : kScenes) {
    if (entry.scene == scene) return entry.name;
  }
  return "?";
}

Action ParseAction(std::string_view text) {
  text = Trim(text);
  const auto space = text.find_first_of(" \t");
  const std::string_view verb = text.substr(0, space);
  const std::string_view argument =
      space == std::string_view::npos ? std::string_view() : Trim(text.substr(space));
  const auto needArgument = [&](const char* what) {
    if (argument.empty()) {
      throw UsageError("\"" + std::string(verb) + "\" needs " + what + " (in \"" +
                       std::string(text) + "\")");
    }
  };
  if (verb == "click") {
    needArgument("the label of a control");
    return {ActionKind::Click, std::string(argument)};
  }
  if (verb == "type") {
    // The text as written after the verb; "type" alone empties the field.
    return {ActionKind::Type, std::string(argument)};
  }
  if (verb == "wait") {
    needArgument("a time in milliseconds");
    return {ActionKind::Wait, {}, ParseCount(verb, argument)};
  }
  if (verb == "frames") {
    needArgument("a number of frames");
    return {ActionKind::Frames, {}, ParseCount(verb, argument)};
  }
  if (verb == "screenshot") {
    needArgument("a file name ending in .png");
    if (argument.size() < 4 || argument.substr(argument.size() - 4) != ".png") {
      throw UsageError("\"screenshot\" writes PNG files: the name must end in .png, not \"" +
                       std::string(argument) + "\"");
    }
    return {ActionKind::Screenshot, std::string(argument)};
  }
  if (verb == "quit") {
    if (!argument.empty())
      throw UsageError("\"quit\" takes nothing, not \"" + std::string(argument) + "\"");
    return {ActionKind::Quit, {}, 0};
  }
  throw UsageError("unknown action \"" + std::string(text) +
                   "\" (click LABEL, type TEXT, wait MS, frames N, screenshot FILE.png, quit)");
}

std::vector<Action> ParseActions(std::string_view text, char separator) {
  std::vector<Action> actions;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(separator, start), text.size());
    const std::string_view piece = Trim(text.substr(start, end - start));
    if (!piece.empty() && !(separator == '\n' && piece.front() == '#')) {
      actions.push_back(ParseAction(piece));
    }
    start = end + 1;
  }
  return actions;
}

NetworkOptions ParseNetwork(std::string_view text) {
  NetworkOptions network;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = std::min(text.find(',', start), text.size());
    const std::string_view item = text.substr(start, end - start);
    const auto equals = item.find('=');
    if (equals == std::string_view::npos) {
      throw UsageError("--network takes key=value items (latency, fill, reward, error), not \"" +
                       std::string(item) + "\"");
    }
    const std::string_view key = Trim(item.substr(0, equals));
    if (key == "error") {
      // The error text runs to the end, commas included.
      network.loadError = std::string(text.substr(start + equals + 1));
      break;
    }
    const std::string_view value = Trim(item.substr(equals + 1));
    if (key == "latency") {
      const auto ms = ParseNumber<int>(value);
      if (!ms || *ms < 0) {
        throw UsageError("--network latency needs milliseconds (0 or more), not \"" +
                         std::string(value) + "\"");
      }
      network.latencyMs = *ms;
    } else if (key == "fill") {
      network.fillRate = ParseRate(key, value);
    } else if (key == "reward") {
      network.rewardRate = ParseRate(key, value);
    } else {
      throw UsageError("--network has no setting \"" + std::string(key) +
                       "\" (latency, fill, reward, error)");
    }
    start = end + 1;
  }
  return network;
}

std::pair<std::string, std::string> ParseSetting(std::string_view text) {
  const auto equals = text.find('=');
  if (equals == std::string_view::npos) {
    throw UsageError("--set takes KEY=VALUE, e.g. ads.retry.maxAttempts=3 (no '=' found)");
  }
  const std::string_view key = Trim(text.substr(0, equals));
  if (key.empty()) throw UsageError("--set takes KEY=VALUE: the key is missing");
  for (const SecretSetting& secret : kSecretSettings) {
    // A key that differs only in case is refused too: it is the secret, mistyped.
    if (SameIgnoringCase(key, secret.key)) {
      throw UsageError("--set does not take \"" + std::string(secret.key) +
                       "\": it holds a secret; give it with " + std::string(secret.source));
    }
  }
  return {std::string(key), std::string(text.substr(equals + 1))};
}

std::vector<Action> WalkThrough(SceneName scene) {
  switch (scene) {
    case SceneName::AdsTest:
      return ParseActions(
          "click InitQuenda; type 60300; click LoadReward; wait 1000; click RewardIsReady; "
          "click RewardShow; wait 1000; click ShowBanner; wait 1000; quit",
          ';');
    case SceneName::ConfigCheck:
      return ParseActions("wait 1000; quit", ';');
    case SceneName::GameDemo:
      return ParseActions("wait 1000; click Watch Ad; wait 1000; click Watch Ad; wait 1000; quit",
                          ';');
  }
  return {};
}

Options ParseCommandLine(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--scene") {
      options.scene = ParseScene(value());
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--do" || arg == "--script") {
      if (options.actions) throw UsageError("give --do or --script once");
      options.actions =
          arg == "--do" ? ParseActions(value(), ';') : ParseActions(ReadFile(value()), '\n');
    } else if (arg == "--pub-key") {
      options.pubKey = value();
    } else if (arg == "--set") {
      options.settings.push_back(ParseSetting(value()));
    } else if (arg == "--network") {
      options.network = ParseNetwork(value());
    } else if (arg == "--platform") {
      const std::string& platform = value();
      if (platform != "android" && platform != "ios") {
        throw UsageError("unknown platform \"" + platform + "\" (android or ios)");
      }
      options.ios = platform == "ios";
    } else if (arg == "--resources") {
      options.resources = std::filesystem::path(value());
    } else if (arg == "--size") {
      const std::string& size = value();
      const auto x = size.find('x');
      const auto width = x == std::string::npos
                             ? std::nullopt
                             : ParseNumber<int>(std::string_view(size).substr(0, x));
      const auto height = x == std::string::npos
                              ? std::nullopt
                              : ParseNumber<int>(std::string_view(size).substr(x + 1));
      if (!width || !height || *width < 1 || *height < 1 || *width > 16384 || *height > 16384) {
        throw UsageError("--size takes WIDTHxHEIGHT in pixels, e.g. 1280x960, not \"" + size +
                         "\"");
      }
      options.width = *width;
      options.height = *height;
    } else {
      throw UsageError("unknown option \"" + arg + "\" (see --help)");
    }
  }
  return options;
}

std::string Usage() {
  return R"(usage: lumora-player [options]

Runs a test scene of the Lumora plugin against the desktop stand-ins of the
native SDKs, in a window or headless. Every engine log entry goes to standard
output, one line per entry; the player's own notes go to standard error.

  --scene NAME        ads-test (default): the ads test panel
                      config-check: reads "NullPackConfig", starts analytics
                                    and the attribution host
                      game-demo: a small game on the ads manager
  --headless          no window (also chosen when there is no display)
  --do "A; A; ..."    actions to play, separated by ';'
  --script FILE       actions to play, one a line ('#' starts a comment line)
  --pub-key KEY       the publisher key (else $LUMORA_PUB_KEY, else a
                      placeholder test key that only the stand-in accepts)
  --set KEY=VALUE     sets a setting of the plugin, e.g. the ads manager's
                      ads.retry.maxAttempts=3 (repeatable; not for the keys
                      and ids, which come from --pub-key and the environment)
  --network LIST      the stand-in network: latency=MS,fill=0..1,reward=0..1,
                      error=TEXT (error last: it takes the rest of LIST)
  --platform NAME     android (default) or ios (the iOS road and its stand-in)
  --resources DIR     the text resources (default: the player's own folder)
  --size WxH          screen size in pixels (default 1280x960)
  --help              this text

Actions: click LABEL, type TEXT (replaces the slot id field's text),
wait MS, frames N, screenshot FILE.png (window only), quit.
Without actions a headless run plays the scene's walk-through and quits.

Environment: LUMORA_PUB_KEY, LUMORA_APPSFLYER_DEV_KEY, LUMORA_APPSFLYER_APP_ID,
LUMORA_TALKINGDATA_APP_KEY, LUMORA_ANALYTICS_* (read by the host activity
stand-in), LUMORA_FONT (the GUI font), LUMORA_JVM_OPTIONS (extra VM options).
)";
}

}  // namespace lumora::player
