/*
 * Runs timers and ticks on one time line that moves only through advanceTo. Timers are ordered by
 * due time and id; a second map from id to due time lets cancel rebuild that key, so both maps
 * must change together.
 */
#include "platform/Clock.h"

#include <algorithm>

namespace pm {

Clock::TimerId Clock::schedule(Units due, Units period, std::function<void()> action) {
    TimerId id = nextId_++;
    timers_.emplace(std::make_pair(due, id), Timer{period, std::move(action)});
    dueOf_[id] = due;
    return id;
}

Clock::TimerId Clock::after(int64_t delayMs, std::function<void()> action) {
    return schedule(now_ + std::max<int64_t>(delayMs, 0) * kUnitsPerMs, 0, std::move(action));
}

Clock::TimerId Clock::every(int64_t periodMs, std::function<void()> action) {
    // The minimum is 1 ms, or 24 units, because a period of 0 marks a one-shot timer.
    Units period = std::max<int64_t>(periodMs, 1) * kUnitsPerMs;
    return schedule(now_ + period, period, std::move(action));
}

void Clock::cancel(TimerId id) {
    auto it = dueOf_.find(id);
    if (it == dueOf_.end()) return;
    timers_.erase({it->second, id});
    dueOf_.erase(it);
}

bool Clock::pending(TimerId id) const { return dueOf_.count(id) != 0; }

Clock::Units Clock::nextDue() const {
    Units tick = nextTick_;
    if (timers_.empty()) return tick;
    return std::min(tick, timers_.begin()->first.first);
}

void Clock::advanceTo(Units target) {
    // The earliest entry is looked up again each round, since a callback may add or cancel timers.
    while (true) {
        Units tick = nextTick_;
        bool timerFirst = !timers_.empty() && timers_.begin()->first.first <= tick;
        Units due = timerFirst ? timers_.begin()->first.first : tick;
        if (due > target) break;
        now_ = std::max(now_, due);
        if (timerFirst) {
            auto node = timers_.extract(timers_.begin());
            TimerId id = node.key().second;
            Timer timer = std::move(node.mapped());
            dueOf_.erase(id);
            // Re-armed before the action runs, so the action can cancel its own id, and counted
            // from `due`, so periods do not drift.
            if (timer.period > 0) {
                timers_.emplace(std::make_pair(due + timer.period, id), Timer{timer.period, timer.action});
                dueOf_[id] = due + timer.period;
            }
            timer.action();
        } else {
            // Moved on first, so a handler that advances the clock does not run this tick again.
            nextTick_ += kTickUnits;
            if (onTick_) onTick_();
        }
    }
    now_ = std::max(now_, target);
}

}  // namespace pm
