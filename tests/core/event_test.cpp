// Multicast events: connection order, duplicates, listeners that change the
// list while it is being raised, and connections that end with their holder.

#include "engine/core/event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {
namespace {

using Log = std::vector<std::string>;

// A signal and its listeners by name: each Add is one more connection of that
// name, Remove drops the oldest one still held.
struct Ev {
    Signal<int> signal;
    Log* log = nullptr;
    std::map<std::string, std::vector<ScopedConnection>> held;

    // A listener that logs "<name><arg>" and then runs `then`.
    void Add(const std::string& name, std::function<void()> then = {}) {
        held[name].push_back(signal.Connect([this, name, then = std::move(then)](int arg) {
            log->push_back(name + std::to_string(arg));
            if (then) then();
        }));
    }
    bool Remove(const std::string& name) {
        for (auto& c : held[name])
            if (c.connected()) {
                c.Disconnect();
                return true;
            }
        return false;
    }
    void Raise(int arg) { signal.Raise(arg); }
    void Clear() { signal.Clear(); }
};

struct EventCase {
    const char* name;
    // Subscribes and raises; raises pass 1, 2, ... so each line tells which raise it came from.
    std::function<void(Ev&)> script;
    Log expected;
};

void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<EventCase> kCases = {
    {"RaiseWithNoListenersDoesNothing", [](Ev& e) { e.Raise(1); }, {}},
    {"ListenersAreCalledInSubscriptionOrder",
     [](Ev& e) {
         e.Add("b");
         e.Add("a");
         e.Add("c");
         e.Raise(1);
     },
     {"b1", "a1", "c1"}},
    {"SameListenerAddedTwiceIsCalledTwiceAndRemovedOneAtATime",
     [](Ev& e) {
         e.Add("a");
         e.Add("b");
         e.Add("a");
         e.Raise(1);
         e.log->push_back(e.Remove("a") ? "removed" : "missing");
         e.Raise(2);
         e.log->push_back(e.Remove("a") ? "removed" : "missing");
         e.log->push_back(e.Remove("a") ? "removed" : "missing");
         e.Raise(3);
     },
     {"a1", "b1", "a1", "removed", "b2", "a2", "removed", "missing", "b3"}},
    {"ListenerRemovingItselfFinishesThisRaiseOnly",
     [](Ev& e) {
         e.Add("a", [&e] { e.Remove("a"); });
         e.Add("b");
         e.Raise(1);
         e.Raise(2);
     },
     {"a1", "b1", "b2"}},
    {"ListenerRemovedBeforeItsTurnIsNotCalled",
     [](Ev& e) {
         e.Add("a", [&e] { e.Remove("c"); });
         e.Add("b");
         e.Add("c");
         e.Raise(1);
         e.Raise(2);
     },
     {"a1", "b1", "a2", "b2"}},
    {"OneOfTwoCopiesRemovedDuringRaiseLeavesTheOther",
     [](Ev& e) {
         e.Add("a", [&e] { e.Remove("c"); });
         e.Add("c");
         e.Add("c");
         e.Raise(1);
     },
     {"a1", "c1"}},
    {"ListenerRemovedAfterItsTurnWasStillCalled",
     [](Ev& e) {
         e.Add("a");
         e.Add("b", [&e] { e.Remove("a"); });
         e.Raise(1);
         e.Raise(2);
     },
     {"a1", "b1", "b2"}},
    {"ListenerAddedDuringRaiseWaitsForTheNextRaise",
     [](Ev& e) {
         e.Add("a", [&e] { e.Add("d"); });
         e.Add("b");
         e.Raise(1);
         e.Raise(2);
     },
     {"a1", "b1", "a2", "b2", "d2"}},
    {"ClearDuringRaiseStopsTheRest",
     [](Ev& e) {
         e.Add("a", [&e] { e.Clear(); });
         e.Add("b");
         e.Raise(1);
         e.Raise(2);
     },
     {"a1"}},
    {"RaiseFromInsideAListenerSeesTheCurrentList",
     [](Ev& e) {
         e.Add("a", [&e] {
             if (e.log->size() == 1) {
                 e.Remove("b");
                 e.Raise(2);
             }
         });
         e.Add("b");
         e.Add("c");
         e.Raise(1);
     },
     {"a1", "a2", "c2", "c1"}},
};

class EventRaise : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventRaise, CallsExpectedListeners) {
    Log log;
    Ev event;
    event.log = &log;
    GetParam().script(event);
    EXPECT_THAT(log, ::testing::ElementsAreArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Event, EventRaise, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EventCase>& p) {
                             return std::string(p.param.name);
                         });

// The member-function form, as components connect: each connection is its own
// listener, and dropping one leaves the others.
struct Listener {
    Log* log;
    void Finish(int lap) { log->push_back("finish" + std::to_string(lap)); }
    void Crash(int lap) { log->push_back("crash" + std::to_string(lap)); }
};

TEST(Event, MemberHandlersAreDroppedWithTheirConnection) {
    Log log;
    Listener first{&log}, second{&log};
    Signal<int> signal;
    ScopedConnection finish = signal.Connect(&first, &Listener::Finish);
    ScopedConnection crash = signal.Connect(&first, &Listener::Crash);
    {
        ScopedConnection scoped = signal.Connect(&second, &Listener::Finish);
        signal.Raise(1);
    }
    finish.Disconnect();
    finish.Disconnect();  // a second drop does nothing
    signal.Raise(2);
    EXPECT_THAT(log, ::testing::ElementsAre("finish1", "crash1", "finish1", "crash2"));
    EXPECT_EQ(signal.size(), 1u);
}

// Moving a connection hands the listener over; assigning over a held one drops
// the old listener; a connection may outlive its signal (statics at exit).
TEST(Event, ConnectionsMoveAndOutliveTheirSignal) {
    int a = 0, b = 0;
    ScopedConnection kept;
    {
        Signal<> signal;
        ScopedConnection first = signal.Connect([&] { ++a; });
        kept = std::move(first);
        signal.Raise();
        kept = signal.Connect([&] { ++b; });
        signal.Raise();
        EXPECT_EQ(signal.size(), 1u);
        EXPECT_TRUE(kept.connected());
    }
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(kept.connected());
    kept.Disconnect();
}

// A listener that drops its own connection while it runs finishes its call
// (its handler stays alive until the raise is over).
TEST(Event, AListenerMayDropItsOwnConnectionWhileCalled) {
    Signal<int> signal;
    ScopedConnection self;
    std::string seen;
    self = signal.Connect([&, text = std::string("still here")](int) {
        self.Disconnect();
        seen = text;
    });
    signal.Raise(1);
    EXPECT_EQ(seen, "still here");
    EXPECT_EQ(signal.size(), 0u);
}

// Only the owner raises an Event; others connect. A stand-in owner here.
class Horn {
  public:
    static inline Event<Horn, int> Honked;
    static void Honk(int times) { Honked.Raise(times); }
};

TEST(Event, AnOwnedEventIsRaisedByItsOwnerAndJoinedByAnyone) {
    int heard = 0;
    {
        ScopedConnection c = Horn::Honked.Connect([&](int times) { heard += times; });
        Horn::Honk(2);
        EXPECT_EQ(Horn::Honked.size(), 1u);
    }
    Horn::Honk(5);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(Horn::Honked.size(), 0u);
}

}  // namespace
}  // namespace eng
