#include <string>

#include "game/hints/SolutionChain.h"
#include "outside_input.h"

namespace pm::fuzz {

bool parseChainInput(std::string_view bytes) {
    SolutionChain chain;
    std::string error;
    if (!SolutionChain::parse(std::string(bytes), chain, error)) return !error.empty();
    if (chain.areas.empty() || chain.steps.empty()) return false;
    bool namesRows = false;
    for (const HintStep& step : chain.steps) {
        // A step that names a row has its actions once derived.
        if (!chain.area(step.area) || (step.actions.empty() && !step.row)) return false;
        namesRows |= step.row.has_value();
    }
    // A level without rows fits only a chain that names none, and says why otherwise.
    error.clear();
    bool derived = chain.derive({}, error);
    return derived != namesRows && derived == error.empty();
}

}  // namespace pm::fuzz
