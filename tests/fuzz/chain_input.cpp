#include <string>

#include "game/SolutionChain.h"
#include "outside_input.h"

namespace pm::fuzz {

bool parseChainInput(std::string_view bytes) {
    SolutionChain chain;
    std::string error;
    if (!SolutionChain::parse(std::string(bytes), chain, error)) return !error.empty();
    if (chain.areas.empty() || chain.steps.empty()) return false;
    for (const HintStep& step : chain.steps) {
        if (!chain.area(step.area) || step.actions.empty()) return false;
    }
    return true;
}

}  // namespace pm::fuzz
