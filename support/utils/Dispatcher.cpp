/*
 * Keeps listeners in one list in the order they were added, matches them to events by exact type
 * string, and empties the shared dispatcher on a process reset.
 */
#include "support/utils/Dispatcher.h"

#include <algorithm>

#include "support/utils/ProcessState.h"

namespace pm {

namespace {
const ResetAtRestart kReset{[] { Dispatcher::eventDispatcher().clear(); }};
}  // namespace

EventDispatcher::ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener) {
    entries_.push_back({nextId_, type, std::move(listener)});
    return nextId_++;
}

void EventDispatcher::removeEventListener(ListenerId id) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; }),
                   entries_.end());
}

void EventDispatcher::dispatchEvent(const OrvEvent& event) {
    // A listener may add or remove listeners while the event is delivered.
    std::vector<Entry> snapshot = entries_;
    // A listener removed during delivery still gets this event; one added during it waits for the
    // next.
    for (const Entry& e : snapshot) {
        if (e.type == event.type) e.listener(event);
    }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.type == type; });
}

// The id counter keeps running, so an id from before the clear can't remove a listener added
// later.
void EventDispatcher::clear() { entries_.clear(); }

EventDispatcher& Dispatcher::eventDispatcher() {
    static EventDispatcher shared;
    return shared;
}

}  // namespace pm
