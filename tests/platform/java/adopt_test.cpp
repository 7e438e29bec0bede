// The device road: a VM started by someone else (on a phone, the system,
// reaching us through JNI_OnLoad) is adopted by the bridge. Runs without the
// shared fixture, which would start the VM itself.

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <lumora/platform/java/java.h>

#include "java/java_test.h"

namespace {

using plexa::java::Class;
using plexa::java::Object;
using plexa::java::Vm;

std::mutex g_outputMutex;
std::string g_output;

jint JNICALL Capture(FILE*, const char* format, va_list args) {
  char line[2048];
  const int length = std::vsnprintf(line, sizeof line, format, args);
  std::fputs(line, stderr);
  std::lock_guard lock(g_outputMutex);
  g_output += line;
  return length;
}

JavaVM* StartRawVm() {
  std::string classpath = "-Djava.class.path=" + lumora::testing::JavaTestClasspath();
  char checkJni[] = "-Xcheck:jni";
  char vfprintfName[] = "vfprintf";
  JavaVMOption options[] = {{classpath.data(), nullptr},
                            {checkJni, nullptr},
                            {vfprintfName, reinterpret_cast<void*>(&Capture)}};
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = 3;
  args.options = options;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
  return vm;
}

TEST(JavaVmAdopt, AVmStartedElsewhereIsAdoptedFromAnAttachedThread) {
  JavaVM* raw = StartRawVm();
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(Vm::Current(), nullptr);

  // Adopting needs a thread the VM knows.
  bool refused = false;
  std::thread stranger([&] {
    try {
      Vm::Adopt(raw);
    } catch (const plexa::java::Error&) {
      refused = true;
    }
  });
  stranger.join();
  EXPECT_TRUE(refused);
  EXPECT_EQ(Vm::Current(), nullptr);

  Vm& vm = Vm::Adopt(raw);
  EXPECT_EQ(vm.Raw(), raw);
  EXPECT_EQ(&Vm::Adopt(raw), &vm);
  EXPECT_THROW(Vm::Create("", {}), plexa::java::Error);

  const Object counter = Object::New("plexa.test.Counter");
  EXPECT_EQ(counter.Call<std::int32_t>("add", 3), 3);
  // The natives of the engine's Java side are registered.
  Class::ForName("plexa.test.Sender").CallStatic("send", "Nobody", "OnText", "x");

  std::optional<std::string> fromThread;
  std::thread worker([&] {
    fromThread =
        Object::New("plexa.test.Calls$Inner").Call<std::optional<std::string>>("hello", "thread");
  });
  worker.join();
  EXPECT_EQ(fromThread, "hello thread");

  std::lock_guard lock(g_outputMutex);
  EXPECT_EQ(g_output.find("WARNING"), std::string::npos) << g_output;
}

}  // namespace
