#pragma once

// The desktop player's command line and its scripted actions.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumora::player {

// A command line or script the player cannot follow; main prints it and
// exits with status 2.
class UsageError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

enum class SceneName { AdsTest, ConfigCheck, GameDemo };
std::string_view ToString(SceneName scene);

enum class ActionKind { Click, Type, Wait, Frames, Screenshot, Inspect, Quit };

struct Action {
  Action(ActionKind kind = ActionKind::Quit, std::string text = {}, long long number = 0)
      : kind(kind), text(std::move(text)), number(number) {}

  ActionKind kind;
  std::string text;  // click: the label; type: the text; screenshot: the file
  long long number;  // wait: milliseconds; frames: count

  friend bool operator==(const Action&, const Action&) = default;
};

// The next `calls` calls of the stand-in SDK method `method` throw the Java
// exception `exception`, as a broken SDK would.
struct ScriptedThrow {
  static constexpr const char* kDefaultException = "java.lang.IllegalStateException";

  std::string method;
  int calls = 1;
  std::string exception = kDefaultException;

  friend bool operator==(const ScriptedThrow&, const ScriptedThrow&) = default;
};

// How the stand-in ad network behaves (unset: the stand-in's defaults).
struct NetworkOptions {
  std::optional<int> latencyMs;
  std::optional<double> fillRate;    // 0..1
  std::optional<double> rewardRate;  // 0..1
  std::optional<std::string> loadError;
  std::vector<ScriptedThrow> throws;  // Android stand-in only

  friend bool operator==(const NetworkOptions&, const NetworkOptions&) = default;
};

// The default screen width with --inspector: the panel's 950 pixels and the
// inspector's 640 beside it.
inline constexpr int kInspectorScreenWidth = 1620;

struct Options {
  SceneName scene = SceneName::AdsTest;
  bool headless = false;
  // From --do or --script; none: the scene's walk-through when headless, the
  // user's own clicks in a window.
  std::optional<std::vector<Action>> actions;
  std::optional<std::string> pubKey;
  // From --set KEY=VALUE, in order given (a later one of a key wins).
  std::vector<std::pair<std::string, std::string>> settings;
  NetworkOptions network;
  bool ios = false;
  std::optional<std::filesystem::path> resources;
  int width = 1280;
  int height = 960;
  // The ad inspector: shown from the start; its JSON report and its HTML
  // page written at quit.
  bool inspector = false;
  std::optional<std::filesystem::path> inspectJson;
  std::optional<std::filesystem::path> inspectHtml;
  // An ad session: recorded into a file, or played back from a recording or
  // from a plain log (one of the three at most).
  std::optional<std::filesystem::path> record;
  std::optional<std::filesystem::path> replay;
  std::optional<std::filesystem::path> replayLog;
  // Whether --platform was given (a replay otherwise takes its recording's road).
  bool platformGiven = false;
  bool help = false;
};

// Parses the arguments after the program name; throws UsageError. --script
// reads its file here (a regular file of at most kMaxScriptBytes; a leading
// UTF-8 byte-order mark is skipped), and --resources must name a folder.
Options ParseCommandLine(const std::vector<std::string>& args);

inline constexpr std::size_t kMaxScriptBytes = 1024 * 1024;

// "click LABEL", "type TEXT", "wait MS", "frames N", "screenshot FILE.png",
// "inspect", "quit"; throws UsageError naming the action (also for one that
// holds a control character other than a tab, or bytes that are not UTF-8).
Action ParseAction(std::string_view text);
// Actions separated by ';' (--do) or one a line (--script: blank lines and
// lines starting with '#' are skipped).
std::vector<Action> ParseActions(std::string_view text, char separator);

// "latency=MS,fill=0..1,reward=0..1,throw=METHOD:N[:EXCEPTION],error=TEXT",
// any subset in any order (throw may repeat; error last, it takes the rest);
// at least one item, no empty ones.
NetworkOptions ParseNetwork(std::string_view text);

// "KEY=VALUE" of --set, split at the first '='; throws UsageError for a
// missing '=' or key, and for a key that holds a secret (those have their own
// option or environment variable, which the error names; the value is never
// repeated).
std::pair<std::string, std::string> ParseSetting(std::string_view text);

// What a headless run without a script plays.
std::vector<Action> WalkThrough(SceneName scene);

// The text of --help.
std::string Usage();

}  // namespace lumora::player
