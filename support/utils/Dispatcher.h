#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/events/OrvEvent.h"

namespace pm {

// An event bus: listeners by event type, called in the order they were added.
class EventDispatcher {
public:
    using Listener = std::function<void(const OrvEvent&)>;
    using ListenerId = uint64_t;

    ListenerId addEventListener(const std::string& type, Listener listener);
    void removeEventListener(ListenerId id);
    void dispatchEvent(const OrvEvent& event);
    bool hasEventListener(const std::string& type) const;
    void clear();

private:
    struct Entry {
        ListenerId id;
        std::string type;
        Listener listener;
    };
    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
};

// The one app-wide dispatcher.
class Dispatcher {
public:
    static EventDispatcher& eventDispatcher();
};

}  // namespace pm
