#pragma once

#include <memory>

#include "support/bridges/ChartboostBase.h"

namespace pm {

// The Chartboost bridge: interstitials and the more-apps page wherever the device is supported.
class Chartboost : public ChartboostBase {
public:
    // The one bridge, opened on first use; holders keep it alive after it is disposed.
    static std::shared_ptr<Chartboost> getInstance();
    // Forgets the bridge, as at the start of a new process.
    static void resetInstance();

    bool supportedMoreApp() const override { return supportDevice(); }
    bool supportedInterstitial() const override { return supportDevice(); }
    // Releases the extension and forgets the bridge, so the next getInstance() opens a new one.
    void dispose() override;

private:
    Chartboost() = default;
};

}  // namespace pm
