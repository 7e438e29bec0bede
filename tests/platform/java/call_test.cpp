// Calls through a real VM, by declared signature (method handles) and by
// run-time name: every argument and result type, exact overloads, static
// fields, failures and local-reference hygiene.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <lumora/platform/java/java.h>

#include "java/java_test.h"

namespace {

using plexa::java::Class;
using plexa::java::JavaException;
using plexa::java::Method;
using plexa::java::Object;
using plexa::java::StaticField;
using plexa::java::StaticMethod;
using plexa::java::Typed;

// Written with dots, the form Class::ForName takes. Raw JNI's FindClass, used further down for the
// tracker class, needs slashes instead.
constexpr const char* kCalls = "plexa.test.Calls";

using BaseActivity = Typed<"plexa.test.BaseActivity">;
using FakeActivity = Typed<"plexa.test.FakeActivity">;
using Listener = Typed<"plexa.test.Listener">;

// Whether two handles hold the same Java object.
bool Same(const Object& a, const Object& b) {
  // IsSameObject compares the objects, not the reference values: two JNI references to one object
  // may differ as pointers, so comparing the results of Get() could call them different. It also
  // counts two nulls as the same.
  return plexa::java::Env()->IsSameObject(a.Get(), b.Get()) == JNI_TRUE;
}

// Signatures come from the C++ types at compile time.
static_assert(std::string_view(plexa::java::kSignature<bool(std::string)>) ==
              "(Ljava/lang/String;)Z");
static_assert(std::string_view(plexa::java::kSignature<void()>) == "()V");
static_assert(
    std::string_view(
        plexa::java::kSignature<Object(std::optional<std::string>, std::int32_t, bool, Class)>) ==
    "(Ljava/lang/String;IZLjava/lang/Class;)Ljava/lang/Object;");
// The dots of a Typed name turn into slashes, while the "$" of a nested class stays as it is.
static_assert(std::string_view(plexa::java::kSignature<void(Typed<"a.b.C$D">, Listener)>) ==
              "(La/b/C$D;Lplexa/test/Listener;)V");

// Gives each test the resolved class and an empty record. The Java side appends one entry per
// call, joined by "|", and reading the record also clears it, so a check sees just the calls made
// since the previous read.
class JavaCallTest : public lumora::testing::JavaTest {
 protected:
  // The base SetUp must come first, because resolving a class needs a running VM. The record lives
  // in Java and can outlast a test, so the last call throws away what an earlier one left there.
  void SetUp() override {
    JavaTest::SetUp();
    calls = Class::ForName(kCalls);
    calls.CallStatic<std::optional<std::string>>("takeReceived");
  }
  // What the Java side recorded since the last look.
  std::string Received() {
    // An empty record comes back as an empty text, not as null; value() would throw
    // std::bad_optional_access on null.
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
  // Three ways to say "no text": an empty optional, nullopt and a null char pointer. Each still
  // declares a String parameter, so the same method is found and receives null, which gives the
  // three text=null entries.
  calls.CallStatic<void>("takeText", nullText);
  calls.CallStatic<void>("takeText", std::nullopt);
  calls.CallStatic<void>("takeText", static_cast<const char*>(nullptr));
  // The smallest int has to be written as a subtraction: 2147483648 does not fit an int, so its
  // negation would have a wider type and no longer declare an int parameter.
  calls.CallStatic<void>("takeInt", -2147483647 - 1);
  calls.CallStatic<void>("takeBool", true);
  calls.CallStatic<void>("takeObject", list);
  calls.CallStatic<void>("takeObject", Object());
  // An Object parameter takes a text, a class or any typed object too.
  const StaticMethod<void(Object)> takeObject(calls, "takeObject");
  // The handle's signature is fixed as (Object)V, so each argument is converted to it. Through
  // CallStatic a text would declare a String parameter, and the lookup would fail, as the
  // misdeclared cases further down show.
  takeObject("text as Object");
  takeObject(calls);
  takeObject(FakeActivity(Object::New("plexa.test.FakeActivity")));
  takeObject(nullptr);
  calls.CallStatic<void>("takeAll", "t", 2, true, list);
  EXPECT_EQ(Received(),
            "text='slot 60300'|text='view'|text='literal'|text='optional'|text=null|text=null|"
            "text=null|int=-2147483648|boolean=true|"
            "Object=java.util.ArrayList:[x]|Object=null|Object=java.lang.String:text as Object|"
            "Object=java.lang.Class:class plexa.test.Calls|"
            "Object=plexa.test.FakeActivity:fake|Object=null|"
            "all=t,2,true,java.util.ArrayList:[x]");
}

TEST_F(JavaCallTest, ResultsOfEveryKindComeBack) {
  // An absent text and an empty one must stay distinct: nullopt arrives as null, "" as a real
  // String of length zero.
  EXPECT_TRUE(calls.CallStatic<bool>("isNull", std::nullopt));
  EXPECT_FALSE(calls.CallStatic<bool>("isNull", ""));
  EXPECT_FALSE(calls.CallStatic<bool>("not", true));
  EXPECT_EQ(calls.CallStatic<std::int32_t>("add", 40, 2), 42);
  EXPECT_EQ(calls.CallStatic<std::optional<std::string>>("echo", "back"), "back");
  EXPECT_EQ(calls.CallStatic<std::optional<std::string>>("echo", std::nullopt), std::nullopt);
  // GetClass gives the class of the object itself, not the declared result type: the method is
  // declared to return Object, yet the name is that of String.
  EXPECT_EQ(calls.CallStatic<Object>("echoAsObject", "as object").GetClass().Name(),
            "java.lang.String");
  EXPECT_EQ(calls.CallStatic<Class>("classOf", "x").Name(), "java.lang.String");
  const Object list = calls.CallStatic<Object>("newList", "first");
  ASSERT_FALSE(list.IsNull());
  EXPECT_EQ(list.GetClass().Name(), "java.util.ArrayList");
  EXPECT_EQ(list.Call<std::int32_t>("size"), 1);
  EXPECT_TRUE(calls.CallStatic<Object>("nothing").IsNull());
  // A typed result keeps its class in the type.
  const FakeActivity fake = calls.CallStatic<FakeActivity>("newActivity");
  EXPECT_EQ(fake.Call<std::optional<std::string>>("describe"), "fake");
}

TEST_F(JavaCallTest, TextsKeepEveryCharacter) {
  // These are the texts for which JNI's modified UTF-8 differs from standard UTF-8, or whose
  // length matters. NUL and characters beyond U+FFFF are encoded differently there. The embedded
  // NUL needs the explicit length 12 (8 + 1 + 3), since a char pointer alone would end at
  // "embedded". The last text is 1003 bytes but 1001 UTF-16 units.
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
  // Three characters of one UTF-16 unit each, though they take nine bytes in UTF-8, so a byte
  // count would show up here.
  EXPECT_EQ(calls.CallStatic<std::int32_t>("length", "无广告"), 3);
}

TEST_F(JavaCallTest, InstanceCallsAndObjectHandles) {
  const Object counter = Object::New("plexa.test.Counter");
  EXPECT_TRUE(counter.Call<bool>("isZero"));
  // Without a template argument the call declares a void result.
  counter.Call("increment");
  EXPECT_EQ(counter.Call<std::int32_t>("add", 4), 5);
  counter.Call<void>("setName", "名字");
  EXPECT_EQ(counter.Call<std::optional<std::string>>("name"), "名字");
  // Copies share the Java object.
  const Object copy = counter;
  // Acts on the object that counter holds too, so the total seen through counter is 1 + 4 + 1 = 6.
  copy.Call("increment");
  EXPECT_EQ(counter.Call<std::int32_t>("get"), 6);
  // The Java method called "copy" makes a second object with the same count, unlike copying the
  // C++ handle, which only adds another reference.
  const Object other = counter.Call<Typed<"plexa.test.Counter">>("copy");
  EXPECT_FALSE(Same(other, counter));
  EXPECT_TRUE(Same(copy, counter));
  EXPECT_EQ(other.Call<std::int32_t>("get"), 6);
  // Static calls go through an instance's class, as the ad clients make them.
  EXPECT_EQ(counter.GetClass().CallStatic<std::optional<std::string>>("kind"), "Counter");
  // Nested classes are named with "$".
  const Object inner = Object::New("plexa.test.Calls$Inner");
  EXPECT_EQ(inner.Call<std::optional<std::string>>("hello", "world"), "hello world");
  EXPECT_EQ(inner.GetClass().Name(), "plexa.test.Calls$Inner");
}

// Overloads are chosen by the declared C++ types alone, never by what the argument is at run time.
// The text "s" therefore reaches the String version through one handle and the Object version
// through another.
TEST_F(JavaCallTest, EachSignatureResolvesExactlyTheOverloadItDeclares) {
  const Object fake = Object::New("plexa.test.FakeActivity");
  EXPECT_EQ((StaticMethod<std::optional<std::string>(std::string)>(calls, "pick")("s")), "String");
  EXPECT_EQ((StaticMethod<std::optional<std::string>(Object)>(calls, "pick")("s")), "Object");
  EXPECT_EQ((StaticMethod<std::optional<std::string>(std::int32_t)>(calls, "pick")(7)), "int");
  EXPECT_EQ((StaticMethod<std::optional<std::string>(bool)>(calls, "pick")(true)), "boolean");
  // The same object goes where each declared class takes it.
  EXPECT_EQ(calls.CallStatic<std::optional<std::string>>("pickActivity", fake), "Object");
  // Wrapping changes the declared parameter class, not the object. The plain handle above holds
  // the same FakeActivity but selects the Object overload.
  EXPECT_EQ(calls.CallStatic<std::optional<std::string>>("pickActivity", BaseActivity(fake)),
            "BaseActivity");
  EXPECT_EQ(calls.CallStatic<std::optional<std::string>>("pickActivity", FakeActivity(fake)),
            "FakeActivity");
  // An empty typed handle passes null and still names its class, so the overload stays
  // unambiguous.
  EXPECT_EQ(calls.CallStatic<std::optional<std::string>>("pickActivity", FakeActivity()),
            "FakeActivity");
}

TEST_F(JavaCallTest, TheCurrentActivityIsReadFromTheHostPlayerField) {
  const Class player = Class::ForName("plexa.engine.PlexaPlayer");
  const Object activity = Object::New("plexa.test.FakeActivity");
  calls.CallStatic<void>("setActivity", activity);
  // With no template argument the field is read as an Object, and its declared Java type must
  // match that.
  const StaticField currentActivity(player, "currentActivity");
  const Object current = currentActivity.Get();
  ASSERT_TRUE(Same(current, activity));
  current.Call<void>("InitAnalyticsSdk", "Lumora");
  EXPECT_EQ(activity.Call<std::optional<std::string>>("calls"), "InitAnalyticsSdk(Lumora)");
  // Clears the static field, which would otherwise keep the activity alive for later tests, and
  // shows that the existing handle reads the new value.
  calls.CallStatic<void>("setActivity", nullptr);
  EXPECT_TRUE(currentActivity.Get().IsNull());
}

TEST_F(JavaCallTest, StaticFieldsAreReadAnewEachTime) {
  EXPECT_EQ(StaticField<std::optional<std::string>>(calls, "NAME").Get(), "calls");
  // A field that exists but holds null gives an empty handle; only a field that cannot be found
  // throws.
  EXPECT_TRUE(StaticField(calls, "EMPTY").Get().IsNull());
  // Made while the field is still null. The later reads through this same handle must follow each
  // change, so it may keep the resolved field but not its value.
  const StaticField holder(calls, "holder");
  EXPECT_TRUE(holder.Get().IsNull());
  const Object first = Object::New("plexa.test.Counter");
  calls.CallStatic<void>("hold", first);
  EXPECT_TRUE(Same(holder.Get(), first));
  calls.CallStatic<void>("hold", nullptr);
  EXPECT_TRUE(StaticField(calls, "holder").Get().IsNull());
}

TEST_F(JavaCallTest, MethodNamesMadeAtRunTimeAreMatchedByContent) {
  // One buffer, two names of the same length at the same address.
  std::string name = "echo";
  // Repeated so that later rounds meet names already looked up. A lookup remembered by address and
  // length would call echo for "pick" and return "x" instead of "String".
  for (int i = 0; i < 4; ++i) {
    name = "echo";
    EXPECT_EQ(calls.CallStatic<std::optional<std::string>>(name, "x"), "x");
    name = "pick";
    EXPECT_EQ(calls.CallStatic<std::optional<std::string>>(name, "x"), "String");
    // A string_view carries a length and promises no terminator, so the name has to be taken as
    // exactly those four characters.
    EXPECT_EQ(
        calls.CallStatic<std::optional<std::string>>(std::string_view(name).substr(0, 4), "x"),
        "String");
    // The reverse case: the literal has another address than the buffer but the same content as
    // the earlier "echo", and must reach the same method.
    EXPECT_EQ(calls.CallStatic<std::optional<std::string>>("echo", "x"), "x");
  }
}

TEST_F(JavaCallTest, ProxiesGoWhereTheirInterfaceIsDeclared) {
  const plexa::java::Proxy listener =
      plexa::java::Proxy::Implement("plexa.test.Listener", [](const plexa::java::ProxyCall&) {});
  // The Listener wrapper makes the parameter type the interface. The empty one on the next line
  // selects the same method and passes null.
  calls.CallStatic<void>("takeListener", Listener(listener.JavaObject()));
  calls.CallStatic<void>("takeListener", Listener());
  EXPECT_EQ(Received(), "Listener=proxy|Listener=null");
}

TEST_F(JavaCallTest, MisdeclaredFieldsAndResultsAreReported) {
  // The result type belongs to the declared signature as much as the parameters do, so even
  // ignoring a result is a mismatch: length returns an int and cannot be called as void.
  const std::vector<std::function<void()>> cases = {
      [&] { StaticField(calls, "count"); },          // an int
      [&] { StaticField(calls, "NAME"); },           // a String, not an Object
      [&] { calls.CallStatic<bool>("echo", "x"); },  // returns a String
      [&] { calls.CallStatic<std::optional<std::string>>("number"); },
      [&] { calls.CallStatic<std::int32_t>("big"); },
      [&] { calls.CallStatic<void>("length", "x"); },      // returns an int
      [&] { calls.CallStatic<void>("takeObject", "x"); },  // a text declares a String
  };
  for (const auto& c : cases) EXPECT_THROW(c(), JavaException);
  // An empty handle has no object to look a method up on, so this is the bridge's own Error and
  // not an exception raised in Java.
  EXPECT_THROW(Object().Call<void>("toString"), plexa::java::Error);
  // The VM is fine afterwards.
  EXPECT_EQ(calls.CallStatic<std::int32_t>("add", 1, 2), 3);
}

// One failing call and the exact exception it must surface as. An empty message stands for a Java
// exception without one.
struct FailureCase {
  std::string name;
  std::function<void()> call;
  std::string className;
  std::string message;
};

TEST_F(JavaCallTest, JavaExceptionsSurfaceWithClassAndMessageAndTheNextCallWorks) {
  const Object counter = Object::New("plexa.test.Counter");
  // The lambdas hold calls and counter by reference and run only in the loop below, while both
  // still exist. The counter must stay untouched until "instance" runs, because its expected
  // message contains the count, 0.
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
       "no method static plexa.test.Calls.missing(Ljava/lang/String;I)V"},
      {"other parameter types", [&] { calls.CallStatic<void>("takeInt", "not a number"); },
       "java.lang.NoSuchMethodError",
       "no method static plexa.test.Calls.takeInt(Ljava/lang/String;)V"},
      {"instance method", [&] { counter.Call<void>("add", 1); }, "java.lang.NoSuchMethodError",
       "no method plexa.test.Counter.add(I)V"},
      {"unknown field", [&] { StaticField(calls, "missing"); }, "java.lang.NoSuchFieldError",
       "missing"},
      {"unknown method handle",
       [&] { StaticMethod<void(std::string, std::int32_t)>(calls, "missing"); },
       "java.lang.NoSuchMethodError",
       "no method static plexa.test.Calls.missing(Ljava/lang/String;I)V"},
      {"through a handle",
       [&] {
         // Resolved when this case first runs, not when the table is built, and then kept for the
         // rest of the process. The expected exception must come from the call, so the lookup
         // itself has to succeed.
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
      // Reached only if the call returned normally. An exception of a type other than
      // JavaException is not caught below and ends the test as a failure.
      ADD_FAILURE() << "no exception";
    } catch (const JavaException& e) {
      EXPECT_EQ(e.ClassName(), c.className);
      EXPECT_EQ(e.Message(), c.message);
      // The class name and message are joined by ": ", as in "java.lang.IllegalStateException: bad
      // state". With no message the text is the class name alone, without a trailing separator.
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
  // The count is discarded: the call is made for its reset, so that objects tracked earlier do not
  // enter the numbers below.
  tracker.CallStatic<std::int32_t>("aliveAndReset");

  // First show that the question catches a leak: local references kept in a
  // frame hold their objects, and popping the frame lets them go.
  jclass trackerClass = env->FindClass("plexa/test/Tracker");
  // This local reference is made before any frame is pushed, so popping a frame does not free it;
  // it is deleted by hand once the raw JNI part is over.
  ASSERT_NE(trackerClass, nullptr);
  jmethodID make = env->GetStaticMethodID(trackerClass, "make", "()Ljava/lang/Object;");
  // 16 is the capacity asked for, and the 64 references made next go beyond it.
  ASSERT_EQ(env->PushLocalFrame(16), 0);
  for (int i = 0; i < 64; ++i) {
    env->CallStaticObjectMethod(trackerClass, make);
    ASSERT_FALSE(env->ExceptionCheck());
  }
  // Must be asked before the frame is popped, while its references still hold all 64 objects.
  EXPECT_EQ(tracker.CallStatic<std::int32_t>("aliveAndReset"), 64);
  env->PopLocalFrame(nullptr);
  // Takes away the output so far; otherwise the fixture's TearDown would find the warning that
  // this part provokes and fail the test.
  lumora::testing::TakeVmOutput();  // the planted leak's warning, where the VM still gives it
  // The counterpart: the same 64 objects, each reference deleted at once. A count of 0 shows that
  // nothing but the local references kept them alive.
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
    // Each round makes two tracked objects, one held by a C++ handle until the round ends and one
    // that lives only for the call. A bridge that forgot the result references would leave 400
    // alive.
    const Object made = tracker.CallStatic<Object>("make");
    tracker.CallStatic<void>("take", std::string("argument"), made);
    take(std::string("through a handle"), tracker.CallStatic<Object>("make"));
  }
  // Asked while the frame is still in place. Popping it first would free any forgotten references
  // and hide the leak.
  EXPECT_EQ(tracker.CallStatic<std::int32_t>("aliveAndReset"), 0);
  env->PopLocalFrame(nullptr);

  // Every other kind of call, many times over, in one small frame: a VM that
  // still checks the frame's capacity warns, and the fixture fails on it.
  const Object counter = Object::New("plexa.test.Counter");
  const Object list = calls.CallStatic<Object>("newList", "x");
  const StaticField currentActivity(Class::ForName("plexa.engine.PlexaPlayer"), "currentActivity");
  const StaticMethod<std::optional<std::string>(std::string)> echo(calls, "echo");
  // The objects and handles used in the loop are made before this frame, so what gathers in it
  // comes from the calls themselves.
  ASSERT_EQ(env->PushLocalFrame(16), 0);
  // 100000 rounds over five cases give each kind of call 20000 turns.
  for (int i = 0; i < 100000; ++i) {
    switch (i % 5) {
      case 0:
        calls.CallStatic<void>("takeAll", "text", i, true, list);
        // Also empties the Java record, which would otherwise grow by one entry on every turn of
        // this case.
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
        calls.CallStatic<Typed<"plexa.test.Counter">>("newCounter");
        echo(std::string("through a handle"));
        break;
    }
  }
  env->PopLocalFrame(nullptr);
  // Case 1 added 1 on each of its 20000 turns, so the total also proves that no call was lost.
  EXPECT_EQ(counter.Call<std::int32_t>("get"), 20000);
  // TearDown fails the test on any warning printed during the loop.
}

TEST_F(JavaCallTest, FailedCallsDoNotLeakLocalReferencesEither) {
  JNIEnv* env = plexa::java::Env();
  ASSERT_EQ(env->PushLocalFrame(16), 0);
  for (int i = 0; i < 2000; ++i) {
    // Failure takes its own path through the bridge, where the throwable, its class name and its
    // message are read. This covers the references made there, which the loop of successful calls
    // never touches.
    EXPECT_THROW(calls.CallStatic<void>("fail", "again"), JavaException);
  }
  env->PopLocalFrame(nullptr);
}

TEST_F(JavaCallTest, HandlesCallWhatTheyResolvedWithArgumentsOfTheirTypes) {
  const Object list = calls.CallStatic<Object>("newList", "x");
  const StaticMethod<void(std::string, std::int32_t, bool, Object)> takeAll(calls, "takeAll");
  const StaticMethod<void(std::optional<std::string>)> takeText(calls, "takeText");
  const StaticMethod<std::int32_t(std::int32_t, std::int32_t)> add(calls, "add");
  const StaticMethod<Object(std::string)> newList(calls, "newList");
  takeAll(std::string("t"), 2, true, list);
  // The literal and the empty handle are converted to the declared String and Object, so the same
  // resolved method serves both calls; the empty handle arrives as null.
  takeAll("literal", 3, false, Object());
  takeText(std::string_view("view"));
  takeText(std::nullopt);
  EXPECT_EQ(Received(),
            "all=t,2,true,java.util.ArrayList:[x]|all=literal,3,false,null|text='view'|text=null");
  EXPECT_EQ(add(40, 2), 42);
  EXPECT_EQ(newList("y").Call<std::int32_t>("size"), 1);

  const Object counter = Object::New("plexa.test.Counter");
  // Resolved from the class, so the handle is tied to no instance; the receiver is passed as the
  // first argument of each call.
  const Method<std::int32_t(std::int32_t)> counterAdd(counter.GetClass(), "add");
  EXPECT_EQ(counterAdd(counter, 4), 4);
  EXPECT_EQ(counterAdd(Object::New("plexa.test.Counter"), 2), 2);  // another instance
  // 4 + 1 = 5: the call on the other instance in between left this counter alone.
  EXPECT_EQ(counterAdd(counter, 1), 5);
}

TEST_F(JavaCallTest, HandlesReportMisuseWithoutCallingJava) {
  const Object counter = Object::New("plexa.test.Counter");
  const Method<void()> increment(counter.GetClass(), "increment");
  EXPECT_THROW(increment(Object()), plexa::java::Error);
  // The receiver is an ArrayList, not a Counter. JNI leaves calling a method ID on an object of
  // another class undefined, so the handle has to check the class before it calls.
  EXPECT_THROW(increment(calls.CallStatic<Object>("newList", "x")), plexa::java::Error);
  EXPECT_THROW((StaticMethod<void()>(Class(), "missing")), plexa::java::Error);
  // Still 0 and nothing recorded: the misuse was stopped before any Java method ran.
  EXPECT_EQ(counter.Call<std::int32_t>("get"), 0);
  EXPECT_EQ(Received(), "");
}

}  // namespace
