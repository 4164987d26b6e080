#pragma once

namespace pm {

// The rate button: shown only when the configuration record exists and allows asking for ratings.
class RateBtn {
public:
    // Decides visibility from the record as it is now.
    RateBtn();
    bool visible() const { return visible_; }
    // Runs the rate flow; a hidden button takes no taps. True when the tap was taken.
    bool tap();

private:
    bool visible_ = false;
};

}  // namespace pm
