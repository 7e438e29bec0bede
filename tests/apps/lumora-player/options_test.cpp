// The player's command line and its action scripts.
#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumora::player {
namespace {

using Args = std::vector<std::string>;

TEST(PlayerOptions, DefaultsAreTheAdsTestPanelOnAndroidInAWindow) {
  const Options options = ParseCommandLine({});
  EXPECT_EQ(options.scene, SceneName::AdsTest);
  EXPECT_FALSE(options.headless);
  // Unset, not empty: no script was given, which differs from a script without actions.
  EXPECT_FALSE(options.actions.has_value());
  EXPECT_FALSE(options.pubKey.has_value());
  EXPECT_FALSE(options.ios);
  EXPECT_EQ(options.network, NetworkOptions{});
  EXPECT_EQ(options.width, 1280);
  EXPECT_EQ(options.height, 960);
}

TEST(PlayerOptions, EveryOptionIsRead) {
  const Options options =
      ParseCommandLine({"--scene", "game-demo", "--headless", "--do", "frames 2; quit", "--pub-key",
                        "abc", "--network", "latency=50,fill=0.5,reward=1", "--platform", "ios",
                        "--resources", ::testing::TempDir(), "--size", "800x600"});
  EXPECT_EQ(options.scene, SceneName::GameDemo);
  EXPECT_TRUE(options.headless);
  ASSERT_TRUE(options.actions.has_value());
  // An Action is a kind, a text and a number; the two left out of Quit take their defaults. The
  // semicolon splits the one argument into both actions.
  EXPECT_EQ(*options.actions,
            (std::vector<Action>{{ActionKind::Frames, "", 2}, {ActionKind::Quit}}));
  EXPECT_EQ(options.pubKey, "abc");
  EXPECT_EQ(options.network.latencyMs, 50);
  EXPECT_EQ(options.network.fillRate, 0.5);
  EXPECT_EQ(options.network.rewardRate, 1.0);
  EXPECT_TRUE(options.ios);
  EXPECT_EQ(options.resources, std::filesystem::path(::testing::TempDir()));
  EXPECT_EQ(options.width, 800);
  EXPECT_EQ(options.height, 600);
}

TEST(PlayerOptions, SceneNamesRoundTrip) {
  for (const char* name : {"ads-test", "config-check", "game-demo"}) {
    EXPECT_EQ(ToString(ParseCommandLine({"--scene", name}).scene), name);
  }
}

// message need only be a part of the error text, which leaves the wording around it free.
struct BadCommandLine {
  Args args;
  const char* message;
};

// gtest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of its type;
// without it a failing case would be shown as raw bytes.
void PrintTo(const BadCommandLine& c, std::ostream* out) {
  for (const auto& arg : c.args) *out << arg << ' ';
}

class PlayerBadOptions : public ::testing::TestWithParam<BadCommandLine> {};

// FAIL() records the failure and returns, so a command line that is wrongly accepted never reaches
// the handler. An exception of another type is not caught here and fails the test too.
TEST_P(PlayerBadOptions, AreRefusedWithTheirReason) {
  try {
    ParseCommandLine(GetParam().args);
    FAIL() << "accepted";
  } catch (const UsageError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
        << error.what();
  }
}

// Scene names are matched by case. A second --do is refused even when it repeats the first. A size
// needs both numbers, and "0x10" shows that a width of zero is refused, not just a missing one.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerBadOptions,
    ::testing::Values(BadCommandLine{{"--scene"}, "--scene needs a value"},
                      BadCommandLine{{"--scene", "Ads-Test"}, "unknown scene \"Ads-Test\""},
                      BadCommandLine{{"--platform", "windows"}, "unknown platform \"windows\""},
                      BadCommandLine{{"--do", "quit", "--do", "quit"},
                                     "give --do or --script once"},
                      BadCommandLine{{"--size", "1280"}, "--size takes WIDTHxHEIGHT"},
                      BadCommandLine{{"--size", "0x10"}, "--size takes WIDTHxHEIGHT"},
                      BadCommandLine{{"-x"}, "unknown option \"-x\""}));

struct ActionCase {
  const char* text;
  Action action;
};

void PrintTo(const ActionCase& c, std::ostream* out) { *out << c.text; }

class PlayerActions : public ::testing::TestWithParam<ActionCase> {};

TEST_P(PlayerActions, ParseIntoTheirKindAndArgument) {
  EXPECT_EQ(ParseAction(GetParam().text), GetParam().action);
}

// Blanks around the action and after its verb go, while the one inside "Show Log" stays. "type"
// alone is valid and gives an empty text; "frames 0" is valid too, so zero is the lower bound of a
// count.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerActions,
    ::testing::Values(ActionCase{"click InitQuenda", {ActionKind::Click, "InitQuenda"}},
                      ActionCase{"  click   Show Log  ", {ActionKind::Click, "Show Log"}},
                      ActionCase{"type 60300", {ActionKind::Type, "60300"}},
                      ActionCase{"type 广告位 1", {ActionKind::Type, "广告位 1"}},
                      ActionCase{"type", {ActionKind::Type, ""}},
                      ActionCase{"wait 250", {ActionKind::Wait, "", 250}},
                      ActionCase{"frames 0", {ActionKind::Frames, "", 0}},
                      ActionCase{"screenshot docs/panel.png",
                                 {ActionKind::Screenshot, "docs/panel.png"}},
                      ActionCase{"quit", {ActionKind::Quit}}));

struct BadAction {
  const char* text;
  const char* message;
};

void PrintTo(const BadAction& c, std::ostream* out) { *out << c.text; }

class PlayerBadActions : public ::testing::TestWithParam<BadAction> {};

TEST_P(PlayerBadActions, AreRefusedWithTheirReason) {
  try {
    ParseAction(GetParam().text);
    FAIL() << "accepted";
  } catch (const UsageError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
        << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerBadActions,
    ::testing::Values(
        BadAction{"tap InitQuenda", "unknown action \"tap InitQuenda\""},
        BadAction{"Click InitQuenda", "unknown action"},
        BadAction{"click", "\"click\" needs the label of a control"},
        BadAction{"wait", "\"wait\" needs a time in milliseconds"},
        BadAction{"wait -5", "needs a whole number of at least 0"},
        BadAction{"wait 1.5", "needs a whole number of at least 0"},
        BadAction{"frames many", "needs a whole number of at least 0"},
        BadAction{"screenshot shot.jpg", "must end in .png"},
        BadAction{"quit now", "\"quit\" takes nothing"},
        BadAction{"click Init\x1b[2JQuenda",
                  R"(the action "click Init\u001b[2JQuenda" holds a control character)"},
        BadAction{"type \xff\xfe",
                  R"("type \xff\xfe" holds a control character or bytes that are not UTF-8)"}));

TEST(PlayerActionLists, DoSeparatesBySemicolonsAndScriptsByLinesWithComments) {
  // Blank items between separators are skipped, so a trailing semicolon adds no action.
  EXPECT_EQ(ParseActions("click A; ; wait 5;", ';'),
            (std::vector<Action>{{ActionKind::Click, "A"}, {ActionKind::Wait, "", 5}}));
  // The separator decides what ends an action: split by lines, "type a;b" keeps its semicolon. The
  // carriage return of a \r\n ending must not become part of a label, and a comment may be
  // indented.
  EXPECT_EQ(ParseActions("# set up\r\nclick Show Log\r\n\n  # scroll\ntype a;b\n", '\n'),
            (std::vector<Action>{{ActionKind::Click, "Show Log"}, {ActionKind::Type, "a;b"}}));
  EXPECT_TRUE(ParseActions("", ';').empty());
  EXPECT_THROW(ParseActions("click A; jump", ';'), UsageError);
}

TEST(PlayerNetworkSpec, ReadsEachSettingAndTheErrorToTheEnd) {
  NetworkOptions expected;
  expected.latencyMs = 0;
  expected.fillRate = 0.25;
  expected.rewardRate = 0.0;
  expected.loadError = "no fill, try later";
  // error takes everything after its equals sign, commas included, so it has to be the last
  // setting: the text here is "no fill, try later", not "no fill" followed by an unknown item.
  EXPECT_EQ(ParseNetwork("latency=0,fill=0.25,reward=0,error=no fill, try later"), expected);
  NetworkOptions error;
  error.loadError = "";
  EXPECT_EQ(ParseNetwork("error="), error);
  NetworkOptions throws;
  // Without a class name the throw is a java.lang.IllegalStateException. Blanks around the equals
  // sign and after the comma are dropped, and the entries keep their order.
  throws.throws = {{"isRewardAdReady", 2, "java.lang.IllegalStateException"},
                   {"showAd", 1, "java.lang.SecurityException"}};
  EXPECT_EQ(ParseNetwork("throw=isRewardAdReady:2, throw = showAd:1:java.lang.SecurityException"),
            throws);
  // A rate runs from 0 to 1. nan is neither below 0 nor above 1, so a check made only of those two
  // comparisons would let it pass.
  for (const char* bad :
       {"latency=-1", "latency=fast", "fill=1.5", "reward=-0.1", "fill=nan", "speed=3", "latency",
        // no items, or an empty one
        "", " ", "latency=0,", ",fill=1", "latency=0,,fill=1",
        // a throw needs a method, at least one call, and a class name if any
        "throw=showAd", "throw=:1", "throw=showAd:0", "throw=showAd:x", "throw=show Ad:1",
        "throw=showAd:1:", "throw=showAd:1:java..Oops", "throw=showAd:1:not a class"}) {
    EXPECT_THROW(ParseNetwork(bad), UsageError) << '"' << bad << '"';
  }
}

TEST(PlayerSettings, SetIsRepeatableAndSplitsAtTheFirstEquals) {
  const Options options = ParseCommandLine(
      {"--set", "ads.retry.maxAttempts=3", "--set", " ads.rewarded.preload =true", "--set",
       "game.motto=a=b", "--set", "ads.retry.maxAttempts=5", "--set", "empty="});
  // The list holds the settings as given, without merging: ads.retry.maxAttempts is there twice,
  // in order. Keys lose the blanks around them. "game.motto=a=b" gives the value "a=b", and
  // "empty=" gives an empty one.
  EXPECT_EQ(options.settings,
            (std::vector<std::pair<std::string, std::string>>{{"ads.retry.maxAttempts", "3"},
                                                              {"ads.rewarded.preload", "true"},
                                                              {"game.motto", "a=b"},
                                                              {"ads.retry.maxAttempts", "5"},
                                                              {"empty", ""}}));
  EXPECT_TRUE(ParseCommandLine({}).settings.empty());
}

// Keys are compared without regard to case or outer blanks, and the message uses the known
// spelling, so LUMORA.PUBKEY gets the same answer as lumora.pubKey.
TEST(PlayerSettings, SecretsAreRefusedWithTheirOwnSourceAndNeverEchoed) {
  const struct {
    const char* arg;
    const char* message;
  } cases[] = {
      {"lumora.pubKey=0123456789abcdef0123456789abcdef",
       "--set does not take \"lumora.pubKey\": it holds a secret; give it with --pub-key or "
       "$LUMORA_PUB_KEY"},
      {"LUMORA.PUBKEY=0123456789abcdef0123456789abcdef",
       "--set does not take \"lumora.pubKey\": it holds a secret; give it with --pub-key or "
       "$LUMORA_PUB_KEY"},
      {"appsflyer.devKey=0123456789abcdef0123456789abcdef",
       "--set does not take \"appsflyer.devKey\": it holds a secret; give it with "
       "$LUMORA_APPSFLYER_DEV_KEY"},
      {"appsflyer.appId=0123456789abcdef0123456789abcdef",
       "--set does not take \"appsflyer.appId\": it holds a secret; give it with "
       "$LUMORA_APPSFLYER_APP_ID"},
      {" talkingdata.appKey =0123456789abcdef0123456789abcdef",
       "--set does not take \"talkingdata.appKey\": it holds a secret; give it with "
       "$LUMORA_TALKINGDATA_APP_KEY"},
      {"ads.retry.maxAttempts",
       "--set takes KEY=VALUE, e.g. ads.retry.maxAttempts=3 (no '=' "
       "found)"},
      {"=3", "--set takes KEY=VALUE: the key is missing"},
  };
  for (const auto& c : cases) {
    try {
      ParseCommandLine({"--set", c.arg});
      // ADD_FAILURE() does not return, so the other cases are still tried.
      ADD_FAILURE() << c.arg << " accepted";
    } catch (const UsageError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
      // The secret values are this half written twice, so an echo of either half alone is caught
      // as well.
      EXPECT_EQ(std::string(error.what()).find("0123456789abcdef"), std::string::npos);
    }
  }
  EXPECT_THROW(ParseCommandLine({"--set"}), UsageError);
}

TEST(PlayerWalkThroughs, AdsTestPlaysInitTypeLoadReadyShowAndBannerThenQuits) {
  // The script is compared action by action. Each wait follows a call whose answer arrives later:
  // load, show, banner. Without the first one RewardIsReady could run before the ad has loaded.
  EXPECT_EQ(WalkThrough(SceneName::AdsTest),
            (std::vector<Action>{{ActionKind::Click, "InitQuenda"},
                                 {ActionKind::Type, "60300"},
                                 {ActionKind::Click, "LoadReward"},
                                 {ActionKind::Wait, "", 1000},
                                 {ActionKind::Click, "RewardIsReady"},
                                 {ActionKind::Click, "RewardShow"},
                                 {ActionKind::Wait, "", 1000},
                                 {ActionKind::Click, "ShowBanner"},
                                 {ActionKind::Wait, "", 1000},
                                 {ActionKind::Quit}}));
  for (SceneName scene : {SceneName::ConfigCheck, SceneName::GameDemo}) {
    // The other scenes are held only to ending with quit; back() needs a script that is not empty.
    EXPECT_EQ(WalkThrough(scene).back(), Action{ActionKind::Quit});
  }
}

}  // namespace
}  // namespace lumora::player
