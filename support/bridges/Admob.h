/*
 * Turns AdmobBase's behaviour into one concrete bridge by answering the two support questions that
 * gate its adverts, and names sizes to hand to its banner calls.
 */
#pragma once

#include "support/bridges/AdmobBase.h"
#include "support/bridges/SingletonBridge.h"

namespace pm {

// The AdMob bridge: banners and interstitials wherever the device is supported.
class Admob : public SingletonBridge<Admob, AdmobBase> {
public:
    static const inline AdmobSize BANNER{320, 50};
    static const inline AdmobSize IAB_MRECT{300, 250};
    static const inline AdmobSize IAB_BANNER{468, 60};
    static const inline AdmobSize IAB_LEADERBOARD{728, 90};
    static const inline AdmobSize SMART_BANNER{-1, -2};
    static const inline AdmobSize IAB_WIDE_SKYSCRAPER{160, 600};
    static const inline AdmobSize IPHONE_LANDSCAPE{480, 32};
    static const inline AdmobSize IPAD_PORTRAIT{769, 90};
    static const inline AdmobSize IPAD_LANDSCAPE{1024, 90};

    // Without this override the answer stays false and the banner calls return at once.
    bool supportedBanner() const override { return supportDevice(); }
    bool supportedInterstitial() const override { return supportDevice(); }

private:
    // The constructor is private, so the singleton template needs friendship to build the
    // instance.
    friend SingletonBridge<Admob, AdmobBase>;
    Admob();
};

}  // namespace pm
