#pragma once

#include <optional>
#include <string>

#include "support/bridges/InmobiTypes.h"
#include "support/bridges/NativeAdBridge.h"

namespace pm {

// The script side of the InMobi extension: banners and interstitials.
class IInmobi {
public:
    virtual ~IInmobi() = default;

    // A phone platform and an open extension.
    virtual bool supportDevice() const = 0;
    virtual bool supportedBanner() const = 0;
    virtual bool supportedMoreApp() const = 0;
    virtual bool supportedInterstitial() const = 0;
    // The testing text sent with every load and show; none stores the empty text.
    virtual void setTesting(std::optional<std::string> text = std::nullopt) = 0;
    // Turns one native status event into an event for the subscribers.
    virtual void onAdHandler(const StatusEvent& statusEvent) = 0;
    // Releases the extension; afterwards every operation does nothing.
    virtual void dispose() = 0;
    // Stores the interstitial keys; kinds without keys yet take them too.
    virtual void setInterstitialKeys(const std::string& appId, std::optional<std::string> key = std::nullopt) = 0;
    // Starts loading an interstitial.
    virtual void cacheInterstitial() = 0;
    // Shows the loaded interstitial, or asks the native side to.
    virtual void showInterstitial() = 0;
    // Whether an interstitial is loaded; false before the first load or show.
    virtual bool isInterstitialReady() = 0;
    // Stores the banner keys; kinds without keys yet take them too.
    virtual void setBannerKeys(const std::string& appId, std::optional<std::string> key = std::nullopt) = 0;
    // Shows a banner of that size at a position code 1 to 9.
    virtual void showBanner(const InmobiSize& size, int position) = 0;
    // Shows a banner of that size at screen coordinates.
    virtual void showBannerAbsolute(const InmobiSize& size, int x, int y) = 0;
    // Hides the banner; nothing when none was set up.
    virtual void hideBanner() = 0;
};

}  // namespace pm
