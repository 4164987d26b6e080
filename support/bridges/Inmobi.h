/*
 * Switches on banners and interstitials for InMobi behind one device check, and names banner sizes
 * in width, height order.
 */
#pragma once

#include "support/bridges/InmobiBase.h"
#include "support/bridges/SingletonBridge.h"

namespace pm {

// The InMobi bridge: banners and interstitials wherever the device is supported.
class Inmobi : public SingletonBridge<Inmobi, InmobiBase> {
public:
    static const inline InmobiSize BANNER{320, 50};
    static const inline InmobiSize IAB_MRECT{300, 250};
    static const inline InmobiSize IPAD_BANNER{468, 60};
    static const inline InmobiSize IPAD_LEADERBOARD{728, 90};
    static const inline InmobiSize TABLE_LANDSCAPE{120, 600};

    bool supportedBanner() const override { return supportDevice(); }
    bool supportedInterstitial() const override { return supportDevice(); }

private:
    // getInstance() in the template runs `new Bridge()`, so it needs access to the private
    // constructor.
    friend SingletonBridge<Inmobi, InmobiBase>;
    Inmobi();
};

}  // namespace pm
