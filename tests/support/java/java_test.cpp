/*
 * Starts one Java VM per process and makes a test fail for warnings and errors the VM prints. The
 * VM's print hook echoes each text and appends it to a buffer under a mutex; TakeVmOutput()
 * empties that buffer and VmWarnings() picks out the suspicious lines. JavaTest does this on both
 * sides of a test, so output from before it is reported apart from its own.
 */
#include "java/java_test.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>

namespace lumora::testing {
namespace {

// The VM can print from several threads, so g_output is touched only under this lock.
std::mutex g_outputMutex;
std::string g_output;

jint JNICALL CaptureVmOutput(FILE* /*stream*/, const char* format, va_list args) {
  char small[1024];
  // vsnprintf uses up its va_list, so the first attempt works on a copy and args is left for a
  // second. A text of 1023 characters fits with its terminator; one of 1024 takes the second pass
  // at full length.
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (length <= 0) return length;
  std::string text;
  if (static_cast<std::size_t>(length) < sizeof small) {
    text.assign(small, static_cast<std::size_t>(length));
  } else {
    text.resize(static_cast<std::size_t>(length));
    std::vsnprintf(text.data(), text.size() + 1, format, args);
  }
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::lock_guard lock(g_outputMutex);
  g_output += text;
  return length;
}

void AddIfPresent(std::string& classpath, const char* jar) {
  // A jar that is not on disk is left out, and the colon goes in only between entries that were
  // added.
  if (jar == nullptr || *jar == '\0' || !std::filesystem::exists(jar)) return;
  if (!classpath.empty()) classpath += ':';
  classpath += jar;
}

std::vector<std::string> SplitOptions(const char* text) {
  std::vector<std::string> options;
  if (text == nullptr) return options;
  std::istringstream in(text);
  // Splits at white space and knows no quoting, so an option cannot contain a space.
  for (std::string option; in >> option;) options.push_back(option);
  return options;
}

bool ContainsNoCase(const std::string& line, const std::string& word) {
  auto it = std::search(line.begin(), line.end(), word.begin(), word.end(), [](char a, char b) {
    // tolower is undefined for negative values other than EOF, hence the casts.
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
  return it != line.end();
}

}  // namespace

std::string JavaTestClasspath() {
  std::string classpath;
  AddIfPresent(classpath, LUMORA_ENGINE_JAR);
  AddIfPresent(classpath, LUMORA_STANDINS_JAR);
  AddIfPresent(classpath, LUMORA_JAVA_TEST_JAR);
  return classpath;
}

plexa::java::Vm& EnsureJavaVm(const std::string& firstJar) {
  // The initialiser runs once, so firstJar counts only in the call that starts the VM; a later
  // call's value is ignored.
  static plexa::java::Vm* vm = [&] {
    // No performance-data file in /tmp: suites running side by side (and test
    // runs of other checkouts) can meet a file of the same process id there,
    // about which the VM prints a warning that fails the test.
    std::vector<std::string> options = {"-Xcheck:jni", "-XX:-UsePerfData"};
    // Extra options for a debugging session, e.g. "-verbose:jni".
    for (std::string& option : SplitOptions(std::getenv("LUMORA_JVM_OPTIONS"))) {
      options.push_back(std::move(option));
    }
    plexa::java::VmHooks hooks;
    hooks.vfprintf = &CaptureVmOutput;
    const std::string classpath =
        firstJar.empty() ? JavaTestClasspath() : firstJar + ":" + JavaTestClasspath();
    return &plexa::java::Vm::Create(classpath, options, hooks);
  }();
  return *vm;
}

std::string TakeVmOutput() {
  std::lock_guard lock(g_outputMutex);
  std::string output;
  output.swap(g_output);
  return output;
}

std::vector<std::string> VmWarnings(const std::string& output) {
  std::vector<std::string> warnings;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    // A plain substring test: a line that merely mentions errors counts too.
    if (ContainsNoCase(line, "warning") || ContainsNoCase(line, "error")) {
      warnings.push_back(line);
    }
  }
  return warnings;
}

void JavaTest::SetUp() {
  EnsureJavaVm();
  // What the VM printed while starting counts against the first test.
  for (const std::string& line : VmWarnings(TakeVmOutput())) {
    ADD_FAILURE() << "the Java VM printed before the test: " << line;
  }
}

void JavaTest::TearDown() {
  for (const std::string& line : VmWarnings(TakeVmOutput())) {
    ADD_FAILURE() << "the Java VM printed: " << line;
  }
}

}  // namespace lumora::testing
