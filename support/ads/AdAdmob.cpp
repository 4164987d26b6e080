#include "support/ads/AdAdmob.h"

#include "support/ads/AdPlatform.h"

namespace pm {

AdAdmob::AdAdmob(std::shared_ptr<AdManifest> manifest) : BridgedAdapter(AdPlatform::ADMOB, std::move(manifest)) {}

void AdAdmob::updateManifest() {
    AdBase::updateManifest();
    // One unit id serves both kinds when only the interstitial one is configured.
    if (ad_id1.empty() && !ad_id2.empty()) ad_id1 = ad_id2;
    native_->setBannerKeys(ad_id1);
    native_->setInterstitialKeys(ad_id2);
}

const std::vector<AdSize>& AdAdmob::bannerSizes() const {
    static const std::vector<AdSize> table = {
        Admob::BANNER, Admob::IAB_BANNER, Admob::IPAD_PORTRAIT, Admob::IPAD_LANDSCAPE, Admob::IAB_MRECT};
    return table;
}

}  // namespace pm
