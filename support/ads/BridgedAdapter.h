#pragma once

#include <memory>
#include <string>

#include "support/ads/AdBase.h"
#include "support/ads/mediator/AdPosition.h"

namespace pm {

// The steps that the AdMob and InMobi adapters bind the same way to their bridges: banners at the
// stored position or at coordinates, and interstitials through the bridge's load, show and ready check.
template <class Bridge, class Size>
class BridgedAdapter : public AdBase {
public:
    BridgedAdapter(std::string name, std::shared_ptr<AdManifest> manifest)
        : AdBase(std::move(name), std::move(manifest)), native_(Bridge::getInstance()) {
        bridge = native_;
    }

    bool isInterstitialReady() override {
        _hasCachedInterstitial = native_->isInterstitialReady();
        log("hasCachedInterstitial", _hasCachedInterstitial);
        return _hasCachedInterstitial;
    }

    void showInterstitial_wrap_native() override {
        native_->showInterstitial();
        AdBase::showInterstitial_wrap_native();
    }

protected:
    void _init() override {
        AdBase::_init();
        setBannerAlign(AdPosition::BOTTOM_CENTER);
    }
    void _showBanner() override { native_->showBanner(sizeAt(bannerSlot()), banner_align); }
    void _showBanner320_50() override { native_->showBanner(sizeAt(bannerSlot320_50()), banner_align); }
    void _showBannerAbsolute(int x, int y) override { native_->showBannerAbsolute(sizeAt(bannerSlot()), x, y); }
    void _showBannerAbsolute320_50(int x, int y) override {
        native_->showBannerAbsolute(sizeAt(bannerSlot320_50()), x, y);
    }
    void _hideBanner() override { native_->hideBanner(); }
    void _cacheInterstitial() override { native_->cacheInterstitial(); }

    // The table's size for a slot, as the bridge's own size value.
    Size sizeAt(int slot) const {
        AdSize size = getBannerSize(slot);
        return Size(size.width, size.height);
    }

    std::shared_ptr<Bridge> native_;
};

}  // namespace pm
