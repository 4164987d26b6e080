#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"

namespace pm {

TEST(Clock, RunsExactlyTwentyFourTicksEverySecondOnFractionalTime) {
    Clock clock;
    int ticks = 0;
    clock.setTickHandler([&] { ++ticks; });
    for (int i = 0; i < 1000; ++i) clock.advanceMs(1);
    EXPECT_EQ(ticks, 24);
    clock.advanceMs(999);
    EXPECT_EQ(ticks, 47);
    clock.advanceMs(1);
    EXPECT_EQ(ticks, 48);
}

// A timer due on a tick boundary runs first, and the tick of that boundary still runs: one tick
// per period whatever timers fall on the boundaries (a 60 s timer lands on one every minute).
TEST(Clock, ATimerOnATickBoundaryTakesNoTickAway) {
    Clock clock;
    int ticks = 0;
    std::vector<int> order;
    clock.setTickHandler([&] {
        ++ticks;
        order.push_back(1);
    });
    clock.after(1000, [&] { order.push_back(0); });
    for (int i = 0; i < 48; ++i) clock.advanceOneTick();
    EXPECT_EQ(ticks, 48);
    EXPECT_EQ(clock.nowMs(), 2000);
    ASSERT_EQ(order.size(), 49u);
    // Ticks 1 to 23, then the timer at the boundary of tick 24, then tick 24 itself.
    EXPECT_EQ(order[22], 1);
    EXPECT_EQ(order[23], 0);
    EXPECT_EQ(order[24], 1);
}

TEST(Clock, RunsTimersAndTicksInTimeOrder) {
    Clock clock;
    std::vector<std::string> events;
    clock.setTickHandler([&] { events.push_back("tick@" + std::to_string(clock.nowMs())); });
    clock.after(50, [&] { events.push_back("b@" + std::to_string(clock.nowMs())); });
    clock.after(10, [&] {
        events.push_back("a@" + std::to_string(clock.nowMs()));
        // A timer set by a timer still runs in its turn within the same advance.
        clock.after(5, [&] { events.push_back("c@" + std::to_string(clock.nowMs())); });
    });
    clock.advanceMs(90);
    EXPECT_EQ(events, (std::vector<std::string>{"a@10", "c@15", "tick@41", "b@50", "tick@83"}));
}

TEST(Clock, CancelledAndRepeatingTimers) {
    Clock clock;
    int once = 0, repeated = 0;
    auto id = clock.after(10, [&] { ++once; });
    auto rep = clock.every(100, [&] { ++repeated; });
    clock.cancel(id);
    clock.advanceMs(350);
    EXPECT_EQ(once, 0);
    EXPECT_EQ(repeated, 3);
    clock.cancel(rep);
    clock.advanceMs(500);
    EXPECT_EQ(repeated, 3);
    EXPECT_FALSE(clock.pending(rep));
}

}  // namespace pm
