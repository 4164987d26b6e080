#pragma once

#include <memory>

#include "support/ads/AdBase.h"
#include "support/ads/BaiduExtension.h"

namespace pm {

// The Baidu network: banners and interstitials through the Baidu platform extension.
class AdBaidu : public AdBase {
public:
    explicit AdBaidu(std::shared_ptr<AdManifest> manifest);

    // Also hands both keys to the extension.
    void updateManifest() override;
    bool isInterstitialReady() override;
    void showInterstitial_wrap_native() override;

protected:
    void _init() override;
    // The extension places its banners at the bottom centre itself; banner_align is not passed.
    void _showBanner() override;
    void _showBanner320_50() override;
    void _showBannerAbsolute(int x, int y) override;
    void _showBannerAbsolute320_50(int x, int y) override;
    void _hideBanner() override;
    void _cacheInterstitial() override;
    void showLoadedAtOnce() override;
    const std::vector<AdSize>& bannerSizes() const override;

private:
    std::shared_ptr<BaiduExtension> native_;
};

}  // namespace pm
