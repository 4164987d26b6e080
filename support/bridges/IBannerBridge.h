#pragma once

#include <optional>
#include <string>

#include "support/bridges/IInterstitialBridge.h"

namespace pm {

// A bridge that also shows banners, in the network's own size type.
template <class Size>
class IBannerBridge : public IInterstitialBridge {
public:
    virtual bool supportedBanner() const = 0;
    // Stores the banner keys; kinds without keys yet take them too.
    virtual void setBannerKeys(const std::string& appId, std::optional<std::string> key = std::nullopt) = 0;
    // Shows a banner of that size at a position code 1 to 9.
    virtual void showBanner(const Size& size, int position) = 0;
    // Shows a banner of that size at screen coordinates.
    virtual void showBannerAbsolute(const Size& size, int x, int y) = 0;
    // Hides the banner; nothing when none was set up.
    virtual void hideBanner() = 0;
};

}  // namespace pm
