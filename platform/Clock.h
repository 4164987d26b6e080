#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace pm {

// The app clock and its one-shot and repeating timers, all run on the game thread.
// Time is counted in 1/24 ms so that the 24 ticks a second fall on whole units.
class Clock {
public:
    using Units = int64_t;
    using TimerId = uint64_t;
    static constexpr Units kUnitsPerMs = 24;
    static constexpr Units kTickUnits = 1000;  // 1000/24 ms

    // Milliseconds since start, rounded down.
    int64_t nowMs() const { return now_ / kUnitsPerMs; }
    Units nowUnits() const { return now_; }

    // Runs `action` once, `delayMs` from now.
    TimerId after(int64_t delayMs, std::function<void()> action);
    // Runs `action` every `periodMs` from now until cancelled.
    TimerId every(int64_t periodMs, std::function<void()> action);
    void cancel(TimerId id);
    bool pending(TimerId id) const;

    // Called once per tick, after the timers due at the same moment.
    void setTickHandler(std::function<void()> onTick) { onTick_ = std::move(onTick); }

    // Moves the clock to `target`, running due timers and ticks in time order.
    void advanceTo(Units target);
    void advanceMs(int64_t ms) { advanceTo(now_ + ms * kUnitsPerMs); }
    // Moves to the next tick and runs it (and the timers before it).
    void advanceOneTick() { advanceTo(nextTick_); }
    // The time of the next timer or tick.
    Units nextDue() const;

private:
    struct Timer {
        Units period = 0;  // 0: one-shot
        std::function<void()> action;
    };
    // Keyed by (due time, id) so timers due together run in the order they were set.
    std::map<std::pair<Units, TimerId>, Timer> timers_;
    std::map<TimerId, Units> dueOf_;
    Units now_ = 0;
    // The next tick boundary not yet run: a timer due on a boundary runs first, then its tick.
    Units nextTick_ = kTickUnits;
    TimerId nextId_ = 1;
    std::function<void()> onTick_;

    TimerId schedule(Units due, Units period, std::function<void()> action);
};

}  // namespace pm
