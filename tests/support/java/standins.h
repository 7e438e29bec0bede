#pragma once

// Access to the desktop stand-ins from C++ tests: the Java-side recorder of
// contract calls, the network and analytics controls, and the host activity.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <lumora/platform/engine/engine.h>
#include <lumora/platform/java/method.h>
#include <lumora/platform/java/object.h>

#include "java/java_test.h"
#include "log_capture.h"

namespace lumora::testing {

inline plexa::java::Class Recorder() {
  return plexa::java::Class::ForName("plexa.standins.Recorder");
}
inline plexa::java::Class Network() {
  return plexa::java::Class::ForName("plexa.standins.NetworkControl");
}
inline plexa::java::Class Analytics() {
  return plexa::java::Class::ForName("plexa.standins.AnalyticsControl");
}

// The recorded contract calls, one per element.
inline std::vector<std::string> RecordedCalls(const std::string& prefix = "") {
  const auto dump = Recorder().CallStatic<std::optional<std::string>>("dumpOf", prefix);
  std::vector<std::string> lines;
  std::size_t start = 0;
  const std::string& text = dump.value_or("");
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

inline std::string Redacted(const std::string& key) {
  return Recorder().CallStatic<std::optional<std::string>>("redacted", key).value_or("");
}

// A fresh VM-side state for each test: recorder, network (no latency) and
// analytics reset, and a host activity installed.
class StandinTest : public lumora::testing::JavaTest {
 protected:
  void SetUp() override {
    lumora::testing::JavaTest::SetUp();
    plexa::Engine::BindMainThread();
    Recorder().CallStatic<void>("reset");
    Network().CallStatic<void>("reset");
    Network().CallStatic<void>("latencyMs", 0);
    Network().CallStatic<void>("showDurationMs", 0);
    Analytics().CallStatic<void>("reset");
  }

  static void InstallActivity() {
    plexa::java::Class::ForName("plexa.standins.HostActivity").CallStatic<void>("install");
  }

  // Lets the SDK thread finish its work and delivers what it sent.
  static void Settle() {
    ASSERT_TRUE(Network().CallStatic<bool>("awaitIdle", 5000));
    plexa::Engine::Step();
  }

  lumora::testing::LogCapture log;
};

}  // namespace lumora::testing
