#pragma once

#include <memory>

#include "support/ads/BridgedAdapter.h"
#include "support/bridges/Inmobi.h"

namespace pm {

// The InMobi network: banners and interstitials through the InMobi bridge.
class AdInmobi : public BridgedAdapter<Inmobi, InmobiSize> {
public:
    explicit AdInmobi(std::shared_ptr<AdManifest> manifest);

    // Also hands the property id to the bridge for banners, interstitials and more apps.
    void updateManifest() override;

protected:
    const std::vector<AdSize>& bannerSizes() const override;
};

}  // namespace pm
