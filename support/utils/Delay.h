#pragma once

#include <cstdint>
#include <functional>

namespace pm {

// A one-shot timer on the game thread.
class Delay {
public:
    // Runs `action` once, `ms` milliseconds from now.
    static void doIt(int64_t ms, std::function<void()> action);
};

}  // namespace pm
