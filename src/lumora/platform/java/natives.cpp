// The native methods of the engine's Java side. Each entry point catches
// everything: a C++ exception must never unwind into the Java frames.

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/messages.h>
#include <lumora/platform/java/env.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/proxy.h>
#include <lumora/platform/java/text.h>
#include <lumora/platform/java/vm.h>
#include <lumora/platform/java/vm_state.h>

namespace plexa::java::detail {
namespace {

void JNICALL SendMessageNative(JNIEnv* env, jclass, jstring objectName, jstring methodName,
                               jstring text) noexcept {
  try {
    plexa::SendMessage(ReadJavaString(env, objectName).value_or(std::string()),
                       ReadJavaString(env, methodName).value_or(std::string()),
                       ReadJavaString(env, text).value_or(std::string()));
  } catch (...) {
    RethrowToJava(env, "PlexaPlayer.SendMessage");
  }
}

ProxyValue ToProxyValue(JNIEnv* env, const Jdk& jdk, jobject value) {
  if (value == nullptr) return std::monostate{};
  if (env->IsInstanceOf(value, jdk.stringClass.Get())) {
    return ReadJavaString(env, static_cast<jstring>(value)).value_or(std::string());
  }
  if (env->IsInstanceOf(value, jdk.integerClass.Get())) {
    const jint number = env->CallIntMethod(value, jdk.integerIntValue);
    ThrowIfPending(env);
    return static_cast<std::int32_t>(number);
  }
  if (env->IsInstanceOf(value, jdk.booleanClass.Get())) {
    const jboolean flag = env->CallBooleanMethod(value, jdk.booleanBooleanValue);
    ThrowIfPending(env);
    return flag == JNI_TRUE;
  }
  return Object(GlobalRef::NewFrom(env, value));
}

void JNICALL InvokeNative(JNIEnv* env, jclass, jlong id, jstring method,
                          jobjectArray args) noexcept {
  try {
    VmState& state = State();
    std::shared_ptr<const Proxy::Handler> handler;
    {
      std::lock_guard lock(state.proxies.mutex);
      auto it = state.proxies.handlers.find(id);
      if (it == state.proxies.handlers.end()) return;  // released: nothing to call
      handler = it->second;
    }
    LocalFrame frame(env, 8);
    ProxyCall call{ReadJavaString(env, method).value_or(std::string()), {}};
    const jsize count = args ? env->GetArrayLength(args) : 0;
    call.args.reserve(static_cast<std::size_t>(count));
    for (jsize i = 0; i < count; ++i) {
      jobject value = env->GetObjectArrayElement(args, i);
      ThrowIfPending(env);
      call.args.push_back(ToProxyValue(env, state.jdk, value));
      env->DeleteLocalRef(value);
    }
    if (*handler) (*handler)(call);
  } catch (...) {
    RethrowToJava(env, "native proxy");
  }
}

void JNICALL ReleaseNative(JNIEnv*, jclass, jlong id) noexcept {
  try {
    State().proxies.Forget(id);
  } catch (const std::exception& e) {
    try {
      Log::Error("native proxy release failed: ", std::string_view(e.what()));
    } catch (...) {
    }
  } catch (...) {
  }
}

char kSendMessage[] = "SendMessage";
char kSendMessageSignature[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
char kInvokeNative[] = "invokeNative";
char kInvokeNativeSignature[] = "(JLjava/lang/String;[Ljava/lang/Object;)V";
char kRelease[] = "release";
char kReleaseSignature[] = "(J)V";

}  // namespace

void RegisterNatives(JNIEnv* env, VmState& state) {
  JNINativeMethod player[] = {
      {kSendMessage, kSendMessageSignature, reinterpret_cast<void*>(&SendMessageNative)}};
  JNINativeMethod handler[] = {
      {kInvokeNative, kInvokeNativeSignature, reinterpret_cast<void*>(&InvokeNative)},
      {kRelease, kReleaseSignature, reinterpret_cast<void*>(&ReleaseNative)}};
  if (env->RegisterNatives(state.jdk.playerClass.Get(), player, 1) != JNI_OK ||
      env->RegisterNatives(state.jdk.invocationHandlerClass.Get(), handler, 2) != JNI_OK) {
    env->ExceptionClear();
    throw Error(
        "the Java bridge cannot register the natives of plexa.engine.PlexaPlayer and "
        "plexa.engine.NativeInvocationHandler");
  }
}

}  // namespace plexa::java::detail
