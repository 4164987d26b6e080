/*
 * Adapts the Baidu extension to the common ad network interface. AdBase decides whether a call may
 * go ahead, and the overrides here only pass it on, after turning a banner slot into a width and
 * height. The extension object is shared and is also the bridge whose status events AdBase listens
 * to.
 */
#include "support/ads/AdBaidu.h"

#include "support/ads/AdPlatform.h"
#include "support/ads/mediator/AdPosition.h"

namespace pm {

AdBaidu::AdBaidu(std::shared_ptr<AdManifest> manifest)
    : AdBase(AdPlatform::BAIDU, std::move(manifest)), native_(BaiduExtension::getInstance()) {
    bridge = native_;
}

void AdBaidu::updateManifest() {
    AdBase::updateManifest();
    native_->setKeys(ad_id1, ad_id2);
}

void AdBaidu::_init() {
    AdBase::_init();
    setBannerAlign(AdPosition::BOTTOM_CENTER);
}

bool AdBaidu::isInterstitialReady() {
    // Asks the extension each time and refreshes the inherited flag, so a load or a show is
    // noticed without waiting for an event.
    _hasCachedInterstitial = native_->isInterstitialReady();
    log("hasCachedInterstitial", _hasCachedInterstitial);
    return _hasCachedInterstitial;
}

void AdBaidu::showInterstitial_wrap_native() {
    native_->showInterstitial();
    AdBase::showInterstitial_wrap_native();
}

void AdBaidu::_showBanner() {
    AdSize size = getBannerSize(bannerSlot());
    native_->showBanner(size.width, size.height);
}

void AdBaidu::_showBanner320_50() {
    AdSize size = getBannerSize(bannerSlot320_50());
    native_->showBanner(size.width, size.height);
}

void AdBaidu::_showBannerAbsolute(int x, int y) {
    AdSize size = getBannerSize(bannerSlot());
    native_->showBannerAbsolute(size.width, size.height, x, y);
}

void AdBaidu::_showBannerAbsolute320_50(int x, int y) {
    AdSize size = getBannerSize(bannerSlot320_50());
    native_->showBannerAbsolute(size.width, size.height, x, y);
}

void AdBaidu::_hideBanner() { native_->hideBanner(); }
void AdBaidu::_cacheInterstitial() { native_->cacheInterstitial(); }
void AdBaidu::showLoadedAtOnce() { native_->showInterstitial(); }

const std::vector<AdSize>& AdBaidu::bannerSizes() const {
    // Indexed by AdSize slot, so the order matters; 728 by 90 fills two neighbouring slots.
    static const std::vector<AdSize> table = {{320, 50}, {468, 60}, {728, 90}, {728, 90}, {300, 250}};
    return table;
}

}  // namespace pm
