#pragma once

#include "support/bridges/ChartboostBase.h"
#include "support/bridges/SingletonBridge.h"

namespace pm {

// The Chartboost bridge: interstitials and the more-apps page wherever the device is supported.
class Chartboost : public SingletonBridge<Chartboost, ChartboostBase> {
public:
    bool supportedMoreApp() const override { return supportDevice(); }
    bool supportedInterstitial() const override { return supportDevice(); }

private:
    friend SingletonBridge<Chartboost, ChartboostBase>;
    Chartboost();
};

}  // namespace pm
