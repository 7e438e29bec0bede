// lumora-player end to end: the binary runs headless against the stand-ins,
// and its standard output, the engine log, is compared line by line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "spawn.h"

namespace {

using namespace std::chrono_literals;
using lumora::testing::PlayerRun;
using lumora::testing::RunPlayer;
using lumora::testing::TimeLimit;
using Lines = std::vector<std::string>;

// The walk-through of the ads test panel: init, type "60300", load, wait,
// ready, show, wait, banner, wait.
const Lines kAndroidWalkThrough = {
    "InitQuenda!",
    "调用init Android",
    "调用init Quenda",
    "调用InitializeSDK",
    "调用init LumoraSdk",
    "LoadReward !",
    "实现激励视频回调",
    R"(get Android callback data: {"functionName":"onLoad","slotId":"60300"})",
    "slotId: 60300 ,funcName: onLoad ,errMsg:  , isReward:",
    "Plexa reward ad laod success！",
    "Vesk 接口层：广告加载成功",
    "收到加载回调，向上层回传",
    "qiv reward ad on load success , slotid: 60300",
    "RewardIsReady!",
    "qiv reward ad 60300 isReady: True",
    "RewardShowClick!",
    "播放激励视频",
    R"(get Android callback data: {"functionName":"onStart","slotId":"60300"})",
    "slotId: 60300 ,funcName: onStart ,errMsg:  , isReward:",
    "Plexa reward ad show success！",
    "Vesk 接口层：广告已经展示",
    "收到加载回调，向上层回传",
    "qiv reward ad on show start , slotid: 60300",
    R"(get Android callback data: {"functionName":"onFinish","slotId":"60300","isReward":"true"})",
    "slotId: 60300 ,funcName: onFinish ,errMsg:  , isReward:true",
    "Plexa reward ad closed！",
    "Vesk 接口层：广告已经关闭",
    "收到加载回调，向上层回传",
    "qiv reward ad on show finish , slotid: 60300 ,isReward: True",
    // "ShowBanner" writes no click message; the panel has no banner handlers.
    "实现Banner广告回调",
    R"(get Android callback data: {"functionName":"onAdLoaded","slotId":"60300"})",
    "slotId: 60300 ,funcName: onAdLoaded ,errMsg: ",
    "Plexa banner ad laod success！",
    "Vesk 接口层：广告加载成功",
};

// On this road a callback passes through more logged steps: its payload appears three times, whole
// each time. The reward is carried by shouldReward in the AdDidClose payload; the unitId line
// after it does not show it, and the value comes out again as "isReward: True" in the last line of
// the show. The banner's event has the same name and the same id as the rewarded load, so only the
// lines around it tell the two apart.
const Lines kIosWalkThrough = {
    "InitQuenda!",
    "调用init Android",
    "调用init Quenda",
    "调用InitializeSDK",
    "LoadReward !",
    "实现激励视频回调",
    "收到加载回调，向上层回传",
    R"(回调数据为:{"callbackFunc":"AdLoadSuccess","unitIdKey":"60300"})",
    "进入了方法",
    R"(传入的data为:{"callbackFunc":"AdLoadSuccess","unitIdKey":"60300"})",
    R"(解析的dic为:{"callbackFunc":"AdLoadSuccess","unitIdKey":"60300"})",
    "unitId:60300,funcName:AdLoadSuccess,errMsg:",
    "Plexa激励视频加载成功！",
    "Vesk 接口层：广告加载成功",
    "收到加载回调，向上层回传",
    "qiv reward ad on load success , slotid: 60300",
    "RewardIsReady!",
    "qiv reward ad 60300 isReady: True",
    "RewardShowClick!",
    "播放激励视频",
    "收到加载回调，向上层回传",
    R"(回调数据为:{"callbackFunc":"AdDidOpen","unitIdKey":"60300"})",
    "进入了方法",
    R"(传入的data为:{"callbackFunc":"AdDidOpen","unitIdKey":"60300"})",
    R"(解析的dic为:{"callbackFunc":"AdDidOpen","unitIdKey":"60300"})",
    "unitId:60300,funcName:AdDidOpen,errMsg:",
    "Plexa激励视频已经展示！",
    "Vesk 接口层：广告已经展示",
    "收到加载回调，向上层回传",
    "qiv reward ad on show start , slotid: 60300",
    "收到加载回调，向上层回传",
    R"(回调数据为:{"callbackFunc":"AdDidClose","unitIdKey":"60300","shouldReward":"true"})",
    "进入了方法",
    R"(传入的data为:{"callbackFunc":"AdDidClose","unitIdKey":"60300","shouldReward":"true"})",
    R"(解析的dic为:{"callbackFunc":"AdDidClose","unitIdKey":"60300","shouldReward":"true"})",
    "unitId:60300,funcName:AdDidClose,errMsg:",
    "Plexa激励视频已经关闭！",
    "Vesk 接口层：广告已经关闭",
    "收到加载回调，向上层回传",
    "qiv reward ad on show finish , slotid: 60300 ,isReward: True",
    "实现Banner广告回调",
    "收到加载回调，向上层回传",
    R"(回调数据为:{"callbackFunc":"AdLoadSuccess","unitIdKey":"60300"})",
    "进入了方法",
    R"(传入的data为:{"callbackFunc":"AdLoadSuccess","unitIdKey":"60300"})",
    R"(解析的dic为:{"callbackFunc":"AdLoadSuccess","unitIdKey":"60300"})",
    "unitId:60300,funcName:AdLoadSuccess,errMsg:",
    "Banner广告加载成功！",
    "Vesk 接口层：广告加载成功",
};

// Compares whole lines, not parts of them: text before or after the expected line makes it a miss.
bool Contains(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(PlayerRun, HeadlessWalkThroughPrintsTheEngineLogOfThePanel) {
  const PlayerRun run = RunPlayer({"--headless"});
  EXPECT_EQ(run.status, 0) << run.err;
  // Equality of the lists fixes order and number: an extra, missing or repeated line fails the
  // test.
  EXPECT_EQ(run.Lines(), kAndroidWalkThrough);
  // The player's own notes go to standard error.
  EXPECT_NE(run.err.find("lumora-player: > click InitQuenda"), std::string::npos) << run.err;
}

TEST(PlayerRun, HeadlessWalkThroughOnTheIosRoad) {
  const PlayerRun run = RunPlayer({"--headless", "--platform", "ios"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.Lines(), kIosWalkThrough);
}

TEST(PlayerRun, ScriptFileActsLikeDo) {
  const std::filesystem::path script = lumora::testing::TempPath("player-script.txt");
  // The stream is a temporary, closed at the end of the statement, so the player finds the whole
  // file. The comment and the blank line must leave no trace, and the click after quit must never
  // run.
  std::ofstream(script) << "# ready check of an empty slot\n"
                           "click InitQuenda\n"
                           "\n"
                           "click RewardIsReady\n"
                           "type 7\n"
                           "click InterIsReady\n"
                           "quit\n"
                           "click LoadReward\n";
  const PlayerRun fromFile = RunPlayer({"--headless", "--script", script.string()});
  const PlayerRun fromDo = RunPlayer({"--headless", "--do",
                                      "click InitQuenda; click RewardIsReady; type 7; click "
                                      "InterIsReady; quit; click LoadReward"});
  std::filesystem::remove(script);
  EXPECT_EQ(fromFile.status, 0) << fromFile.err;
  // Before "type 7" the slot field is empty, which leaves two blanks in "ad  isReady"; afterwards
  // the id 7 stands there. No "LoadReward !" line follows, so quit did end the script.
  const Lines expected = {"InitQuenda!",
                          "调用init Android",
                          "调用init Quenda",
                          "调用InitializeSDK",
                          "调用init LumoraSdk",
                          "RewardIsReady!",
                          "qiv reward ad  isReady: False",
                          "InterIsReady",
                          "qiv interstitial ad 7 isReady: False"};
  EXPECT_EQ(fromFile.Lines(), expected);
  EXPECT_EQ(fromDo.Lines(), expected);
}

// Writes in binary mode, so a byte order mark and \r\n endings reach the player untouched. The
// caller removes the file.
std::filesystem::path WriteScript(const std::string& name, const std::string& text) {
  const std::filesystem::path script = lumora::testing::TempPath(name);
  std::ofstream(script, std::ios::binary) << text;
  return script;
}

TEST(PlayerRun, ScriptWithAByteOrderMarkPlaysAsWithout) {
  // The mark is a literal of its own: a hex escape takes every hex digit that follows, so the "c"
  // of "click" would be read as part of \xBF. Were the mark kept, the first action would be
  // unknown; a kept \r would be a control character in the action.
  const auto script = WriteScript("player-bom.txt",
                                  "\xEF\xBB\xBF"
                                  "click InitQuenda\r\nclick RewardIsReady\r\nquit\r\n");
  const PlayerRun run = RunPlayer({"--headless", "--script", script.string()});
  std::filesystem::remove(script);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.Lines(), "qiv reward ad  isReady: False")) << run.out;
}

TEST(PlayerRun, ScriptLargerThanOneMebibyteIsRefused) {
  // The line is 39 bytes long, so the loop stops after 26887 of them, at 1048593 bytes: 17 over
  // the cap of 1048576. The text is nothing but comments, so only its size can be the reason for
  // the refusal.
  std::string text;
  while (text.size() <= 1024 * 1024) text += "# a comment line that the player skips\n";
  const auto script = WriteScript("player-large.txt", text);
  const PlayerRun run = RunPlayer({"--headless", "--script", script.string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("the script \"" + script.string() +
                         "\" is larger than 1 MiB, the most a script may hold"),
            std::string::npos)
      << run.err;
  // At the cap it plays.
  text.resize(1024 * 1024);
  // Cut to exactly 1 MiB, the text ends inside a comment. Its last five bytes become a newline and
  // "quit", so the size stays the same and quit stands on a line of its own instead of in the
  // comment.
  text.replace(text.size() - 5, 5, "\nquit");
  std::ofstream(script, std::ios::binary | std::ios::trunc) << text;
  EXPECT_EQ(RunPlayer({"--headless", "--script", script.string()}).status, 0);
  std::filesystem::remove(script);
}

// line must appear whole in standard output. platform comes last and has a default, so only the
// ios cases name it.
struct NetworkCase {
  const char* name;
  const char* network;
  const char* actions;
  const char* line;
  const char* platform = "android";
};

void PrintTo(const NetworkCase& c, std::ostream* out) { *out << c.name; }

class PlayerNetwork : public ::testing::TestWithParam<NetworkCase> {};

TEST_P(PlayerNetwork, SettingsReachTheStandInNetwork) {
  const PlayerRun run = RunPlayer({"--headless", "--platform", GetParam().platform, "--network",
                                   GetParam().network, "--do", GetParam().actions});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.Lines(), GetParam().line)) << run.out;
}

// Each line depends on its setting: the error text replaces the default one, reward=0 turns the
// last flag to False, and a latency of 60000 ms is far longer than the 500 ms wait, so the ad is
// still loading when it is asked for. The other waits leave time for the answer before the next
// action. The lambda's result becomes part of the test name, which gtest limits to letters, digits
// and underscores and which must be unique.
INSTANTIATE_TEST_SUITE_P(
    Settings, PlayerNetwork,
    ::testing::Values(
        NetworkCase{"NoFillWithItsError", "latency=0,fill=0,error=timeout, try again",
                    "click InitQuenda; type 60300; click LoadReward; wait 500; quit",
                    "qiv reward ad on load error, slotid: 60300 ,error: timeout, try again"},
        NetworkCase{"NoReward", "reward=0",
                    "click InitQuenda; type 60300; click LoadReward; wait 800; click RewardShow; "
                    "wait 800; quit",
                    "qiv reward ad on show finish , slotid: 60300 ,isReward: False"},
        NetworkCase{"LatencyKeepsTheAdLoading", "latency=60000",
                    "click InitQuenda; type 60300; click LoadReward; wait 500; "
                    "click RewardIsReady; quit",
                    "qiv reward ad 60300 isReady: False"},
        NetworkCase{"IosNoFillWithItsError", "fill=0,error=timeout",
                    "click InitQuenda; type 60300; click LoadReward; wait 800; quit",
                    "qiv reward ad on load error, slotid: 60300 ,error: timeout", "ios"},
        NetworkCase{"IosNoReward", "latency=0,reward=0",
                    "click InitQuenda; type 60300; click LoadReward; wait 500; click RewardShow; "
                    "wait 800; quit",
                    "qiv reward ad on show finish , slotid: 60300 ,isReward: False", "ios"}),
    [](const auto& info) { return std::string(info.param.name); });

// env holds the variables given to the run besides args; note is a part of standard error that
// tells where the key was taken from or why it draws a warning.
struct KeyCase {
  const char* name;
  std::vector<std::string> args;
  lumora::testing::Environment env;
  const char* note;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class PlayerPubKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PlayerPubKey, TheKeyIsUsedButNeverPrinted) {
  std::vector<std::string> args = {"--headless", "--do", "click InitQuenda; quit"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const PlayerRun run = RunPlayer(args, GetParam().env);
  EXPECT_EQ(run.status, 0) << run.err;
  // Shows that the initialisation went on, also with a key of the wrong shape.
  EXPECT_TRUE(Contains(run.Lines(), "调用init LumoraSdk")) << run.out;
  EXPECT_NE(run.err.find(GetParam().note), std::string::npos) << run.err;
  // Each run is searched for the keys of the other cases too, so Flag also shows that the
  // environment key it overrides stays out of the output. The short "a1b2c3d4e5f6" is the start of
  // the first key as well, and so catches an echo cut to twelve digits.
  for (const char* key : {"a1b2c3d4e5f60718293a4b5c6d7e8f90", "f0e1d2c3b4a5968778695a4b3c2d1e0f",
                          "00000000000000000000000000000000",
                          "A1B2C3D4-E5F6-0718-293A-4B5C6D7E8F90", "a1b2c3d4e5f6"}) {
    EXPECT_EQ(run.out.find(key), std::string::npos);
    EXPECT_EQ(run.err.find(key), std::string::npos);
  }
}

// Flag sets both sources, and the option has to win over the variable. The last two keys miss the
// expected shape, one by its capitals and dashes, the other by its length, yet their runs must end
// with 0 like the rest.
INSTANTIATE_TEST_SUITE_P(
    Sources, PlayerPubKey,
    ::testing::Values(KeyCase{"Flag",
                              {"--pub-key", "a1b2c3d4e5f60718293a4b5c6d7e8f90"},
                              {{"LUMORA_PUB_KEY", "f0e1d2c3b4a5968778695a4b3c2d1e0f"}},
                              "publisher key: from --pub-key"},
                      KeyCase{"Environment",
                              {},
                              {{"LUMORA_PUB_KEY", "f0e1d2c3b4a5968778695a4b3c2d1e0f"}},
                              "publisher key: from LUMORA_PUB_KEY"},
                      KeyCase{"Placeholder", {}, {}, "publisher key: the placeholder test key"},
                      // Not the shape of a key: used, with a warning that does not show it.
                      KeyCase{"NotHexFlag",
                              {"--pub-key", "A1B2C3D4-E5F6-0718-293A-4B5C6D7E8F90"},
                              {},
                              "warning: the publisher key from --pub-key is not 32 lower-case hex "
                              "digits; it is used as given"},
                      KeyCase{"ShortEnvironment",
                              {},
                              {{"LUMORA_PUB_KEY", "a1b2c3d4e5f6"}},
                              "warning: the publisher key from LUMORA_PUB_KEY is not 32 lower-case "
                              "hex digits"}),
    [](const auto& info) { return std::string(info.param.name); });

// status is 1 when the run started and then failed, 2 when the command line was refused.
struct FailureCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class PlayerFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PlayerFailure, EndsWithAClearMessageAndANonZeroStatus) {
  const PlayerRun run = RunPlayer(GetParam().args);
  EXPECT_EQ(run.status, GetParam().status);
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
  // A usage error points at --help once; what it echoes cannot drive the terminal.
  if (GetParam().status == 2) {
    std::size_t hints = 0;
    // The search goes on one character after each hit, so every mention is counted: no hint and a
    // repeated hint both fail.
    for (auto at = run.err.find("--help"); at != std::string::npos;
         at = run.err.find("--help", at + 1))
      ++hints;
    EXPECT_EQ(hints, 1u) << run.err;
  }
  // Newline is the one control character let through; a tab fails too. The cast matters where char
  // is signed: a UTF-8 byte such as 0xE5 would be negative there, hence below 0x20, and count as a
  // control character. 0x7f lies above that range and is named by itself.
  EXPECT_TRUE(std::none_of(run.err.begin(), run.err.end(), [](char c) {
    return (static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == '\x7f';
  })) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerFailure,
    ::testing::Values(
        FailureCase{"UnknownLabel",
                    {"--headless", "--do", "click InitQuenda; click Reward Show"},
                    1,
                    "error: click Reward Show: no control labelled \"Reward Show\" was drawn in "
                    "the last frame"},
        FailureCase{"UnknownAction",
                    {"--headless", "--do", "click InitQuenda; press LoadReward"},
                    2,
                    "unknown action \"press LoadReward\""},
        FailureCase{
            "BadWait", {"--headless", "--do", "wait soon"}, 2, "\"wait\" needs a whole number"},
        FailureCase{"ScreenshotHeadless",
                    {"--headless", "--do", "screenshot panel.png"},
                    1,
                    "screenshots need the window host"},
        FailureCase{"UnknownOption", {"--fullscreen"}, 2, "unknown option \"--fullscreen\""},
        FailureCase{"UnknownScene", {"--scene", "shop"}, 2, "unknown scene \"shop\""},
        FailureCase{"BadNetwork", {"--network", "fill=2"}, 2, "fill needs a number from 0 to 1"},
        FailureCase{
            "MissingScript", {"--script", "/nonexistent/actions.txt"}, 2, "cannot read the script"},
        FailureCase{
            "ScriptIsAFolder", {"--script", "/"}, 2, "the script \"/\" is not a regular file"},
        FailureCase{"ScriptIsADevice",
                    {"--script", "/dev/zero"},
                    2,
                    "the script \"/dev/zero\" is not a regular file"},
        FailureCase{"MissingResourceFolder",
                    {"--headless", "--resources", "/nonexistent/resources"},
                    2,
                    "--resources needs a folder; there is none at \"/nonexistent/resources\""},
        FailureCase{"EmptyNetwork", {"--network", ""}, 2, "--network needs at least one key=value"},
        FailureCase{"TrailingCommaInNetwork",
                    {"--network", "latency=0,"},
                    2,
                    "--network has an empty item (a comma too many?) in \"latency=0,\""},
        FailureCase{"UnknownThrowingMethod",
                    {"--headless", "--network", "throw=isReady:1", "--do", "quit"},
                    2,
                    "--network throw: no stand-in SDK method \"isReady\""},
        FailureCase{"ThrowOnTheIosRoad",
                    {"--platform", "ios", "--network", "throw=showAd:1"},
                    2,
                    "--network throw works on the android road only"},
        // Echoed input is quoted with its control characters escaped.
        FailureCase{
            "ActionWithAnEscapeSequence",
            {"--headless", "--do", "click InitQuenda; press \x1b[2J\x1b[H\rInitQuenda!"},
            2,
            R"(the action "press \u001b[2J\u001b[H\rInitQuenda!" holds a control character)"},
        FailureCase{"LabelOverTwoLines",
                    {"--headless", "--do", "click Init\nQuenda!"},
                    2,
                    R"(the action "click Init\nQuenda!" holds a control character)"},
        FailureCase{"OptionWithAnEscapeSequence",
                    {"--\x1b]0;title\x07"},
                    2,
                    R"(unknown option "--\u001b]0;title\u0007")"}),
    [](const auto& info) { return std::string(info.param.name); });

// Control characters from the command line and from the SDK's error texts
// reach the terminal as visible escapes: the notes quote what they echo, and
// each log entry stays one line.
TEST(PlayerRun, EchoesInputQuotedAndWritesEachLogEntryAsOneLine) {
  // Bell, backspace and delete are legal in a POSIX file name, so the report can be written and
  // its note has to quote them. The run gets raw characters from two more sources: the --set value
  // and the SDK's error text, which also holds a newline followed by a made-up log entry.
  const auto report = lumora::testing::TempPath("\a\b\x7f");
  const PlayerRun run =
      RunPlayer({"--headless", "--set", "ads.retry.maxAttempts=\x1b[31m3\rFAKE", "--network",
                 "fill=0,error=\x1b[2Jboom\n[exception] forged", "--inspect-json", report.string(),
                 "--do", "click InitQuenda; type 60300; click LoadReward; wait 300; quit"});
  std::filesystem::remove(report);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find(R"(lumora-player: setting "ads.retry.maxAttempts=\u001b[31m3\rFAKE": )"
                         "from --set"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("lumora-player: ad inspector report: \"" + report.parent_path().string() +
                         R"(/)" + std::to_string(getpid()) + R"(-\u0007\u0008\u007f")"),
            std::string::npos)
      << run.err;
  // Newline is not in the list because it ends the lines of both streams.
  for (const char raw : {'\x1b', '\r', '\a', '\b', '\x7f'}) {
    EXPECT_EQ(run.out.find(raw), std::string::npos) << int(raw) << " in\n" << run.out;
    EXPECT_EQ(run.err.find(raw), std::string::npos) << int(raw) << " in\n" << run.err;
  }
  EXPECT_NE(run.out.find(R"(\x1b[2Jboom\n[exception] forged)"), std::string::npos) << run.out;
  for (const std::string& line : run.Lines()) EXPECT_FALSE(line.starts_with("[exception] forged"));
}

// A key of the right shape draws no warning.
TEST(PlayerRun, WellFormedKeyDrawsNoWarning) {
  // The search is for the bare word, so a warning about anything else on standard error fails the
  // test too.
  const PlayerRun run =
      RunPlayer({"--headless", "--do", "quit", "--pub-key", "a1b2c3d4e5f60718293a4b5c6d7e8f90"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
}

// A wait too long for the clock lasts until the run is closed, rather than
// overflowing (which ended it at once, or failed under UBSan).
class PlayerLongWait : public ::testing::TestWithParam<const char*> {};

TEST_P(PlayerLongWait, LastsUntilTheRunIsClosed) {
  const std::string wait = std::string("wait ") + GetParam();
  // TimeLimit is given the note that announces the wait and 1500 ms. The run has to be ended from
  // outside, so stopped is the good result here and the exit status is only printed, not checked.
  const PlayerRun run = RunPlayer({"--headless", "--do", wait + "; quit"}, {},
                                  TimeLimit{"lumora-player: > " + wait, 1500ms});
  EXPECT_TRUE(run.stopped) << "status " << run.status << "\n" << run.err;
  // The player notes the actions it plays, so the absence of "> quit" shows that the wait did not
  // come to an end by itself.
  EXPECT_EQ(run.err.find("> quit"), std::string::npos) << run.err;
}

// The first is 2^63 - 1. The second fits as milliseconds but not as nanoseconds: 9223372036855 ms
// are 9223372036855000000 ns, 224193 above what a signed 64-bit count holds.
INSTANTIATE_TEST_SUITE_P(Durations, PlayerLongWait,
                         ::testing::Values("9223372036854775807",  // the largest a wait takes
                                           "9223372036855"));      // past the clock's nanoseconds

// A display variable that leads to no display, or an SDL video driver with
// no screen, runs headless with a note, so a run without "quit" still ends.
struct DisplayCase {
  const char* name;
  lumora::testing::Environment env;
  const char* note;
};

void PrintTo(const DisplayCase& c, std::ostream* out) { *out << c.name; }

class PlayerWithoutScreen : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(PlayerWithoutScreen, RunsHeadlessAndEnds) {
  lumora::testing::Environment env = GetParam().env;
  // Cleared in every case, so that a Wayland session on the machine cannot give the player a real
  // screen.
  env.emplace_back("WAYLAND_DISPLAY", "");
  // Neither --headless nor quit is given: the player must find out for itself that there is no
  // screen, and end when its script does. The 15 s limit turns a run that stays open into a
  // failure rather than a hang.
  const PlayerRun run = RunPlayer({"--do", "click RewardIsReady"}, env,
                                  TimeLimit{"lumora-player: > click RewardIsReady", 15s});
  EXPECT_FALSE(run.stopped) << run.err;
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find(GetParam().note), std::string::npos) << run.err;
  EXPECT_EQ(run.Lines(), (Lines{"RewardIsReady!", "qiv reward ad  isReady: False"}));
}

// An empty DISPLAY counts as unset, as the first note says. In the other cases DISPLAY has a
// value, so the player has to look at the driver SDL ended up with: offscreen when none is asked
// for, or else the one named in SDL_VIDEODRIVER.
INSTANTIATE_TEST_SUITE_P(
    Displays, PlayerWithoutScreen,
    ::testing::Values(
        DisplayCase{"NoDisplayVariable",
                    {{"DISPLAY", ""}},
                    "no display (DISPLAY and WAYLAND_DISPLAY are unset): running headless"},
        DisplayCase{"DisplayThatIsNotThere",
                    {{"DISPLAY", ":9999"}},
                    "no display (SDL has only its \"offscreen\" video driver): running headless"},
        DisplayCase{"OffscreenDriver",
                    {{"DISPLAY", ":9999"}, {"SDL_VIDEODRIVER", "offscreen"}},
                    "no display (SDL has only its \"offscreen\" video driver): running headless"},
        DisplayCase{"DummyDriver",
                    {{"DISPLAY", ":9999"}, {"SDL_VIDEODRIVER", "dummy"}},
                    "no display (SDL has only its \"dummy\" video driver): running headless"}),
    [](const auto& info) { return std::string(info.param.name); });

// The failing click does not take back what came before it: the first click's lines must have
// reached standard output although the run ends with 1.
TEST(PlayerRun, ActionsBeforeAFailureTakeEffect) {
  const PlayerRun run = RunPlayer({"--headless", "--do", "click RewardIsReady; click Nope"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.Lines(), (Lines{"RewardIsReady!", "qiv reward ad  isReady: False"}));
}

// Help goes to standard output and counts as success, unlike a usage error, which writes to
// standard error and gives 2. The list includes a variable, since the attribution key is given
// that way and not by an option.
TEST(PlayerRun, HelpListsTheOptions) {
  const PlayerRun run = RunPlayer({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* option : {"--scene", "--headless", "--do", "--script", "--pub-key", "--network",
                             "--platform", "--resources", "LUMORA_APPSFLYER_DEV_KEY"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

// With these the attribution client starts; config-check without them logs a warning in place of
// the conversion data.
const lumora::testing::Environment kAttribution = {
    {"LUMORA_APPSFLYER_DEV_KEY", "QwErTyUiOpAsDfGhJkLzXc"},
    {"LUMORA_APPSFLYER_APP_ID", "6543210987654321"},
};

TEST(PlayerConfigCheck, HeadlessRunLogsTheCheckAndTheAttributionAnswer) {
  // No --do is given, so the scene's own walk-through plays and has to leave time for the
  // conversion data to arrive before it quits.
  const PlayerRun run = RunPlayer({"--headless", "--scene", "config-check"}, kAttribution);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(
      run.Lines(),
      (Lines{
          "Null Test Main", "InitReporter", "InitAppsFlyer",
          R"(AppsFlyerTrackerCallbacks:: got conversion data = {"af_status":"Organic","af_message":"organic install","is_first_launch":true})"}));
  // A failure message gives the variable's name and not its value.
  for (const auto& [name, value] : kAttribution) {
    EXPECT_EQ(run.out.find(value), std::string::npos) << name;
    EXPECT_EQ(run.err.find(value), std::string::npos) << name;
  }
}

TEST(PlayerConfigCheck, ResourceFolderOfTheUsersChoice) {
  const std::filesystem::path folder = lumora::testing::TempPath("player-resources");
  std::filesystem::create_directories(folder);
  // The content is not JSON, and the expected log has no line about it: the check passes on to its
  // next step all the same. The script has no quit, since a headless run ends when its actions are
  // done.
  std::ofstream(folder / "NullPackConfig.json") << "not a record";
  const PlayerRun run = RunPlayer({"--headless", "--scene", "config-check", "--resources",
                                   folder.string(), "--do", "frames 3"});
  std::filesystem::remove_all(folder);
  EXPECT_EQ(run.status, 0) << run.err;
  // Without the attribution settings the host warns and starts no client.
  EXPECT_EQ(run.Lines(), (Lines{"Null Test Main", "InitReporter", "InitAppsFlyer",
                                "[warning] AppsFlyerBehaviour: setting \"appsflyer.devKey\" is not "
                                "set; the attribution client is not started"}));
}

// A config of 3 GB (sparse: it takes no disk) is refused unread with one
// warning, and the check goes on as without it.
TEST(PlayerConfigCheck, ResourceOverTheSizeCapIsOneWarningAndTheCheckGoesOn) {
  const std::filesystem::path folder = lumora::testing::TempPath("player-huge-resources");
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "NullPackConfig.json") << "{";
  // Extends the one-byte file without writing data. 3 << 30 is 3221225472 bytes, more than a
  // 32-bit int can hold, so the shift is done in uintmax_t.
  std::filesystem::resize_file(folder / "NullPackConfig.json", std::uintmax_t{3} << 30);
  const PlayerRun run = RunPlayer({"--headless", "--scene", "config-check", "--resources",
                                   folder.string(), "--do", "frames 3"});
  std::filesystem::remove_all(folder);
  EXPECT_EQ(run.status, 0) << run.err;
  // Apart from the refusal, these are the lines of the test above: the oversized file changes
  // nothing else in the log.
  EXPECT_EQ(run.Lines(), (Lines{"Null Test Main",
                                "[warning] NullTest: resource \"NullPackConfig\" refused: larger "
                                "than 1 MiB, the most a resource may hold; the check goes on "
                                "without it",
                                "InitReporter", "InitAppsFlyer",
                                "[warning] AppsFlyerBehaviour: setting \"appsflyer.devKey\" is not "
                                "set; the attribution client is not started"}));
}

// The stand-in SDK throws from its show call once, as a broken one would:
// the click that hit it says so, and the next click shows the video.
TEST(PlayerGameDemo, AFailedShowLeavesWatchAdWorking) {
  // throw=showRewardAd:1 makes the first show call throw and later ones work. latency=0 and the
  // wait give the video time to load before the first click, so that click meets the show call and
  // not a load.
  const PlayerRun run = RunPlayer(
      {"--headless", "--scene", "game-demo", "--network", "latency=0,throw=showRewardAd:1", "--do",
       "wait 500; click Watch Ad; click Watch Ad; wait 1500; quit"},
      kAttribution);
  EXPECT_EQ(run.status, 0) << run.err;
  const Lines lines = run.Lines();
  const auto failed =
      std::find(lines.begin(), lines.end(), "game: the rewarded video failed; try again");
  ASSERT_NE(failed, lines.end()) << run.out;
  // The line found may be the last one, and the line after it is read next.
  ASSERT_NE(failed + 1, lines.end());
  EXPECT_EQ(*(failed + 1),
            "[exception] java.lang.IllegalStateException: showRewardAd: scripted failure");
  // Searched from the failure on, so the reward must come after it; a total of 10 means the failed
  // show granted nothing.
  EXPECT_TRUE(std::find(failed, lines.end(), "game: reward granted: +10 coins, total 10") !=
              lines.end())
      << run.out;
}

// A start whose load throws: the first click loads again, and the video it
// waited for is shown.
TEST(PlayerGameDemo, AFailedLoadAtTheStartIsMendedByTheNextClick) {
  // Here the load made by Start throws, so no ad is on its way when the button is clicked. One
  // click has to load, wait for the video and show it, all within 1500 ms.
  const PlayerRun run =
      RunPlayer({"--headless", "--scene", "game-demo", "--network", "throw=loadRewardAd:1", "--do",
                 "wait 500; click Watch Ad; wait 1500; quit"},
                kAttribution);
  EXPECT_EQ(run.status, 0) << run.err;
  const Lines lines = run.Lines();
  const auto failed =
      std::find(lines.begin(), lines.end(),
                "[exception] Start threw: java.lang.IllegalStateException: loadRewardAd: "
                "scripted failure");
  ASSERT_NE(failed, lines.end()) << run.out;
  EXPECT_TRUE(std::find(failed, lines.end(), "game: reward granted: +10 coins, total 10") !=
              lines.end())
      << run.out;
}

TEST(PlayerGameDemo, HeadlessRunGrantsTwoRewards) {
  const PlayerRun run = RunPlayer({"--headless", "--scene", "game-demo"}, kAttribution);
  EXPECT_EQ(run.status, 0) << run.err;
  const Lines lines = run.Lines();
  const auto first =
      std::find(lines.begin(), lines.end(), "game: reward granted: +10 coins, total 10");
  ASSERT_NE(first, lines.end()) << run.out;
  // The second search starts at the first reward, so the order is checked, and the total of 20
  // shows that both were counted.
  EXPECT_TRUE(std::find(first, lines.end(), "game: reward granted: +10 coins, total 20") !=
              lines.end())
      << run.out;
  EXPECT_TRUE(Contains(lines, "PlexaLog->Ads Init -> True"));
}

TEST(PlayerGameDemo, SetRetryAndPreloadRecoverFromAFailedLoadAndRefillAfterEachReward) {
  // With preload set a new video is loaded after each reward without a click, which is why the
  // expected log ends with a video that is ready and not shown.
  const PlayerRun run =
      RunPlayer({"--headless", "--scene", "game-demo", "--network", "fill=0.5", "--set",
                 "ads.retry.maxAttempts=5", "--set", "ads.retry.baseDelayMs=200", "--set",
                 "ads.rewarded.preload=true"},
                kAttribution);
  EXPECT_EQ(run.status, 0) << run.err;
  Lines manager;  // the manager's lines and the game's, in order
  // The log is cut down to what can be compared: lines of the ads manager and the game stay as
  // they are, others are dropped, and a retry line becomes the word "retry" once its figures are
  // checked, since its delay is random.
  for (const std::string& line : run.Lines()) {
    if (line.starts_with("PlexaLog->reward ad load retry")) {
      // The delay is 200 ms less a random tenth at most: 180 to 200 ms.
      const std::string head =
          "PlexaLog->reward ad load retry, slotid: 60300 ,attempt: 1/5 ,delay: ";
      ASSERT_TRUE(line.starts_with(head)) << line;
      // stoi stops at the blank before "ms", so "187 ms" gives 187. The head is checked first, or
      // substr could cut at the wrong place.
      const int delay = std::stoi(line.substr(head.size()));
      EXPECT_TRUE(delay >= 180 && delay <= 200) << line;
      EXPECT_TRUE(line.ends_with(" ms")) << line;
      manager.push_back("retry");
    } else if (line.starts_with("PlexaLog->") || line.starts_with("game: ")) {
      manager.push_back(line);
    }
  }
  // The stand-in's seeded draws fail the first load only.
  EXPECT_EQ(
      manager,
      (Lines{
          "PlexaLog->Ads Init -> True", "game: loading a rewarded video",
          "PlexaLog->reward ad on load error, slotid: 60300 ,error: no fill", "retry",
          "game: the rewarded video failed to load (no fill); the ads manager tries again",
          "PlexaLog->reward ad on load success , slotid: 60300", "game: a rewarded video is ready",
          "game: showing the rewarded video", "PlexaLog->reward ad on show start , slotid: 60300",
          "PlexaLog->reward ad on show finish , slotid: 60300 ,isReward: True",
          "game: reward granted: +10 coins, total 10",
          "PlexaLog->reward ad on load success , slotid: 60300", "game: a rewarded video is ready",
          "game: showing the rewarded video", "PlexaLog->reward ad on show start , slotid: 60300",
          "PlexaLog->reward ad on show finish , slotid: 60300 ,isReward: True",
          "game: reward granted: +10 coins, total 20",
          "PlexaLog->reward ad on load success , slotid: 60300",
          "game: a rewarded video is ready"}))
      << run.out;
  EXPECT_NE(run.err.find("lumora-player: setting \"ads.rewarded.preload=true\": from --set"),
            std::string::npos)
      << run.err;
}

TEST(PlayerGameDemo, SetRefusesASecretWithoutShowingIt) {
  const PlayerRun run = RunPlayer({"--headless", "--scene", "game-demo", "--set",
                                   "lumora.pubKey=0123456789abcdef0123456789abcdef"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--set does not take \"lumora.pubKey\": it holds a secret; give it with "
                         "--pub-key or $LUMORA_PUB_KEY"),
            std::string::npos)
      << run.err;
  // Both streams are searched at once for half of the key, which is written twice, so either half
  // in the output fails the test.
  EXPECT_EQ((run.out + run.err).find("0123456789abcdef"), std::string::npos);
}

}  // namespace
