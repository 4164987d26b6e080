/*
 * Closes the button before the walkthrough starts and lets a timer reopen it, with both sides
 * working on one shared state.
 */
#include "support/component_buttons/HintBtn.h"

#include "support/utils/Delay.h"
#include "support/utils/ShareUtil.h"

namespace pm {

HintBtn::HintBtn() : state_(std::make_shared<State>()) {}

bool HintBtn::tap() {
    if (!state_->takesTaps) return false;
    state_->takesTaps = false;
    state_->alpha = kRestingAlpha;
    ShareUtil::getInstance().walkthrough();
    // The weak pointer lets the state die with the button; lock() then fails.
    Delay::doIt(kRestMs, [weak = std::weak_ptr<State>(state_)] {
        if (auto state = weak.lock()) {
            state->takesTaps = true;
            state->alpha = 1;
        }
    });
    return true;
}

}  // namespace pm
