#pragma once

#include <memory>

namespace pm {

// The ad mediator. Until `init` hands it a configuration it ignores every request.
class AdIosUtil {
public:
    static AdIosUtil& getInstance();
    static void resetInstance();

    bool isInitialized() const { return initialized_; }
    // Shows the next network's interstitial, or starts loading one; returns at once.
    void showInterstitialAd();

private:
    bool initialized_ = false;
};

}  // namespace pm
