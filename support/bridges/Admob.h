#pragma once

#include <memory>

#include "support/bridges/AdmobBase.h"

namespace pm {

// The AdMob bridge: banners and interstitials wherever the device is supported.
class Admob : public AdmobBase {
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

    // The one bridge, opened on first use; holders keep it alive after it is disposed.
    static std::shared_ptr<Admob> getInstance();
    // Forgets the bridge, as at the start of a new process.
    static void resetInstance();

    bool supportedBanner() const override { return supportDevice(); }
    bool supportedInterstitial() const override { return supportDevice(); }
    // Releases the extension and forgets the bridge, so the next getInstance() opens a new one.
    void dispose() override;

private:
    Admob() = default;
};

}  // namespace pm
