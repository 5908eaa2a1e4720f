// Multicast events: subscription order, duplicates, and listeners that change
// the list while it is being raised.

#include "engine/core/event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace eng {
namespace {

using Log = std::vector<std::string>;
using Ev = Event<int>;

// Listener keys: the identity of a subscriber.
const char kA = 0, kB = 0, kC = 0, kD = 0;

// A listener that logs "<name><arg>" and then runs `then`.
Ev::Handler Logs(Log& log, std::string name, std::function<void()> then = {}) {
    return [&log, name = std::move(name), then = std::move(then)](int arg) {
        log.push_back(name + std::to_string(arg));
        if (then) then();
    };
}

struct EventCase {
    const char* name;
    // Subscribes and raises; raises pass 1, 2, ... so each line tells which raise it came from.
    std::function<void(Ev&, Log&)> script;
    Log expected;
};

void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<EventCase> kCases = {
    {"RaiseWithNoListenersDoesNothing", [](Ev& e, Log&) { e.Raise(1); }, {}},
    {"ListenersAreCalledInSubscriptionOrder",
     [](Ev& e, Log& log) {
         e.Add(&kB, 0, Logs(log, "b"));
         e.Add(&kA, 0, Logs(log, "a"));
         e.Add(&kC, 0, Logs(log, "c"));
         e.Raise(1);
     },
     {"b1", "a1", "c1"}},
    {"SameListenerAddedTwiceIsCalledTwiceAndRemovedOneAtATime",
     [](Ev& e, Log& log) {
         e.Add(&kA, 0, Logs(log, "a"));
         e.Add(&kB, 0, Logs(log, "b"));
         e.Add(&kA, 0, Logs(log, "a"));
         e.Raise(1);
         log.push_back(e.Remove(&kA, 0) ? "removed" : "missing");
         e.Raise(2);
         log.push_back(e.Remove(&kA, 0) ? "removed" : "missing");
         log.push_back(e.Remove(&kA, 0) ? "removed" : "missing");
         e.Raise(3);
     },
     {"a1", "b1", "a1", "removed", "b2", "a2", "removed", "missing", "b3"}},
    {"SameKeyWithAnotherTagIsAnotherListener",
     [](Ev& e, Log& log) {
         e.Add(&kA, 0, Logs(log, "a0"));
         e.Add(&kA, 1, Logs(log, "a1-"));
         e.Remove(&kA, 1);
         e.Raise(1);
     },
     {"a01"}},
    {"ListenerRemovingItselfFinishesThisRaiseOnly",
     [](Ev& e, Log& log) {
         e.Add(&kA, 0, Logs(log, "a", [&e] { e.Remove(&kA, 0); }));
         e.Add(&kB, 0, Logs(log, "b"));
         e.Raise(1);
         e.Raise(2);
     },
     {"a1", "b1", "b2"}},
    {"ListenerRemovedBeforeItsTurnIsNotCalled",
     [](Ev& e, Log& log) {
         e.Add(&kA, 0, Logs(log, "a", [&e] { e.Remove(&kC, 0); }));
         e.Add(&kB, 0, Logs(log, "b"));
         e.Add(&kC, 0, Logs(log, "c"));
         e.Raise(1);
         e.Raise(2);
     },
     {"a1", "b1", "a2", "b2"}},
    {"OneOfTwoCopiesRemovedDuringRaiseLeavesTheOther",
     [](Ev& e, Log& log) {
         e.Add(&kA, 0, Logs(log, "a", [&e] { e.Remove(&kC, 0); }));
         e.Add(&kC, 0, Logs(log, "c"));
         e.Add(&kC, 0, Logs(log, "c"));
         e.Raise(1);
     },
     {"a1", "c1"}},
    {"ListenerRemovedAfterItsTurnWasStillCalled",
     [](Ev& e, Log& log) {
         e.Add(&kA, 0, Logs(log, "a"));
         e.Add(&kB, 0, Logs(log, "b", [&e] { e.Remove(&kA, 0); }));
         e.Raise(1);
         e.Raise(2);
     },
     {"a1", "b1", "b2"}},
    {"ListenerAddedDuringRaiseWaitsForTheNextRaise",
     [](Ev& e, Log& log) {
         e.Add(&kA, 0, Logs(log, "a", [&e, &log] { e.Add(&kD, 0, Logs(log, "d")); }));
         e.Add(&kB, 0, Logs(log, "b"));
         e.Raise(1);
         e.Raise(2);
     },
     {"a1", "b1", "a2", "b2", "d2"}},
    {"ClearDuringRaiseStopsTheRest",
     [](Ev& e, Log& log) {
         e.Add(&kA, 0, Logs(log, "a", [&e] { e.Clear(); }));
         e.Add(&kB, 0, Logs(log, "b"));
         e.Raise(1);
         e.Raise(2);
     },
     {"a1"}},
    {"RaiseFromInsideAListenerSeesTheCurrentList",
     [](Ev& e, Log& log) {
         e.Add(&kA, 0, Logs(log, "a", [&e, &log] {
             if (log.size() == 1) {
                 e.Remove(&kB, 0);
                 e.Raise(2);
             }
         }));
         e.Add(&kB, 0, Logs(log, "b"));
         e.Add(&kC, 0, Logs(log, "c"));
         e.Raise(1);
     },
     {"a1", "a2", "c2", "c1"}},
};

class EventRaise : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventRaise, CallsExpectedListeners) {
    Ev event;
    Log log;
    GetParam().script(event, log);
    EXPECT_THAT(log, ::testing::ElementsAreArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Event, EventRaise, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EventCase>& p) {
                             return std::string(p.param.name);
                         });

// The member-function form, as game objects subscribe: two handlers of one
// object are separate listeners, and removing one leaves the other.
struct Listener {
    Log* log;
    void Finish(int lap) { log->push_back("finish" + std::to_string(lap)); }
    void Crash(int lap) { log->push_back("crash" + std::to_string(lap)); }
};

TEST(Event, MemberHandlersOfOneObjectAreRemovedSeparately) {
    Log log;
    Listener first{&log}, second{&log};
    Ev event;
    event.Add(&first, &Listener::Finish);
    event.Add(&first, &Listener::Crash);
    event.Add(&second, &Listener::Finish);
    EXPECT_TRUE(event.Remove(&first, &Listener::Finish));
    EXPECT_FALSE(event.Remove(&second, &Listener::Crash));
    event.Raise(3);
    EXPECT_THAT(log, ::testing::ElementsAre("crash3", "finish3"));
    EXPECT_EQ(event.size(), 2u);
}

}  // namespace
}  // namespace eng
