#pragma once

#include <memory>

namespace pm {

// The hint button: a tap runs the walkthrough flow, then the button rests for 1000 ms at 25 %
// opacity so that a double tap cannot ask twice.
class HintBtn {
public:
    static constexpr int kRestMs = 1000;
    static constexpr double kRestingAlpha = 0.25;

    HintBtn();
    // Runs the walkthrough flow unless the button is resting; true when the tap was taken.
    bool tap();
    bool takesTaps() const { return state_->takesTaps; }
    double alpha() const { return state_->alpha; }

private:
    struct State {
        bool takesTaps = true;
        double alpha = 1;
    };
    // Shared with the wake-up timer, which must not touch a button already gone.
    std::shared_ptr<State> state_;
};

}  // namespace pm
