#pragma once

// Support of suites that need a Java VM. The VM starts once per process with
// the engine's jar, the stand-ins' jar (when it is built), the Java suites'
// own test classes and -Xcheck:jni. Everything the VM prints goes through a
// hook: it is echoed to standard error and kept, and a test fails when the
// VM printed a warning (JNI checks included) while it ran.
//
//   class MyTest : public lumora::testing::JavaTest {};
//   TEST_F(MyTest, Calls) { plexa::java::Object::New("plexa.test.Counter"); }

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumora/platform/java/vm.h>

namespace lumora::testing {

// Starts the VM on the first call, with `firstJar` (when given) before the
// usual class path; later calls return it.
plexa::java::Vm& EnsureJavaVm(const std::string& firstJar = {});

// The class path the VM starts with (entries that exist on disk).
std::string JavaTestClasspath();

// Everything the VM printed since the last call, which forgets it.
std::string TakeVmOutput();

// The lines of `output` that are warnings or errors of the VM.
std::vector<std::string> VmWarnings(const std::string& output);

class JavaTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace lumora::testing
