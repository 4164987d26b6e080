#pragma once

#include <memory>

#include "support/ads/BridgedAdapter.h"
#include "support/bridges/Admob.h"

namespace pm {

// The AdMob network: banners and interstitials through the AdMob bridge.
class AdAdmob : public BridgedAdapter<Admob, AdmobSize> {
public:
    explicit AdAdmob(std::shared_ptr<AdManifest> manifest);

    // Also hands the keys to the bridge: the banner unit id, and the interstitial unit id.
    void updateManifest() override;

protected:
    const std::vector<AdSize>& bannerSizes() const override;
};

}  // namespace pm
