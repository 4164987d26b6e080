#pragma once

#include <optional>
#include <string>

#include "support/bridges/ChartboostTypes.h"
#include "support/bridges/NativeAdBridge.h"

namespace pm {

// The script side of the Chartboost extension: interstitials and the more-apps page.
class IChartboost {
public:
    virtual ~IChartboost() = default;

    // A phone platform, an open extension, and on iOS a system of version 6 or later.
    virtual bool supportDevice() const = 0;
    virtual bool supportedMoreApp() const = 0;
    virtual bool supportedInterstitial() const = 0;
    // The testing text sent with every load and show; none stores the empty text.
    virtual void setTesting(std::optional<std::string> text = std::nullopt) = 0;
    // Turns one native status event into an event for the subscribers.
    virtual void onAdHandler(const StatusEvent& statusEvent) = 0;
    // Releases the extension; afterwards every operation does nothing.
    virtual void dispose() = 0;
    // Stores the interstitial keys (app id and app signature); kinds without keys yet take them too.
    virtual void setInterstitialKeys(const std::string& appId, std::optional<std::string> key = std::nullopt) = 0;
    // Starts loading an interstitial.
    virtual void cacheInterstitial() = 0;
    // Shows the loaded interstitial, or asks the native side to.
    virtual void showInterstitial() = 0;
    // Whether an interstitial is loaded; false before the first load or show.
    virtual bool isInterstitialReady() = 0;
    // Stores the more-apps keys; kinds without keys yet take them too.
    virtual void setMoreAppKeys(const std::string& appId, std::optional<std::string> key = std::nullopt) = 0;
    // Starts loading the more-apps page.
    virtual void cacheMoreApp() = 0;
    // Shows the more-apps page.
    virtual void showMoreApp() = 0;
    // Whether the more-apps page is loaded; false before the first load or show.
    virtual bool isMoreAppReady() = 0;
};

}  // namespace pm
