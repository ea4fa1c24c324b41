#include "qv/events.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "sample_interface.h"
#include "testing/errors.h"

namespace qv {
namespace {

using testing_support::ErrorNumberOf;

// A source with one event carrying a value and a Cancel flag by reference.
class _Ticker : public Object {
 public:
  static constexpr Guid kIID = MakeGuid("{6A1B7C30-0001-4D2E-9F00-0000000000E1}");
  static const InterfaceInfo& Describe();
  virtual Bool Tick(int32_t vlngValue) = 0;  // True when no handler cancelled
};

const InterfaceInfo& _Ticker::Describe() {
  static const InterfaceInfo info = InterfaceBuilder<_Ticker>("_Ticker")
                                        .Method<&_Ticker::Tick>("Tick", {"vlngValue"})
                                        .Event<void(int32_t, Bool&)>("Ticked", {"Value", "Cancel"})
                                        .Build();
  return info;
}

class Ticker final : public ImplementsWithEvents<_Ticker> {
 public:
  Bool Tick(int32_t value) override {
    Variant args[] = {Variant(value), Variant(False)};
    events().Raise(0, args);
    return ToBool(!IsTrue(args[1].ToBoolean()));
  }
};

// A sink whose handler cancels odd values and counts its calls.
class _Watcher : public Object {
 public:
  static constexpr Guid kIID = MakeGuid("{6A1B7C30-0001-4D2E-9F00-0000000000E2}");
  static const InterfaceInfo& Describe();
  virtual void ticker_Ticked(int32_t Value, Bool& Cancel) = 0;
  virtual void Other(int32_t Value) = 0;
};

const InterfaceInfo& _Watcher::Describe() {
  static const InterfaceInfo info =
      InterfaceBuilder<_Watcher>("_Watcher")
          .Method<&_Watcher::ticker_Ticked>("ticker_Ticked", {"Value", "Cancel"})
          .Method<&_Watcher::Other>("Other", {"Value"})
          .Build();
  return info;
}

class Watcher final : public Implements<_Watcher> {
 public:
  void ticker_Ticked(int32_t value, Bool& cancel) override {
    ++calls;
    if (value % 2) cancel = True;
  }
  void Other(int32_t) override {}
  int calls = 0;
};

TEST(EventsTest, InterfacesDescribeTheirEvents) {
  const InterfaceInfo& info = _Ticker::Describe();
  ASSERT_EQ(info.events().size(), 1u);
  EXPECT_EQ(info.events()[0].Signature(),
            "Event Ticked(ByVal Value As Long, ByRef Cancel As Boolean)");
  EXPECT_EQ(info.FindEvent("TICKED"), 0);
  EXPECT_EQ(info.FindEvent("Tick"), -1);
  // An event is not a member a caller can invoke.
  Ticker t;
  EXPECT_EQ(ErrorNumberOf([&] { Invoke(t, "Ticked", kMethod, {1, False}); }), 438);
}

TEST(EventsTest, ByReferenceArgumentsFlowBackThroughEveryKindOfHandler) {
  auto ticker = std::make_shared<Ticker>();
  auto watcher = std::make_shared<Watcher>();
  struct Case {
    const char* name;
    std::function<EventConnection()> connect;
  };
  const Case cases[] = {
      {"callable",
       [&] {
         return ConnectEvent(ticker, "ticked", [](std::span<Variant> a) {
           if (a[0].ToLong() % 2) a[1] = Variant(True);
         });
       }},
      {"sink member, late bound", [&] { return ConnectEvent(ticker, "Ticked", watcher, "TICKER_TICKED"); }},
      {"sink member, early bound",
       [&] { return ConnectEvent<&_Watcher::ticker_Ticked>(ticker, "Ticked", watcher.get()); }},
  };
  for (const Case& c : cases) {
    EventConnection connection = c.connect();
    EXPECT_EQ(ticker->Tick(3), False) << c.name;  // cancelled
    EXPECT_EQ(ticker->Tick(4), True) << c.name;
    connection.Disconnect();
    EXPECT_EQ(ticker->Tick(3), True) << c.name;  // nobody listens any more
  }
  EXPECT_EQ(watcher->calls, 4);
}

TEST(EventsTest, HandlersRunInOrderAndAFailureComesLast) {
  auto ticker = std::make_shared<Ticker>();
  std::vector<std::string> seen;
  EventConnection a = ConnectEvent(ticker, "Ticked", [&](std::span<Variant> args) {
    seen.push_back("a");
    args[1] = Variant(True);
    throw Error(5, "handler", "first handler failed");
  });
  EventConnection b = ConnectEvent(ticker, "Ticked", [&](std::span<Variant> args) {
    seen.push_back(IsTrue(args[1].ToBoolean()) ? "b saw Cancel" : "b");
  });
  const Error e = testing_support::ErrorRaisedBy([&] { ticker->Tick(2); });
  EXPECT_EQ(e.number(), 5);
  EXPECT_EQ(e.description(), "first handler failed");
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b saw Cancel"}));
}

TEST(EventsTest, ConnectingChecksSourceEventAndSink) {
  auto ticker = std::make_shared<Ticker>();
  auto watcher = std::make_shared<Watcher>();
  auto plain = std::make_shared<testing_sample::Sample>();
  auto any = [](std::span<Variant>) {};
  struct Case {
    const char* name;
    std::function<void()> call;
    int32_t error;
  };
  const Case cases[] = {
      {"source Nothing", [&] { ConnectEvent(nullptr, "Ticked", any); }, 91},
      {"no such event", [&] { ConnectEvent(ticker, "Tocked", any); }, 438},
      {"object raises no events", [&] { ConnectEvent(plain, "Ticked", any); }, 438},
      {"sink Nothing", [&] { ConnectEvent(ticker, "Ticked", nullptr, "x"); }, 91},
      {"sink lacks the member", [&] { ConnectEvent(ticker, "Ticked", watcher, "Nope"); }, 438},
      {"member takes other arguments", [&] { ConnectEvent(ticker, "Ticked", watcher, "Other"); }, 450},
      {"early bound, other arguments",
       [&] { ConnectEvent<&_Watcher::Other>(ticker, "Ticked", watcher.get()); }, 450},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorNumberOf(c.call), c.error) << c.name;
}

TEST(EventsTest, ASinkIsHeldWeakly) {
  auto ticker = std::make_shared<Ticker>();
  auto watcher = std::make_shared<Watcher>();
  EventConnection connection = ConnectEvent(ticker, "Ticked", watcher, "ticker_Ticked");
  std::weak_ptr<Watcher> weak = watcher;
  watcher.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(ticker->Tick(3), True);  // the sink is gone: nothing cancels
}

TEST(EventsTest, AHandlerMayDisconnectItselfWhileRunning) {
  auto ticker = std::make_shared<Ticker>();
  int calls = 0;
  EventConnection connection;
  connection = ConnectEvent(ticker, "Ticked", [&](std::span<Variant>) {
    ++calls;
    connection.Disconnect();
  });
  ticker->Tick(1);
  ticker->Tick(1);
  EXPECT_EQ(calls, 1);
}

TEST(EventsTest, DisconnectWaitsForAHandlerRunningOnAnotherThread) {
  auto ticker = std::make_shared<Ticker>();
  std::promise<void> entered, release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> finished{false};
  EventConnection connection = ConnectEvent(ticker, "Ticked", [&](std::span<Variant>) {
    entered.set_value();
    released.wait();
    finished = true;
  });
  std::thread raiser([&] { ticker->Tick(1); });
  entered.get_future().wait();
  auto disconnected = std::async(std::launch::async, [&] { connection.Disconnect(); });
  EXPECT_EQ(disconnected.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  release.set_value();
  disconnected.wait();
  EXPECT_TRUE(finished);
  raiser.join();
}

}  // namespace
}  // namespace qv
