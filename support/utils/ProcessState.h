#pragma once

#include <functional>

namespace pm {

// What lives for a whole run (singletons, static settings) registers how to forget itself, so that
// a restart inside one process, or the next test, starts as a new process would.
class ProcessState {
public:
    // Registers `reset` under `key`; a key registered before keeps its first registration.
    static void onReset(const void* key, std::function<void()> reset);
    // Forgets every registered state, the newest first.
    static void resetAll();
};

// Registers a static class's reset from its own unit: `const ResetAtRestart kReset{&Class::reset};`
struct ResetAtRestart {
    explicit ResetAtRestart(void (*reset)()) { ProcessState::onReset(reinterpret_cast<const void*>(reset), reset); }
};

}  // namespace pm
