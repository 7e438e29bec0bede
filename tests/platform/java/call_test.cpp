// Calls by name through a real VM, one-shot and through method handles: every
// argument and result kind, overload resolution, static fields, failures and
// local-reference hygiene.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <lumora/platform/java/java.h>

#include "java/java_test.h"

namespace {

using plexa::java::Arg;
using plexa::java::Class;
using plexa::java::JavaException;
using plexa::java::Method;
using plexa::java::Object;
using plexa::java::StaticField;
using plexa::java::StaticMethod;

constexpr const char* kCalls = "plexa.test.Calls";

class JavaCallTest : public lumora::testing::JavaTest {
 protected:
  void SetUp() override {
    JavaTest::SetUp();
    calls = Class::ForName(kCalls);
    calls.CallStatic<std::optional<std::string>>("takeReceived");
  }
  // What the Java side recorded since the last look.
  std::string Received() {
    return calls.CallStatic<std::optional<std::string>>("takeReceived").value();
  }

  Class calls;
};

TEST_F(JavaCallTest, ArgumentsOfEveryKindReachJava) {
  const Object list = calls.CallStatic<Object>("newList", "x");
  const std::optional<std::string> nullText;
  const std::string text = "slot 60300";
  calls.CallStatic<void>("takeText", text);
  calls.CallStatic<void>("takeText", std::string_view("view"));
  calls.CallStatic<void>("takeText", "literal");
  calls.CallStatic<void>("takeText", std::optional<std::string>("optional"));
  calls.CallStatic<void>("takeText", nullText);
  calls.CallStatic<void>("takeText", std::nullopt);
  calls.CallStatic<void>("takeText", static_cast<const char*>(nullptr));
  calls.CallStatic<void>("takeInt", -2147483647 - 1);
  calls.CallStatic<void>("takeLong", 5);
  calls.CallStatic<void>("takeBoxedInt", 6);
  calls.CallStatic<void>("takeBool", true);
  calls.CallStatic<void>("takeBoxedBool", false);
  calls.CallStatic<void>("takeObject", list);
  calls.CallStatic<void>("takeObject", Object());
  calls.CallStatic<void>("takeObject", "text as Object");
  calls.CallStatic<void>("takeObject", 7);
  calls.CallStatic<void>("takeObject", true);
  calls.CallStatic<void>("takeObject", calls);
  calls.CallStatic<void>("takeCharSequence", "chars");
  calls.CallStatic<void>("takeAll", "t", 2, true, list);
  EXPECT_EQ(Received(),
            "text='slot 60300'|text='view'|text='literal'|text='optional'|text=null|text=null|"
            "text=null|int=-2147483648|long=5|Integer=6|boolean=true|Boolean=false|"
            "Object=java.util.ArrayList:[x]|Object=null|Object=java.lang.String:text as Object|"
            "Object=java.lang.Integer:7|Object=java.lang.Boolean:true|"
            "Object=java.lang.Class:class plexa.test.Calls|CharSequence=chars|"
            "all=t,2,true,java.util.ArrayList:[x]");
}

TEST_F(JavaCallTest, RuntimeArgumentListsReachJava) {
  const Object list = calls.CallStatic<Object>("newList", "y");
  const std::vector<Arg> args = {std::string("t"), 3, false, list};
  calls.CallStaticWith<void>("takeAll", args);
  const std::vector<Arg> nullArgs = {Arg::Text(std::nullopt)};
  calls.CallStaticWith<void>("takeText", nullArgs);
  EXPECT_EQ(Received(), "all=t,3,false,java.util.ArrayList:[y]|text=null");
  const std::vector<Arg> echoArgs = {Arg::Text("echo")};
  EXPECT_EQ(calls.CallStaticWith<std::optional<std::string>>("echo", echoArgs), "echo");
}

TEST_F(JavaCallTest, ResultsOfEveryKindComeBack) {
  EXPECT_TRUE(calls.CallStatic<bool>("isNull", std::nullopt));
  EXPECT_FALSE(calls.CallStatic<bool>("isNull", ""));
  EXPECT_FALSE(calls.CallStatic<bool>("not", true));
  EXPECT_TRUE(calls.CallStatic<bool>("boxedNot", false));
  EXPECT_EQ(calls.CallStatic<std::int32_t>("add", 40, 2), 42);
  EXPECT_EQ(calls.CallStatic<std::int32_t>("boxedLength", "four"), 4);
  EXPECT_EQ(calls.CallStatic<std::int32_t>("shortValue"), -7);
  EXPECT_EQ(calls.CallStatic<std::optional<std::string>>("echo", "back"), "back");
  EXPECT_EQ(calls.CallStatic<std::optional<std::string>>("echo", std::nullopt), std::nullopt);
  EXPECT_EQ(calls.CallStatic<std::optional<std::string>>("echoAsObject", "as object"), "as object");
  const Object list = calls.CallStatic<Object>("newList", "first");
  ASSERT_FALSE(list.IsNull());
  EXPECT_EQ(list.GetClass().Name(), "java.util.ArrayList");
  EXPECT_EQ(list.Call<std::int32_t>("size"), 1);
  EXPECT_TRUE(calls.CallStatic<Object>("nothing").IsNull());
  // A result that is dropped: any return type fits void.
  calls.CallStatic<void>("length", "dropped");
}

TEST_F(JavaCallTest, TextsKeepEveryCharacter) {
  const std::vector<std::string> texts = {
      "",
      "plain ascii",
      "Plexa reward ad closed！",
      "调用InitializeSDK",
      "emoji 😀 and 𝄞",
      std::string("embedded\0nul", 12),
      std::string(1000, 'x') + "长",
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(calls.CallStatic<std::optional<std::string>>("echo", text), text);
  }
  // The Java side counts UTF-16 units: the emoji and the clef are two each.
  EXPECT_EQ(calls.CallStatic<std::int32_t>("length", "😀𝄞"), 4);
  EXPECT_EQ(calls.CallStatic<std::int32_t>("length", "无广告"), 3);
}

TEST_F(JavaCallTest, InstanceCallsAndObjectHandles) {
  const Object counter = Object::New("plexa.test.Counter");
  EXPECT_TRUE(counter.Call<bool>("isZero"));
  counter.Call("increment");
  EXPECT_EQ(counter.Call<std::int32_t>("add", 4), 5);
  counter.Call<void>("setName", "名字");
  EXPECT_EQ(counter.Call<std::optional<std::string>>("name"), "名字");
  // Copies share the Java object.
  const Object copy = counter;
  copy.Call("increment");
  EXPECT_EQ(counter.Call<std::int32_t>("get"), 6);
  const Object other = counter.Call<Object>("copy");
  EXPECT_FALSE(other.IsSameObject(counter));
  EXPECT_TRUE(copy.IsSameObject(counter));
  EXPECT_EQ(other.Call<std::int32_t>("get"), 6);
  // Static calls go through an instance's class, as the ad clients make them.
  EXPECT_EQ(counter.GetClass().CallStatic<std::optional<std::string>>("kind"), "Counter");
  // Nested classes are named with "$".
  const Object inner = Object::New("plexa.test.Calls$Inner");
  EXPECT_EQ(inner.Call<std::optional<std::string>>("hello", "world"), "hello world");
  EXPECT_EQ(inner.GetClass().Name(), "plexa.test.Calls$Inner");
}

TEST_F(JavaCallTest, OverloadsResolveToTheMostSpecificParameters) {
  const Object list = calls.CallStatic<Object>("newList", "x");
  const Object builder = Object::New("java.lang.StringBuilder");
  const Object base = Object::New("plexa.test.BaseActivity");
  const Object fake = Object::New("plexa.test.FakeActivity");
  struct Case {
    std::string method;
    std::vector<Arg> args;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"pick", {std::string("s")}, "String"},
      {"pick", {Arg(std::nullopt)}, "String"},
      {"pick", {7}, "int"},
      {"pick", {true}, "boolean"},
      {"pick", {list}, "Object"},
      {"pick", {builder}, "CharSequence"},
      {"pickActivity", {base}, "BaseActivity"},
      {"pickActivity", {fake}, "FakeActivity"},
      {"pickActivity", {list}, "Object"},
      // The same key (one object argument) with classes in another order:
      // each call checks its argument against the resolved parameter type.
      {"pickActivity", {base}, "BaseActivity"},
      {"pickNumber", {3}, "long"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(calls.CallStaticWith<std::optional<std::string>>(c.method, c.args), c.expected)
        << c.method;
  }
}

TEST_F(JavaCallTest, AnActivityParameterAndAnObjectParameterBothAcceptTheActivity) {
  const Class player = Class::ForName("plexa.engine.PlexaPlayer");
  const Object activity = Object::New("plexa.test.FakeActivity");
  const StaticField currentActivity(player, "currentActivity");
  currentActivity.Set(activity);
  const Object current = currentActivity.Get();
  ASSERT_TRUE(current.IsSameObject(activity));
  calls.CallStatic<void>("takeObject", current);
  EXPECT_EQ(calls.CallStatic<std::optional<std::string>>("pickActivity", current), "FakeActivity");
  current.Call<void>("InitAnalyticsSdk", "Lumora");
  EXPECT_EQ(activity.Call<std::optional<std::string>>("calls"), "InitAnalyticsSdk(Lumora)");
  currentActivity.Set(Object());
  EXPECT_TRUE(currentActivity.Get().IsNull());
}

TEST_F(JavaCallTest, StaticFieldsAreReadAnewEachTime) {
  EXPECT_EQ(StaticField(calls, "NAME").Get().Call<std::optional<std::string>>("toString"), "calls");
  EXPECT_TRUE(StaticField(calls, "EMPTY").Get().IsNull());
  const StaticField holder(calls, "holder");
  EXPECT_TRUE(holder.Get().IsNull());
  const Object first = Object::New("plexa.test.Counter");
  holder.Set(first);
  EXPECT_TRUE(holder.Get().IsSameObject(first));
  // Another handle of the same field sees what this one wrote, and the reverse.
  const Object second = Object::New("plexa.test.Counter");
  StaticField(calls, "holder").Set(second);
  EXPECT_TRUE(holder.Get().IsSameObject(second));
  holder.Set(Object());
  EXPECT_TRUE(StaticField(calls, "holder").Get().IsNull());
}

TEST_F(JavaCallTest, MethodNamesMadeAtRunTimeAreMatchedByContent) {
  // One buffer, two names of the same length at the same address.
  std::string name = "echo";
  for (int i = 0; i < 4; ++i) {
    name = "echo";
    EXPECT_EQ(calls.CallStatic<std::optional<std::string>>(name, "x"), "x");
    name = "pick";
    EXPECT_EQ(calls.CallStatic<std::optional<std::string>>(name, "x"), "String");
    EXPECT_EQ(calls.CallStatic<std::optional<std::string>>(std::string_view(name), "x"), "String");
    EXPECT_EQ(calls.CallStatic<std::optional<std::string>>("echo", "x"), "x");
  }
}

TEST_F(JavaCallTest, ProxiesGoInRuntimeArgumentListsToo) {
  const plexa::java::Proxy listener =
      plexa::java::Proxy::Implement("plexa.test.Listener", [](const plexa::java::ProxyCall&) {});
  const std::vector<Arg> args = {listener};
  calls.CallStaticWith<void>("takeListener", args);
  EXPECT_EQ(Received(), "Listener=proxy");
}

TEST_F(JavaCallTest, MisusedFieldsAndResultsAreReported) {
  EXPECT_THROW(StaticField(calls, "count"), plexa::java::Error);               // a primitive
  EXPECT_THROW(StaticField(calls, "NAME").Set(Object()), plexa::java::Error);  // final
  EXPECT_THROW(StaticField(calls, "label").Set(Object::New("plexa.test.Counter")),
               plexa::java::Error);                                       // wrong type
  EXPECT_THROW(calls.CallStatic<bool>("echo", "x"), plexa::java::Error);  // a String, not a Boolean
  EXPECT_THROW(calls.CallStatic<std::optional<std::string>>("number"), plexa::java::Error);
  EXPECT_THROW(calls.CallStatic<Object>("add", 1, 2), plexa::java::Error);
  EXPECT_THROW(calls.CallStatic<std::int32_t>("big"), plexa::java::Error);
  EXPECT_THROW(calls.CallStatic<std::optional<std::string>>("ambiguous",
                                                            Object::New("plexa.test.Calls$Both")),
               plexa::java::Error);
  EXPECT_THROW(Object().Call<void>("toString"), plexa::java::Error);
  // The VM is fine afterwards.
  EXPECT_EQ(calls.CallStatic<std::int32_t>("add", 1, 2), 3);
}

struct FailureCase {
  std::string name;
  std::function<void()> call;
  std::string className;
  std::string message;
};

TEST_F(JavaCallTest, JavaExceptionsSurfaceWithClassAndMessageAndTheNextCallWorks) {
  const Object counter = Object::New("plexa.test.Counter");
  const std::vector<FailureCase> cases = {
      {"void", [&] { calls.CallStatic<void>("fail", "bad state"); },
       "java.lang.IllegalStateException", "bad state"},
      {"bool", [&] { calls.CallStatic<bool>("failBool", "bad arg"); },
       "java.lang.IllegalArgumentException", "bad arg"},
      {"text", [&] { calls.CallStatic<std::optional<std::string>>("failText", "unsupported"); },
       "java.lang.UnsupportedOperationException", "unsupported"},
      {"object", [&] { calls.CallStatic<Object>("failObject"); }, "plexa.test.Calls$Custom",
       "custom 失败"},
      {"no message", [&] { calls.CallStatic<void>("failWithoutMessage"); },
       "java.lang.IllegalStateException", ""},
      {"instance", [&] { counter.Call<void>("explode"); }, "java.lang.ArithmeticException",
       "counter exploded at 0"},
      {"constructor", [] { Object::New("plexa.test.Calls$Throwing"); },
       "java.lang.IllegalStateException", "constructor failed"},
      {"no constructor", [] { Object::New("plexa.test.Calls$NeedsArgument"); },
       "java.lang.NoSuchMethodError", "Lplexa/test/Calls$NeedsArgument;.<init>()V"},
      {"abstract", [] { Object::New("java.lang.Number"); }, "java.lang.InstantiationException",
       "java.lang.Number"},
      {"unknown class", [] { Class::ForName("plexa.test.Missing"); },
       "java.lang.ClassNotFoundException", "plexa.test.Missing"},
      {"unknown method", [&] { calls.CallStatic<void>("missing", "x", 1); },
       "java.lang.NoSuchMethodError",
       "no public method static plexa.test.Calls.missing(text, int)"},
      {"wrong kinds", [&] { calls.CallStatic<void>("takeInt", "not a number"); },
       "java.lang.NoSuchMethodError", "no public method static plexa.test.Calls.takeInt(text)"},
      {"unknown field", [&] { StaticField(calls, "missing"); }, "java.lang.NoSuchFieldException",
       "missing"},
      {"unknown method handle",
       [&] { StaticMethod<void(std::string, std::int32_t)>(calls, "missing"); },
       "java.lang.NoSuchMethodError",
       "no public method static plexa.test.Calls.missing(text, int)"},
      {"through a handle",
       [&] {
         static const StaticMethod<void(std::string)> fail(calls, "fail");
         fail("through a handle");
       },
       "java.lang.IllegalStateException", "through a handle"},
      {"not an interface", [] { plexa::java::Proxy::Implement("plexa.test.Counter", {}); },
       "java.lang.IllegalArgumentException", "plexa.test.Counter is not an interface"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      ADD_FAILURE() << "no exception";
    } catch (const JavaException& e) {
      EXPECT_EQ(e.ClassName(), c.className);
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_EQ(std::string(e.what()),
                c.message.empty() ? c.className : c.className + ": " + c.message);
    }
    // Nothing stays pending: the next call works.
    EXPECT_EQ(calls.CallStatic<std::int32_t>("add", 2, 3), 5);
  }
}

// A local reference the bridge forgets keeps its object strongly reachable
// until the frame is popped. So inside a frame, objects that went through the
// bridge's calls (arguments it made, results it received) and that C++ has
// dropped must all be collectable; plexa.test.Tracker counts those that are
// not. (-Xcheck:jni used to warn once a frame's live local references passed
// its planned capacity; JDK 17.0.17 and later, arm64's 17.0.21 among them, no
// longer check that, so the warning cannot be the test's question.)
TEST_F(JavaCallTest, LocalReferencesDoNotPileUpOverManyCalls) {
  JNIEnv* env = plexa::java::Env();
  const Class tracker = Class::ForName("plexa.test.Tracker");
  tracker.CallStatic<std::int32_t>("aliveAndReset");

  // First show that the question catches a leak: local references kept in a
  // frame hold their objects, and popping the frame lets them go.
  jclass trackerClass = env->FindClass("plexa/test/Tracker");
  ASSERT_NE(trackerClass, nullptr);
  jmethodID make = env->GetStaticMethodID(trackerClass, "make", "()Ljava/lang/Object;");
  ASSERT_EQ(env->PushLocalFrame(16), 0);
  for (int i = 0; i < 64; ++i) {
    env->CallStaticObjectMethod(trackerClass, make);
    ASSERT_FALSE(env->ExceptionCheck());
  }
  EXPECT_EQ(tracker.CallStatic<std::int32_t>("aliveAndReset"), 64);
  env->PopLocalFrame(nullptr);
  lumora::testing::TakeVmOutput();  // the planted leak's warning, where the VM still gives it
  for (int i = 0; i < 64; ++i) {
    jobject made = env->CallStaticObjectMethod(trackerClass, make);
    ASSERT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(made);
  }
  EXPECT_EQ(tracker.CallStatic<std::int32_t>("aliveAndReset"), 0);
  env->DeleteLocalRef(trackerClass);

  // Through the bridge: every argument it makes and every result it takes.
  ASSERT_EQ(env->PushLocalFrame(16), 0);
  const StaticMethod<void(std::string, Object)> take(tracker, "take");
  for (int i = 0; i < 200; ++i) {
    const Object made = tracker.CallStatic<Object>("make");
    tracker.CallStatic<void>("take", std::string("argument"), made);
    take(std::string("through a handle"), tracker.CallStatic<Object>("make"));
  }
  EXPECT_EQ(tracker.CallStatic<std::int32_t>("aliveAndReset"), 0);
  env->PopLocalFrame(nullptr);

  // Every other kind of call, many times over, in one small frame: a VM that
  // still checks the frame's capacity warns, and the fixture fails on it.
  const Object counter = Object::New("plexa.test.Counter");
  const Object list = calls.CallStatic<Object>("newList", "x");
  const StaticField currentActivity(Class::ForName("plexa.engine.PlexaPlayer"), "currentActivity");
  const StaticMethod<std::optional<std::string>(std::string)> echo(calls, "echo");
  ASSERT_EQ(env->PushLocalFrame(16), 0);
  for (int i = 0; i < 100000; ++i) {
    switch (i % 5) {
      case 0:
        calls.CallStatic<void>("takeAll", "text", i, true, list);
        calls.CallStatic<std::optional<std::string>>("takeReceived");
        break;
      case 1:
        counter.Call<std::int32_t>("add", 1);
        break;
      case 2:
        calls.CallStatic<std::optional<std::string>>("echo", "echo");
        break;
      case 3:
        calls.CallStatic<Object>("newList", "y");
        break;
      case 4:
        currentActivity.Get();
        calls.CallStatic<bool>("boxedNot", true);
        echo(std::string("through a handle"));
        break;
    }
  }
  env->PopLocalFrame(nullptr);
  EXPECT_EQ(counter.Call<std::int32_t>("get"), 20000);
  // TearDown fails the test on any warning printed during the loop.
}

TEST_F(JavaCallTest, FailedCallsDoNotLeakLocalReferencesEither) {
  JNIEnv* env = plexa::java::Env();
  ASSERT_EQ(env->PushLocalFrame(16), 0);
  for (int i = 0; i < 2000; ++i) {
    EXPECT_THROW(calls.CallStatic<void>("fail", "again"), JavaException);
  }
  env->PopLocalFrame(nullptr);
}

TEST_F(JavaCallTest, HandlesCallWhatTheyResolvedWithArgumentsOfTheirKinds) {
  const Object list = calls.CallStatic<Object>("newList", "x");
  const StaticMethod<void(std::string, std::int32_t, bool, Object)> takeAll(calls, "takeAll");
  const StaticMethod<void(std::optional<std::string>)> takeText(calls, "takeText");
  const StaticMethod<std::int32_t(std::int32_t, std::int32_t)> add(calls, "add");
  const StaticMethod<Object(std::string)> newList(calls, "newList");
  const StaticMethod<void(std::int32_t)> takeLong(calls, "takeLong");
  takeAll(std::string("t"), 2, true, list);
  takeAll("literal", 3, false, Object());
  takeText(std::string_view("view"));
  takeText(std::nullopt);
  takeLong(9);
  EXPECT_EQ(Received(),
            "all=t,2,true,java.util.ArrayList:[x]|all=literal,3,false,null|text='view'|text=null|"
            "long=9");
  EXPECT_EQ(add(40, 2), 42);
  EXPECT_EQ(newList("y").Call<std::int32_t>("size"), 1);

  const Object counter = Object::New("plexa.test.Counter");
  const Method<std::int32_t(std::int32_t)> counterAdd(counter.GetClass(), "add");
  EXPECT_EQ(counterAdd(counter, 4), 4);
  EXPECT_EQ(counterAdd(Object::New("plexa.test.Counter"), 2), 2);  // another instance
  EXPECT_EQ(counterAdd(counter, 1), 5);
}

TEST_F(JavaCallTest, OneHandleChoosesTheOverloadOfEachCallsObjects) {
  const StaticMethod<std::optional<std::string>(Object)> pickActivity(calls, "pickActivity");
  const Object base = Object::New("plexa.test.BaseActivity");
  const Object fake = Object::New("plexa.test.FakeActivity");
  const Object list = calls.CallStatic<Object>("newList", "x");
  EXPECT_EQ(pickActivity(base), "BaseActivity");
  EXPECT_EQ(pickActivity(fake), "FakeActivity");
  EXPECT_EQ(pickActivity(list), "Object");
  EXPECT_EQ(pickActivity(base), "BaseActivity");
  EXPECT_EQ(pickActivity(Object()), "FakeActivity");  // null fits all: the most specific
  // One candidate with a narrow parameter: each call checks its object.
  const StaticMethod<void(plexa::java::Proxy)> takeListener(calls, "takeListener");
  try {
    takeListener(list);
    ADD_FAILURE() << "an ArrayList is no Listener";
  } catch (const JavaException& e) {
    EXPECT_EQ(e.ClassName(), "java.lang.NoSuchMethodError");
    EXPECT_EQ(e.Message(), "no public method static plexa.test.Calls.takeListener(proxy)");
  }
  const StaticMethod<std::optional<std::string>(Object)> ambiguous(calls, "ambiguous");
  EXPECT_THROW(ambiguous(Object::New("plexa.test.Calls$Both")), plexa::java::Error);
  EXPECT_EQ(calls.CallStatic<std::int32_t>("add", 1, 2), 3);
}

TEST_F(JavaCallTest, HandlesReportMisuseWithoutCallingJava) {
  const StaticMethod<bool(std::string)> echoAsBool(calls, "echo");
  EXPECT_THROW(echoAsBool("x"), plexa::java::Error);  // a String, not a Boolean
  const Object counter = Object::New("plexa.test.Counter");
  const Method<void()> increment(counter.GetClass(), "increment");
  EXPECT_THROW(increment(Object()), plexa::java::Error);
  EXPECT_THROW(increment(calls.CallStatic<Object>("newList", "x")), plexa::java::Error);
  EXPECT_THROW((StaticMethod<void()>(Class(), "missing")), plexa::java::Error);
  EXPECT_EQ(counter.Call<std::int32_t>("get"), 0);
  EXPECT_EQ(Received(), "");
}

}  // namespace
