#pragma once

#include <memory>

#include "support/bridges/InmobiBase.h"

namespace pm {

// The InMobi bridge: banners and interstitials wherever the device is supported.
class Inmobi : public InmobiBase {
public:
    static const inline InmobiSize BANNER{320, 50};
    static const inline InmobiSize IAB_MRECT{300, 250};
    static const inline InmobiSize IPAD_BANNER{468, 60};
    static const inline InmobiSize IPAD_LEADERBOARD{728, 90};
    static const inline InmobiSize TABLE_LANDSCAPE{120, 600};

    // The one bridge, opened on first use; holders keep it alive after it is disposed.
    static std::shared_ptr<Inmobi> getInstance();
    // Forgets the bridge, as at the start of a new process.
    static void resetInstance();

    bool supportedBanner() const override { return supportDevice(); }
    bool supportedInterstitial() const override { return supportDevice(); }
    // Releases the extension and forgets the bridge, so the next getInstance() opens a new one.
    void dispose() override;

private:
    Inmobi() = default;
};

}  // namespace pm
