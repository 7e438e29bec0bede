/*
 * Checks an event dispatcher through its static calls: listeners are added under a name, a send
 * hands them an optional array of std::any values, and Instance() tells whether a name still has
 * listeners. Handlers made by Seen log their name and the address of the array they got, and the
 * tests compare that log after a send. Further cases change the registrations from inside a
 * running send, throw from a handler, or offer a listener with nothing to call.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <lumora/services/global_event_type.h>
#include <lumora/services/msg_dispatcher.h>

namespace {

using Parms = MsgDispatcher::Parms;
using EventHandler = MsgDispatcher::EventHandler;

struct Seen {
  std::vector<std::string> calls;
  std::vector<const void*> arrays;
  EventHandler Named(const std::string& name) {
    // Captures the name by value but this Seen by pointer, so the Seen has to stay alive and in
    // place as long as the handler can be called.
    return EventHandler::Of([this, name](const Parms& p) {
      calls.push_back(name);
      // An absent array is recorded as a null pointer.
      arrays.push_back(p.get());
    });
  }
};

TEST(MsgDispatcher, SendRaisesWithTheSameArrayAndRemoveUnregistersTheName) {
  Seen seen;
  auto h = seen.Named("h");
  MsgDispatcher::AddEventListener(GlobalEventType::Ads_InterOnClose, h);
  auto parms = MsgDispatcher::Args(std::string("60300"));
  MsgDispatcher::SendMessage(GlobalEventType::Ads_InterOnClose, parms);
  ASSERT_EQ(seen.calls, (std::vector<std::string>{"h"}));
  // The same address shows that the handler saw the caller's array and not a copy.
  EXPECT_EQ(seen.arrays[0], parms.get());
  EXPECT_EQ(std::any_cast<std::string>((*parms)[0]), "60300");
  MsgDispatcher::RemoveEventListener(GlobalEventType::Ads_InterOnClose, h);
  EXPECT_FALSE(MsgDispatcher::Instance()->HasEventListener("Ads_InterOnClose"));
}

TEST(MsgDispatcher, SameHandlerTwiceRunsTwiceAndOneRemoveLeavesOne) {
  Seen seen;
  auto h = seen.Named("h");
  MsgDispatcher::AddEventListener("e", h);
  MsgDispatcher::AddEventListener("e", h);
  MsgDispatcher::SendMessage("e");
  // Two registrations give two calls; after one removal the next send adds one more, which makes
  // 3.
  EXPECT_EQ(seen.calls.size(), 2u);
  MsgDispatcher::RemoveEventListener("e", h);
  EXPECT_TRUE(MsgDispatcher::Instance()->HasEventListener("e"));
  MsgDispatcher::SendMessage("e");
  EXPECT_EQ(seen.calls.size(), 3u);
}

TEST(MsgDispatcher, SendWithoutArrayPassesAbsentAndHandlersRunInOrder) {
  Seen seen;
  MsgDispatcher::AddEventListener("e", seen.Named("a"));
  MsgDispatcher::AddEventListener("e", seen.Named("b"));
  MsgDispatcher::SendMessage("e");
  EXPECT_EQ(seen.calls, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(seen.arrays, (std::vector<const void*>{nullptr, nullptr}));
}

TEST(MsgDispatcher, NamesAreCaseSensitiveAndUnknownNamesDoNothing) {
  Seen seen;
  MsgDispatcher::AddEventListener("Ads_InterOnClose", seen.Named("h"));
  // Three sends that must not reach the handler: a name that differs only in case, the name of
  // another event, and the empty name.
  MsgDispatcher::SendMessage("ads_interonclose");
  MsgDispatcher::SendMessage(GlobalEventType::Ads_BannerOnClose);
  MsgDispatcher::SendMessage("");
  EXPECT_TRUE(seen.calls.empty());
  MsgDispatcher::RemoveEventListener("never added", seen.Named("x"));  // no effect
}

TEST(MsgDispatcher, ClearDropsRegistrationsAndMakesANewInstance) {
  Seen seen;
  MsgDispatcher::AddEventListener("e", seen.Named("h"));
  // Held across the Clear() so that the old instance can still be asked afterwards.
  auto before = MsgDispatcher::Instance();
  MsgDispatcher::Clear();
  auto after = MsgDispatcher::Instance();
  EXPECT_NE(before, after);
  EXPECT_FALSE(after->HasEventListener("e"));
  EXPECT_TRUE(before->HasEventListener("e"));  // the old one is dropped from use, not emptied
  MsgDispatcher::SendMessage("e");
  EXPECT_TRUE(seen.calls.empty());
}

TEST(MsgDispatcher, ChangesDuringASendAffectLaterSendsOnly) {
  Seen seen;
  auto later = seen.Named("later");
  // The first send still runs later although this handler has just removed it; the second send
  // calls this handler alone, which adds one more "first".
  MsgDispatcher::AddEventListener("e", EventHandler::Of([&](const Parms&) {
                                    seen.calls.push_back("first");
                                    MsgDispatcher::RemoveEventListener("e", later);
                                  }));
  MsgDispatcher::AddEventListener("e", later);
  MsgDispatcher::SendMessage("e");
  EXPECT_EQ(seen.calls, (std::vector<std::string>{"first", "later"}));
  MsgDispatcher::SendMessage("e");
  EXPECT_EQ(seen.calls, (std::vector<std::string>{"first", "later", "first"}));
}

TEST(MsgDispatcher, ClearDuringASendFinishesThatSend) {
  Seen seen;
  // Clearing from inside a handler does not cut the running send short, so "after" is still
  // logged. The next send finds nothing and the count stays at 2.
  MsgDispatcher::AddEventListener("e", EventHandler::Of([&](const Parms&) {
                                    seen.calls.push_back("clearing");
                                    MsgDispatcher::Clear();
                                  }));
  MsgDispatcher::AddEventListener("e", seen.Named("after"));
  MsgDispatcher::SendMessage("e");
  EXPECT_EQ(seen.calls, (std::vector<std::string>{"clearing", "after"}));
  MsgDispatcher::SendMessage("e");
  EXPECT_EQ(seen.calls.size(), 2u);
}

TEST(MsgDispatcher, FailingHandlerEndsTheSendAndReachesTheSender) {
  Seen seen;
  MsgDispatcher::AddEventListener(
      "e", EventHandler::Of([](const Parms&) { throw std::runtime_error("listener failed"); }));
  MsgDispatcher::AddEventListener("e", seen.Named("after"));
  // The exception passes through SendMessage to its caller, and the handler registered behind the
  // failing one is not called.
  EXPECT_THROW(MsgDispatcher::SendMessage("e"), std::runtime_error);
  EXPECT_TRUE(seen.calls.empty());
}

// A listener with nothing to call is refused before anything is registered;
// the name stays unregistered and later sends work.
TEST(MsgDispatcher, AListenerWithNothingToCallIsRefused) {
  struct Game {
    void OnClose(const Parms&) {}
  };
  // Each registration is wrapped in a function so that it runs inside EXPECT_THROW and not while
  // the table is built. The check holds whether Of, Bind or AddEventListener does the refusing.
  const struct {
    const char* what;
    std::function<void()> add;
  } cases[] = {
      {"null function",
       [] {
         MsgDispatcher::AddEventListener("Ads_InterOnClose",
                                         static_cast<void (*)(const Parms&)>(nullptr));
       }},
      {"empty std::function",
       [] {
         MsgDispatcher::AddEventListener("Ads_InterOnClose",
                                         EventHandler::Of(std::function<void(const Parms&)>()));
       }},
      {"empty target",
       [] {
         MsgDispatcher::AddEventListener(
             "Ads_InterOnClose", EventHandler::Bind(std::shared_ptr<Game>(), &Game::OnClose));
       }},
      {"null member function",
       [] {
         // Here the target exists and only the member pointer is null, the reverse of the case
         // before.
         MsgDispatcher::AddEventListener(
             "Ads_InterOnClose",
             EventHandler::Bind(std::make_shared<Game>(),
                                static_cast<void (Game::*)(const Parms&)>(nullptr)));
       }},
  };
  for (const auto& c : cases) {
    // Each round ends with a working handler registered, which would otherwise make the next
    // round's HasEventListener check fail.
    MsgDispatcher::Clear();
    EXPECT_THROW(c.add(), std::invalid_argument) << c.what;
    EXPECT_FALSE(MsgDispatcher::Instance()->HasEventListener("Ads_InterOnClose")) << c.what;
    Seen seen;
    MsgDispatcher::AddEventListener("Ads_InterOnClose", seen.Named("h"));
    MsgDispatcher::SendMessage("Ads_InterOnClose");
    EXPECT_EQ(seen.calls, std::vector<std::string>{"h"}) << c.what;
  }
}

TEST(MsgDispatcher, RewardBroadcastCarriesSlotAndFlag) {
  std::string slot;
  bool reward = false;
  MsgDispatcher::AddEventListener(GlobalEventType::Ads_RewardShowFinish,
                                  EventHandler::Of([&](const Parms& p) {
                                    // any_cast wants the exact stored type, which is why the
                                    // sender passes a std::string and not a literal.
                                    slot = std::any_cast<std::string>(p->at(0));
                                    reward = std::any_cast<bool>(p->at(1));
                                  }));
  MsgDispatcher::SendMessage("Ads_RewardShowFinish", MsgDispatcher::Args(std::string("7"), true));
  EXPECT_EQ(slot, "7");
  EXPECT_TRUE(reward);
}

}  // namespace
