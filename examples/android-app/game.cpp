// The game's own native library in the Java-first road: the natives that the
// activity (GameActivity.java) calls, over the game's C++ shared with the
// iOS example (examples/common/reward_game.cpp), which loads a rewarded video
// through the ads manager, shows it once it is ready, and listens on the
// API's close list. The plugin's library is already loaded and has adopted
// the VM.

#include <jni.h>

#include <string>

#include "reward_game.h"

namespace {

// The key as a C++ text; none when it cannot be copied (no C++ exception may
// unwind into the Java frames, and the game then reports its failed start).
std::string Text(JNIEnv* env, jstring text) noexcept {
  try {
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) return {};
    std::string copy(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
  } catch (...) {
    return {};
  }
}

}  // namespace

extern "C" JNIEXPORT void JNICALL
Java_lumora_example_GameActivity_nativeStart(JNIEnv* env, jclass, jstring publisherKey) {
  ExampleGame_Start(Text(env, publisherKey).c_str());
}

extern "C" JNIEXPORT jboolean JNICALL Java_lumora_example_GameActivity_nativeFrame(JNIEnv*,
                                                                                   jclass) {
  return ExampleGame_Frame() ? JNI_TRUE : JNI_FALSE;
}

extern "C" JNIEXPORT jstring JNICALL Java_lumora_example_GameActivity_nativeOutcome(JNIEnv* env,
                                                                                    jclass) {
  return env->NewStringUTF(ExampleGame_Outcome());
}
