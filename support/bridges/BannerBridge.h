#pragma once

#include <optional>
#include <string>

#include "support/bridges/IBannerBridge.h"
#include "support/bridges/InterstitialBridge.h"

namespace pm {

// The bridge of a network with banners and interstitials. Besides the traits InterstitialBridge
// reads, it takes `Size` (the network's banner size type) and `moreAppKeys` (whether the bridge
// offers setMoreAppKeys). The members are instantiated once per network in BannerBridge.cpp.
template <class Traits>
class BannerBridge : public InterstitialBridge<Traits, IBannerBridge<typename Traits::Size>> {
public:
    using Size = typename Traits::Size;

    bool supportedBanner() const override { return false; }
    void setBannerKeys(const std::string& appId, std::optional<std::string> key = std::nullopt) override;
    void showBanner(const Size& size, int position) override;
    void showBannerAbsolute(const Size& size, int x, int y) override;
    void hideBanner() override;

    // Stores the more-apps keys; kinds without keys yet take them too.
    void setMoreAppKeys(const std::string& appId, std::optional<std::string> key = std::nullopt)
        requires Traits::moreAppKeys;

private:
    using Names = typename Traits::FunNames;

    void initBanner(const Size& size);
};

}  // namespace pm
