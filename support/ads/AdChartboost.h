#pragma once

#include <memory>

#include "support/ads/AdBase.h"
#include "support/bridges/Chartboost.h"

namespace pm {

// The Chartboost network: interstitials and the more-apps page, no banners.
class AdChartboost : public AdBase {
public:
    explicit AdChartboost(std::shared_ptr<AdManifest> manifest);

    // Also hands the app id and signature to the bridge: the Amazon pair in the Amazon build.
    void updateManifest() override;
    bool isInterstitialReady() override;
    void showInterstitial_wrap_native() override;

    // The more-apps page; nothing in this game asks for it.
    void cacheMoreApps();
    void showMoreApps();
    bool isMoreAppReady();

protected:
    void _init() override;
    void _cacheInterstitial() override;
    void showLoadedAtOnce() override;

private:
    void setKeys();

    std::shared_ptr<Chartboost> native_;
};

}  // namespace pm
