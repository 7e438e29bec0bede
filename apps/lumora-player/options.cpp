/*
 * Turns the player's argument strings into a checked Options value, so that a mistake ends the run
 * before a VM, a host or a scene is started. ParseCommandLine walks the arguments once and hands
 * compound values to smaller parsers: ParseActions cuts a script into pieces for ParseAction, and
 * ParseNetwork passes its items on to ParseRate and ParseThrow. Refusals are thrown as UsageError
 * at the first mistake, with no partial result. The helpers keep no state and pass string views
 * into the caller's text, copying into std::string only what the result keeps. Rules that span two
 * options are applied after the loop, so the order of the options does not matter to them.
 */
#include "options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

#include <lumora/platform/engine/quoted.h>

namespace lumora::player {
namespace {

using plexa::Quoted;

// The result is a view into `text`, valid only as long as the caller's string. Text of nothing but
// blanks gives an empty view. Trimming '\r' lets script lines with Windows line ends parse like
// the others.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Accepts the text only if the number fills it. std::from_chars skips no leading blanks and takes
// no '+', so " 5", "+5" and "5ms" all give nullopt, as do empty text and a value out of the type's
// range. Callers trim first where blanks are allowed.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reports success for "5ms" with `end` at the 'm'; comparing `end` with the end of
  // the text is what refuses the rest.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A number too large for long long fails in ParseNumber, so it is refused with the same message as
// a negative one or a word, not clamped.
long long ParseCount(std::string_view action, std::string_view argument) {
  const auto value = ParseNumber<long long>(argument);
  if (!value || *value < 0) {
    throw UsageError("\"" + std::string(action) + "\" needs a whole number of at least 0, not " +
                     Quoted(argument));
  }
  return *value;
}

double ParseRate(std::string_view key, std::string_view value) {
  const auto rate = ParseNumber<double>(value);
  // from_chars reads "nan" and "inf" as doubles. NaN compares false with both bounds, so the range
  // test alone would let it through; isfinite stops it. The bounds 0 and 1 themselves are
  // accepted.
  if (!rate || !std::isfinite(*rate) || *rate < 0.0 || *rate > 1.0) {
    throw UsageError("--network " + std::string(key) + " needs a number from 0 to 1, not " +
                     Quoted(value));
  }
  return *rate;
}

// One row ties a scene's command-line name to its enum value, and the table is read in both
// directions by ParseScene and ToString. A new scene also needs its name in ParseScene's message
// and in Usage, and a case in WalkThrough.
struct SceneEntry {
  std::string_view name;
  SceneName scene;
};
constexpr SceneEntry kScenes[] = {
    {"ads-test", SceneName::AdsTest},
    {"config-check", SceneName::ConfigCheck},
    {"game-demo", SceneName::GameDemo},
};

// The match is exact and case-sensitive: "Ads-Test" is unknown.
SceneName ParseScene(std::string_view name) {
  for (const SceneEntry& entry : kScenes) {
    if (entry.name == name) return entry.scene;
  }
  throw UsageError("unknown scene " + Quoted(name) + " (ads-test, config-check or game-demo)");
}

// Settings that hold secrets, and where the player takes them from instead:
// a command line is seen by every process of the machine and kept in shell
// histories, so --set refuses them.
struct SecretSetting {
  std::string_view key;
  // Put into the refusal after "give it with", so it has to read as the end of that sentence.
  std::string_view source;
};
constexpr SecretSetting kSecretSettings[] = {
    {"lumora.pubKey", "--pub-key or $LUMORA_PUB_KEY"},
    {"appsflyer.devKey", "$LUMORA_APPSFLYER_DEV_KEY"},
    {"appsflyer.appId", "$LUMORA_APPSFLYER_APP_ID"},
    {"talkingdata.appKey", "$LUMORA_TALKINGDATA_APP_KEY"},
};

// The four-iterator std::equal also compares lengths, so a prefix of a key does not match. The
// casts are needed because std::tolower is undefined for a negative char, which a byte above 127
// can be.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// A script file: a regular file (a folder, a device or a pipe could play
// nothing or never end), read up to the cap, without its byte-order mark.
std::string ReadScript(const std::string& path) {
  // The error_code overload keeps a failed lookup from throwing filesystem_error, which main would
  // report with status 1 instead of the usage status 2. status() follows symbolic links, so a link
  // to a regular file is accepted.
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) {
    throw UsageError("cannot read the script " + Quoted(path));
  }
  if (!std::filesystem::is_regular_file(status)) {
    throw UsageError("the script " + Quoted(path) + " is not a regular file");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsageError("cannot read the script " + Quoted(path));
  // One byte past the cap tells a file that is too large, whatever it became since.
  std::string text(kMaxScriptBytes + 1, '\0');
  // A file shorter than the buffer sets the stream's fail bit, which is the normal case here;
  // gcount() gives the bytes really read, and the resize drops the unused zeros. A file of exactly
  // 1048576 bytes passes, and one more byte is refused.
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxScriptBytes) {
    throw UsageError("the script " + Quoted(path) + " is larger than " +
                     std::to_string(kMaxScriptBytes / (1024 * 1024)) +
                     " MiB, the most a script may hold");
  }
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Left in place, the mark would stick to the first line: a "click" there would be an unknown
  // verb, and a '#' would no longer be the line's first character.
  if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
  return text;
}

// A Java identifier (a method name), or with dots a class name.
bool IsJavaName(std::string_view name, bool dotted) {
  if (name.empty()) return false;
  // True at the start of the name and right after a dot, where a letter, '_' or '$' must follow.
  // In "a.1b" the dot sets it again, so the '1' is refused, while "a1.b" passes.
  bool partStart = true;
  for (const char c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
    const bool digit = c >= '0' && c <= '9';
    if (c == '.' && dotted && !partStart) {
      partStart = true;
      continue;
    }
    if (!(letter || (digit && !partStart))) return false;
    partStart = false;
  }
  // Still true here means that the name ended in a dot, as in "java.lang.".
  return !partStart;
}

// "METHOD:N" or "METHOD:N:EXCEPTION".
ScriptedThrow ParseThrow(std::string_view value) {
  // Builds the error and leaves the throw to the caller, so both places that refuse share one
  // text.
  const auto refuse = [&] {
    return UsageError(
        "--network throw takes METHOD:N or METHOD:N:EXCEPTION (a stand-in SDK method, how many of "
        "its next calls throw, at least 1, and a Java exception class), not " +
        Quoted(value));
  };
  ScriptedThrow scripted;
  const auto first = value.find(':');
  if (first == std::string_view::npos) throw refuse();
  const auto second = value.find(':', first + 1);
  scripted.method = std::string(Trim(value.substr(0, first)));
  // For "showAd:2" `first` is 6 and `second` is npos, so the count is the rest from 7, "2", and
  // the default exception stays. For "showAd:2:a.B" `second` is 8, the count has length 8 - 6 - 1
  // = 1, and the exception is "a.B".
  const auto calls = ParseNumber<int>(Trim(value.substr(
      first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1)));
  if (second != std::string_view::npos) scripted.exception = Trim(value.substr(second + 1));
  // The exception is checked even when it is the default. "showAd:2:" replaces the default with an
  // empty name, which IsJavaName refuses. `!calls` has to come before `*calls`.
  if (!IsJavaName(scripted.method, false) || !calls || *calls < 1 ||
      !IsJavaName(scripted.exception, true)) {
    throw refuse();
  }
  scripted.calls = *calls;
  return scripted;
}

}  // namespace

// The view points at a string literal in the table, so it may be kept. A value outside the table
// gives "?" rather than an error.
std::string_view ToString(SceneName scene) {
  for (const SceneEntry& entry : kScenes) {
    if (entry.scene == scene) return entry.name;
  }
  return "?";
}

// Splits at the first space or tab into a verb and a trimmed argument, then checks the argument by
// verb. Verbs are case-sensitive. Blanks inside the argument stay, so "click Watch Ad" looks for
// the label "Watch Ad".
Action ParseAction(std::string_view text) {
  text = Trim(text);
  // Tabs may separate the verb from its argument, so they are taken out of a copy before the
  // control-character check; the action itself is parsed from the text that still has them.
  std::string withoutTabs(text);
  std::erase(withoutTabs, '\t');
  if (plexa::HasControlOrInvalidBytes(withoutTabs)) {
    throw UsageError("the action " + Quoted(text) +
                     " holds a control character or bytes that are not UTF-8");
  }
  const auto space = text.find_first_of(" \t");
  // With no blank in the text `space` is npos, and substr(0, npos) makes the whole text the verb.
  const std::string_view verb = text.substr(0, space);
  const std::string_view argument =
      space == std::string_view::npos ? std::string_view() : Trim(text.substr(space));
  const auto needArgument = [&](const char* what) {
    if (argument.empty()) {
      throw UsageError("\"" + std::string(verb) + "\" needs " + what + " (in " + Quoted(text) +
                       ")");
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
    // The length test comes first because size() - 4 would wrap around for a shorter name, and
    // substr would then throw std::out_of_range. The ending is compared exactly, so "shot.PNG" is
    // refused.
    if (argument.size() < 4 || argument.substr(argument.size() - 4) != ".png") {
      throw UsageError("\"screenshot\" writes PNG files: the name must end in .png, not " +
                       Quoted(argument));
    }
    return {ActionKind::Screenshot, std::string(argument)};
  }
  if (verb == "quit" || verb == "inspect") {
    if (!argument.empty()) {
      throw UsageError(Quoted(verb) + " takes nothing, not " + Quoted(argument));
    }
    return {verb == "quit" ? ActionKind::Quit : ActionKind::Inspect, {}, 0};
  }
  throw UsageError("unknown action " + Quoted(text) +
                   " (click LABEL, type TEXT, wait MS, frames N, screenshot FILE.png, inspect, "
                   "quit)");
}

// The separator cannot be escaped: a label or text that contains ';' can be given in a script file
// but not with --do. Blank pieces are dropped, so a trailing separator does no harm. Text with no
// actions gives an empty list, which still counts as a given script and keeps the walk-through
// from playing.
std::vector<Action> ParseActions(std::string_view text, char separator) {
  std::vector<Action> actions;
  std::size_t start = 0;
  while (start <= text.size()) {
    // std::min turns npos into the text's size, so `end + 1` goes past the end and stops the loop
    // instead of wrapping to 0. For "wait 5;quit" (11 characters) the pieces are [0, 6) and [7,
    // 11), and then `start` is 12.
    const std::size_t end = std::min(text.find(separator, start), text.size());
    const std::string_view piece = Trim(text.substr(start, end - start));
    // Only script files have comment lines; with ';' as the separator a piece that starts with '#'
    // goes to ParseAction and is refused as unknown.
    if (!piece.empty() && !(separator == '\n' && piece.front() == '#')) {
      actions.push_back(ParseAction(piece));
    }
    start = end + 1;
  }
  return actions;
}

// A repeated latency, fill or reward overwrites the earlier one, while each throw is added to the
// list. Settings that are not named stay unset.
NetworkOptions ParseNetwork(std::string_view text) {
  constexpr const char* kKeys = "latency, fill, reward, throw, error";
  if (Trim(text).empty()) {
    throw UsageError(std::string("--network needs at least one key=value item (") + kKeys + ")");
  }
  NetworkOptions network;
  std::size_t start = 0;
  // `<=` lets the loop see the empty item after a final comma: in "fill=1," `start` becomes 7, the
  // size, and the item is refused below.
  while (start <= text.size()) {
    std::size_t end = std::min(text.find(',', start), text.size());
    const std::string_view item = text.substr(start, end - start);
    if (Trim(item).empty()) {
      throw UsageError("--network has an empty item (a comma too many?) in " + Quoted(text));
    }
    const auto equals = item.find('=');
    if (equals == std::string_view::npos) {
      throw UsageError(std::string("--network takes key=value items (") + kKeys + "), not " +
                       Quoted(item));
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
        throw UsageError("--network latency needs milliseconds (0 or more), not " + Quoted(value));
      }
      network.latencyMs = *ms;
    } else if (key == "fill") {
      network.fillRate = ParseRate(key, value);
    } else if (key == "reward") {
      network.rewardRate = ParseRate(key, value);
    } else if (key == "throw") {
      network.throws.push_back(ParseThrow(value));
    } else {
      throw UsageError("--network has no setting " + Quoted(key) + " (" + kKeys + ")");
    }
    start = end + 1;
  }
  return network;
}

std::pair<std::string, std::string> ParseSetting(std::string_view text) {
  const auto equals = text.find('=');
  if (equals == std::string_view::npos) {
    // Unlike the other parsers' messages, this one does not quote the text, which could be a
    // secret given without its key.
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
  // Only the key is trimmed; the value keeps its blanks and any further '='. "a=b=c" gives "a" and
  // "b=c", and "a=" gives an empty value.
  return {std::string(key), std::string(text.substr(equals + 1))};
}

// The scripts go through ParseActions like a user's, so a mistyped verb here shows up as a
// UsageError when the scene is run. Labels are only matched while playing: renaming a scene's
// control means changing its script too. Each ends in "quit".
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

// Later options overwrite earlier ones, except that --set adds up and a second script or session
// file is refused.
Options ParseCommandLine(const std::vector<std::string>& args) {
  Options options;
  // Remembers that --size was given, since a width of 1280 could be either the default or the
  // user's choice.
  bool sized = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument and moves `i` past it, so an option must call this exactly once. The
    // argument is taken whatever it looks like: "--pub-key --headless" makes "--headless" the key.
    // The reference points into `args` and stays valid through the loop.
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");  // a known option
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after --help, so a wrong option later on the line still ends in a usage
      // error instead of the help text.
      options.help = true;
    } else if (arg == "--scene") {
      options.scene = ParseScene(value());
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--do" || arg == "--script") {
      if (options.actions) throw UsageError("give --do or --script once");
      // Only the chosen branch runs, so value() is called once. The script is read here, so its
      // mistakes are reported before anything starts.
      options.actions =
          arg == "--do" ? ParseActions(value(), ';') : ParseActions(ReadScript(value()), '\n');
    } else if (arg == "--pub-key") {
      options.pubKey = value();
    } else if (arg == "--set") {
      options.settings.push_back(ParseSetting(value()));
    } else if (arg == "--network") {
      // A second --network replaces the first as a whole; the two are not merged.
      options.network = ParseNetwork(value());
    } else if (arg == "--platform") {
      const std::string& platform = value();
      if (platform != "android" && platform != "ios") {
        throw UsageError("unknown platform " + Quoted(platform) + " (android or ios)");
      }
      options.ios = platform == "ios";
      options.platformGiven = true;
    } else if (arg == "--inspector") {
      options.inspector = true;
    } else if (arg == "--inspect-json") {
      options.inspectJson = std::filesystem::path(value());
    } else if (arg == "--inspect-html") {
      options.inspectHtml = std::filesystem::path(value());
    } else if (arg == "--record" || arg == "--replay" || arg == "--replay-log") {
      if (options.record || options.replay || options.replayLog) {
        throw UsageError("give one of --record, --replay and --replay-log, once");
      }
      // Refers to the one optional to fill. The test above has shown all three to be empty, so
      // nothing given earlier is overwritten.
      auto& target = arg == "--record"   ? options.record
                     : arg == "--replay" ? options.replay
                                         : options.replayLog;
      target = std::filesystem::path(value());
    } else if (arg == "--resources") {
      const std::string& folder = value();
      std::error_code error;
      // With the error_code overload a path that cannot be examined counts as no folder and gets
      // the usage error.
      if (!std::filesystem::is_directory(folder, error)) {
        throw UsageError("--resources needs a folder; there is none at " + Quoted(folder));
      }
      options.resources = std::filesystem::path(folder);
    } else if (arg == "--size") {
      const std::string& size = value();
      // For "1280x960" `x` is 4, so the width is read from "1280" and the height from "960". A
      // second 'x' stays in the height's text and makes ParseNumber fail.
      const auto x = size.find('x');
      const auto width = x == std::string::npos
                             ? std::nullopt
                             : ParseNumber<int>(std::string_view(size).substr(0, x));
      const auto height = x == std::string::npos
                              ? std::nullopt
                              : ParseNumber<int>(std::string_view(size).substr(x + 1));
      // The empty optionals are tested before they are dereferenced. A side may be from 1 to 16384
      // pixels, both included.
      if (!width || !height || *width < 1 || *height < 1 || *width > 16384 || *height > 16384) {
        throw UsageError("--size takes WIDTHxHEIGHT in pixels, e.g. 1280x960, not " + Quoted(size));
      }
      options.width = *width;
      options.height = *height;
      sized = true;
    } else {
      // main adds the pointer to --help to every usage error.
      throw UsageError("unknown option " + Quoted(arg));
    }
  }
  // Checked after the loop because --platform may come after --network on the line.
  if (options.ios && !options.network.throws.empty()) {
    throw UsageError(
        "--network throw works on the android road only (the iOS stand-in is native code)");
  }
  // Room for the inspector beside the panel, so it covers none of its controls.
  if (options.inspector && !sized) options.width = kInspectorScreenWidth;
  return options;
}

// The defaults and limits in this text are written out by hand: the screen sizes, the 1 MiB script
// cap, the scene names and the default exception. A change to the constants in options.h or to the
// tables above has to be repeated here.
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
  --script FILE       actions to play, one a line ('#' starts a comment line;
                      a regular file of at most 1 MiB)
  --pub-key KEY       the publisher key (else $LUMORA_PUB_KEY, else a
                      placeholder test key that only the stand-in accepts)
  --set KEY=VALUE     sets a setting of the plugin, e.g. the ads manager's
                      ads.retry.maxAttempts=3 (repeatable; not for the keys
                      and ids, which come from --pub-key and the environment)
  --network LIST      the stand-in network: latency=MS,fill=0..1,reward=0..1,
                      throw=METHOD:N[:EXCEPTION],error=TEXT (error last: it
                      takes the rest of LIST). throw makes the next N calls
                      of a stand-in SDK method (isRewardAdReady, loadRewardAd,
                      showAd, ...) throw a Java exception (default
                      java.lang.IllegalStateException); android only, may
                      repeat
  --platform NAME     android (default) or ios (the iOS road and its stand-in)
  --resources DIR     the text resources, an existing folder (default: the
                      player's own folder)
  --size WxH          screen size in pixels (default 1280x960)
  --inspector         show the ad inspector from the start, beside the panel
                      (default size then 1620x960); F1 shows and hides it
  --inspect-json FILE write the ad inspector's JSON report to FILE at quit
  --inspect-html FILE write the ad inspector's page of the session (one HTML
                      file, readable offline) to FILE at quit
  --record FILE       records the ad session (the SDK's requests and
                      payloads, no keys) into FILE, as JSON Lines
  --replay FILE       plays a recorded session back: the SDK's requests are
                      answered from FILE, on its road, whatever --network says
  --replay-log FILE   plays back the callback payloads of a log (the plugin's
                      standard output or a logcat dump), in order
  --help              this text

Actions: click LABEL, type TEXT (replaces the slot id field's text),
wait MS, frames N, screenshot FILE.png (window only), inspect (prints the
ad inspector's table of slots to standard output), quit.
Without actions a headless run plays the scene's walk-through and quits.

Environment: LUMORA_PUB_KEY, LUMORA_APPSFLYER_DEV_KEY, LUMORA_APPSFLYER_APP_ID,
LUMORA_TALKINGDATA_APP_KEY, LUMORA_ANALYTICS_* (read by the host activity
stand-in), LUMORA_FONT (the GUI font), LUMORA_JVM_OPTIONS (extra VM options).
)";
}

}  // namespace lumora::player
