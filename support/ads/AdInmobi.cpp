/*
 * Passes the InMobi ids from the configuration record to the bridge and supplies the banner sizes.
 */
#include "support/ads/AdInmobi.h"

#include "support/ads/AdPlatform.h"

namespace pm {

AdInmobi::AdInmobi(std::shared_ptr<AdManifest> manifest) : BridgedAdapter(AdPlatform::INMOBI, std::move(manifest)) {}

void AdInmobi::updateManifest() {
    AdBase::updateManifest();
    native_->setBannerKeys(ad_id1, ad_id2);
    native_->setInterstitialKeys(ad_id1, ad_id2);
    native_->setMoreAppKeys(ad_id1, ad_id2);
}

const std::vector<AdSize>& AdInmobi::bannerSizes() const {
    // Ordered by AdSize slot; the leaderboard size fills two neighbouring slots.
    static const std::vector<AdSize> table = {
        Inmobi::BANNER, Inmobi::IPAD_BANNER, Inmobi::IPAD_LEADERBOARD, Inmobi::IPAD_LEADERBOARD, Inmobi::IAB_MRECT};
    return table;
}

}  // namespace pm
