// Proxies: Java interfaces implemented by C++ handlers, called from Java
// threads, alive for as long as Java holds them.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <lumora/platform/java/java.h>

#include "java/java_test.h"

namespace {

using plexa::java::Class;
using plexa::java::Object;
using plexa::java::Proxy;
using plexa::java::ProxyCall;
using plexa::java::Typed;
using Listener = Typed<"plexa.test.Listener">;

// Must name the same interface as the Listener alias above: this one chooses what the proxy
// implements, the alias which parameter type it is passed as.
constexpr const char* kListener = "plexa.test.Listener";

// What a handler saw: shared with the handler, so it outlives any proxy.
struct Seen {
  // Guards the list, since handlers run on whichever Java thread makes the call, several at once
  // in the thread test.
  std::mutex mutex;
  std::vector<std::string> calls;

  void Add(std::string line) {
    std::lock_guard lock(mutex);
    calls.push_back(std::move(line));
  }
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex);
    // Moving out leaves the member empty, so the next Take returns only newer calls. The result is
    // built before the lock is released.
    return std::move(calls);
  }
};

// Turns a call into one comparable line, such as onCount(7, true). Quotes mark texts, so the text
// 'null' and a real null stay apart.
std::string Describe(const ProxyCall& call) {
  std::string line = call.method + "(";
  for (std::size_t i = 0; i < call.args.size(); ++i) {
    if (i > 0) line += ", ";
    const plexa::java::ProxyValue& value = call.args[i];
    if (std::holds_alternative<std::monostate>(value)) {
      line += "null";
    } else if (const auto* text = std::get_if<std::string>(&value)) {
      line += "'" + *text + "'";
    } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
      line += std::to_string(*number);
    } else if (const auto* flag = std::get_if<bool>(&value)) {
      line += *flag ? "true" : "false";
    } else {
      // The remaining alternative is an Object. Its class name and toString are fetched through
      // the bridge from inside the handler, giving for example java.lang.StringBuilder:extra249.
      const Object& object = std::get<Object>(value);
      line += object.GetClass().Name() + ":" +
              object.Call<std::optional<std::string>>("toString").value_or("null");
    }
  }
  return line + ")";
}

class JavaProxyTest : public lumora::testing::JavaTest {
 protected:
  // The handler captures its own shared_ptr, so the record stays valid after the test drops the
  // proxy, and its use count tells whether the handler still exists.
  Proxy MakeListener(const std::shared_ptr<Seen>& seen) {
    return Proxy::Implement(kListener,
                            [seen](const ProxyCall& call) { seen->Add(Describe(call)); });
  }

  // Collects garbage until `done` or a deadline.
  template <class Done>
  bool CollectUntil(const Done& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // One collection need not release the proxy at once, so it is asked for repeatedly. The
    // condition is tested first, and false means that 20 seconds passed without it holding.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      driver.CallStatic("collect");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  void SetUp() override {
    JavaTest::SetUp();
    driver = Class::ForName("plexa.test.ProxyDriver");
  }

  Class driver;
};

TEST_F(JavaProxyTest, EveryMethodReachesTheHandlerWithItsArguments) {
  auto seen = std::make_shared<Seen>();
  const Proxy listener = MakeListener(seen);
  driver.CallStatic("hold", Listener(listener.JavaObject()));
  // The handler returns nothing, and Java receives false for the boolean isReady. Reading the
  // record right afterwards relies on the Java thread having finished by the time this call
  // returns.
  EXPECT_EQ(driver.CallStatic<std::optional<std::string>>("callEachOnThread"), "isReady=false");
  EXPECT_EQ(seen->Take(), (std::vector<std::string>{"onAdLoaded('60300', null)",
                                                    "onError('60300', 'no fill 无广告')",
                                                    "onCount(7, true)", "isReady()"}));
  // Releases the reference on the Java side, so the proxy does not live on into later tests.
  driver.CallStatic("drop");
}

TEST_F(JavaProxyTest, AProxyIsAnArgumentOfItsInterfaceAndAnswersObjectMethodsInJava) {
  auto seen = std::make_shared<Seen>();
  const Proxy listener = MakeListener(seen);
  Class::ForName("plexa.test.Calls").CallStatic("takeListener", Listener(listener.JavaObject()));
  EXPECT_EQ(
      Class::ForName("plexa.test.Calls").CallStatic<std::optional<std::string>>("takeReceived"),
      "Listener=proxy");
  EXPECT_EQ(driver.CallStatic<std::optional<std::string>>("objectMethods", listener.JavaObject()),
            "true,false,true,true");
  // The Object methods were answered without the handler: it recorded nothing, not even the
  // toString behind "Listener=proxy".
  EXPECT_TRUE(seen->Take().empty());

  const Proxy nested = Proxy::Implement("plexa.test.Listener$Nested",
                                        [seen](const ProxyCall& call) { seen->Add(call.method); });
  driver.CallStatic("callNested", Typed<"plexa.test.Listener$Nested">(nested.JavaObject()));
  EXPECT_EQ(seen->Take(), std::vector<std::string>{"ping"});
}

TEST_F(JavaProxyTest, CallsFromManyJavaThreadsAllArriveAlsoAfterTheCppProxyIsDropped) {
  auto seen = std::make_shared<Seen>();
  {
    const Proxy listener = MakeListener(seen);
    driver.CallStatic("hold", Listener(listener.JavaObject()));
  }  // only Java holds it now
  // Four threads with 250 calls each make 1000. The equal size of the set below shows that none
  // arrived twice, and slot3:249 is the last call of the last thread, both counted from 0.
  driver.CallStatic("callHeldFromThreads", 4, 250);
  const std::vector<std::string> calls = seen->Take();
  ASSERT_EQ(calls.size(), 1000u);
  const std::set<std::string> unique(calls.begin(), calls.end());
  EXPECT_EQ(unique.size(), 1000u);
  EXPECT_TRUE(unique.count("onAdLoaded('slot3:249', java.lang.StringBuilder:extra249)"));
  driver.CallStatic("drop");
}

TEST_F(JavaProxyTest, AProxyJavaNoLongerHoldsIsReleasedAndItsHandlerFreed) {
  auto seen = std::make_shared<Seen>();
  {
    const Proxy listener = MakeListener(seen);
    EXPECT_EQ(seen.use_count(), 2);  // the handler's copy
    driver.CallStatic("hold", Listener(listener.JavaObject()));
  }
  driver.CallStatic("drop");
  // The handler (and what it captured) is gone with the registration.
  EXPECT_TRUE(CollectUntil([&] { return seen.use_count() == 1; }));
}

TEST_F(JavaProxyTest, ACallWithAnUnknownIdDoesNothing) {
  // An id without a registered handler gives the default answer, false, instead of an exception.
  EXPECT_EQ(driver.CallStatic<std::optional<std::string>>("callUnknownId"), "isReady=false");
}

TEST_F(JavaProxyTest, AThrowingHandlerBecomesAJavaRuntimeException) {
  // A C++ exception must not unwind through Java frames, so it is caught at the boundary and
  // rethrown in Java, its text following "native proxy: ".
  const Proxy listener = Proxy::Implement(kListener, [](const ProxyCall& call) {
    throw std::runtime_error("handler failed on " + call.method);
  });
  EXPECT_EQ(driver.CallStatic<std::optional<std::string>>("callCatching",
                                                          Listener(listener.JavaObject())),
            "java.lang.RuntimeException: native proxy: handler failed on onError");
  // A handler whose own bridge call fails: the Java failure is passed on.
  const Proxy calling = Proxy::Implement(kListener, [](const ProxyCall&) {
    // This throws a JavaException in C++, whose what() already joins class and message; that whole
    // text becomes the message of the outer RuntimeException.
    Class::ForName("plexa.test.Calls").CallStatic<void>("fail", "inner");
  });
  EXPECT_EQ(
      driver.CallStatic<std::optional<std::string>>("callCatching", Listener(calling.JavaObject())),
      "java.lang.RuntimeException: native proxy: java.lang.IllegalStateException: inner");
}

TEST_F(JavaProxyTest, AnUnknownInterfaceIsAJavaException) {
  EXPECT_THROW(Proxy::Implement("plexa.test.NoSuchListener", {}), plexa::java::JavaException);
}

}  // namespace
