#include "support/utils/ProcessState.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pm {

namespace {

struct Entry {
    const void* key;
    std::function<void()> reset;
};

// Built on first use, so units may register during static initialisation in any order.
std::vector<Entry>& registry() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

void ProcessState::onReset(const void* key, std::function<void()> reset) {
    auto& entries = registry();
    bool known = std::any_of(entries.begin(), entries.end(), [key](const Entry& e) { return e.key == key; });
    if (!known) entries.push_back({key, std::move(reset)});
}

void ProcessState::resetAll() {
    // A reset may create or register nothing new, but iterate over a copy all the same.
    std::vector<Entry> entries = registry();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) it->reset();
}

}  // namespace pm
