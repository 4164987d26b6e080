#pragma once

namespace pm {

// The share button: it takes taps from the first time it is shown; a tap runs the boast share.
class ShareBtn {
public:
    // The button came on screen; the first time arms it.
    void shown() { armed_ = true; }
    bool armed() const { return armed_; }
    // Runs the boast share when armed; true when the tap was taken.
    bool tap();

private:
    bool armed_ = false;
};

}  // namespace pm
