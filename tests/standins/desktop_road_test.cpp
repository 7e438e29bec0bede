// StartDesktopRoad: the one-call start of the desktop road, and how an
// installed package's jars are found from its header's path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/field.h>
#include <lumora/platform/java/object.h>
#include <lumora/platform/java/vm.h>
#include <lumora/standins/desktop_road.h>

namespace {

namespace fs = std::filesystem;
using lumora::standins::DesktopRoadOptions;
using lumora::standins::StartDesktopRoad;
using lumora::standins::detail::InstalledClassPath;
using plexa::java::Class;

// getProperty returns null for a property that is not set, hence the optional: an empty one
// compares unequal to any expected text, so the check fails instead of the call. It needs a
// running VM, so call it after StartDesktopRoad.
std::optional<std::string> SystemProperty(const std::string& name) {
  return Class::ForName("java.lang.System")
      .CallStatic<std::optional<std::string>>("getProperty", name);
}

bool HasActivity() {
  return !plexa::java::StaticField(Class::ForName("plexa.engine.PlexaPlayer"), "currentActivity")
              .Get()
              .IsNull();
}

// A process takes one start only (see ASecondStartIsRefusedByTheVm), so each case that starts the
// road needs a process of its own.
TEST(DesktopRoad, StartsTheVmWithThePackageJarsThenTheGamesEntriesAndOptions) {
  DesktopRoadOptions options;
  options.jvmOptions = {"-Dlumora.game.option=on"};
  options.classPath = {"game-one.jar", "game-two"};
  StartDesktopRoad(options);

  EXPECT_TRUE(plexa::Engine::IsMainThread());
  EXPECT_EQ(lumora::SelectedAdPlatform(), lumora::AdPlatform::Android);
  // The colon separates entries. With package jars "a.jar:b.jar" the whole property must read
  // "a.jar:b.jar:game-one.jar:game-two", so this checks the order as well as the presence of the
  // entries.
  EXPECT_EQ(SystemProperty("java.class.path"),
            std::string(LUMORA_STANDINS_CLASS_PATH) + ":game-one.jar:game-two");
  EXPECT_EQ(SystemProperty("lumora.game.option"), "on");
  EXPECT_TRUE(HasActivity());
}

TEST(DesktopRoad, TheIosRoadStillHostsTheJavaStandIns) {
  DesktopRoadOptions options;
  options.platform = lumora::AdPlatform::iOS;
  StartDesktopRoad(options);
  EXPECT_EQ(lumora::SelectedAdPlatform(), lumora::AdPlatform::iOS);
  // With no game entries the class path must equal the package's exactly, without a trailing
  // colon.
  EXPECT_EQ(SystemProperty("java.class.path"), std::string(LUMORA_STANDINS_CLASS_PATH));
  EXPECT_TRUE(HasActivity());
}

// What the VM prints (here its table of flags, which it prints on
// standard output by default) goes where the options say: standard error,
// with standard output left to the game.
TEST(DesktopRoad, TheVmsOutputCanGoToStandardError) {
  DesktopRoadOptions options;
  options.jvmOptions = {"-XX:+PrintFlagsFinal"};
  options.vmOutputToStandardError = true;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // The VM prints the flag table while it starts, so both captures must already be running here.
  StartDesktopRoad(options);
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Global flags"), std::string::npos) << err;
  // Checking both streams matters: a VM that wrote the table to each of them would pass the check
  // above alone.
  EXPECT_EQ(out.find("Global flags"), std::string::npos) << out;
}

TEST(DesktopRoad, ASecondStartIsRefusedByTheVm) {
  StartDesktopRoad();
  // The first start stands outside the expectation, so an error there fails the case instead of
  // passing for the refusal.
  EXPECT_THROW(StartDesktopRoad(), plexa::java::Error);
}

// An installed layout: PREFIX/include/lumora/standins/desktop_road.h and the
// jars in PREFIX/share/lumora/java.
class InstalledLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the fixture's cases in separate directories.
    prefix = fs::temp_directory_path() /
             ("lumora-road-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left, so that an old jar cannot satisfy the
    // missing-jar case.
    fs::remove_all(prefix);
    fs::create_directories(prefix / "include/lumora/standins");
    fs::create_directories(java());
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test looks for it. A stream creates no directories, so they come first.
    std::ofstream(header()) << "#pragma once\n";
  }
  void TearDown() override { fs::remove_all(prefix); }
  fs::path java() const { return prefix / "share/lumora/java"; }
  fs::path header() const { return prefix / "include/lumora/standins/desktop_road.h"; }
  // The content is plain text, not an archive: these cases exercise the lookup of paths, and no VM
  // loads the files.
  void Jar(const char* name) const { std::ofstream(java() / name) << "jar"; }

  fs::path prefix;
};

TEST_F(InstalledLayout, FindsBothJarsBesideTheHeadersAlsoThroughDotDotPaths) {
  Jar("lumora-engine.jar");
  Jar("lumora-standins.jar");
  const std::string expected =
      (java() / "lumora-engine.jar").string() + ":" + (java() / "lumora-standins.jar").string();
  EXPECT_EQ(InstalledClassPath(header().string()), expected);
  // As pkg-config's ${pcfiledir}/../../include spells it.
  const fs::path viaPcFile = prefix / "lib/pkgconfig/../../include/lumora/standins/desktop_road.h";
  // The expected text has no dot-dot parts, so PREFIX/lib/pkgconfig/../../include must be reduced
  // to PREFIX/include. PREFIX/lib is never created, so the reduction has to work on the path's
  // text.
  EXPECT_EQ(InstalledClassPath(viaPcFile.string()), expected);
}

TEST_F(InstalledLayout, AMissingJarIsNamedWithTheWayOut) {
  Jar("lumora-engine.jar");
  try {
    // The result is dropped because only the error counts; the try block lets its whole message be
    // compared.
    InstalledClassPath(header().string());
    FAIL() << "no error";
  } catch (const plexa::java::Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "the desktop road cannot start: no " + (java() / "lumora-standins.jar").string() +
                  " beside the installed headers (define LUMORA_STANDINS_CLASS_PATH as the jars' "
                  "class path)");
  }
}

}  // namespace
