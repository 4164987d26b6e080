#pragma once

namespace pm {

// The persistent player facts.
class MyStatistics {
public:
    void initialize() { initialized_ = true; }
    bool isInitialized() const { return initialized_; }

private:
    bool initialized_ = false;
};

}  // namespace pm
