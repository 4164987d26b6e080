#pragma once

#include <optional>
#include <string>

namespace pm {

struct StatusEvent;

// What every network's bridge offers: the device check, the testing text, the native status events,
// disposal and interstitials.
class IInterstitialBridge {
public:
    virtual ~IInterstitialBridge() = default;

    // A phone platform and an open extension.
    virtual bool supportDevice() const = 0;
    virtual bool supportedMoreApp() const = 0;
    virtual bool supportedInterstitial() const = 0;
    // The testing text sent with every load and show; none stores the empty text.
    virtual void setTesting(std::optional<std::string> text = std::nullopt) = 0;
    // Turns one native status event into an event for the subscribers.
    virtual void onAdHandler(const StatusEvent& statusEvent) = 0;
    // Releases the extension; afterwards every operation does nothing.
    virtual void dispose() = 0;
    // Stores the interstitial keys (Chartboost: app id and app signature); kinds without keys yet take them too.
    virtual void setInterstitialKeys(const std::string& appId, std::optional<std::string> key = std::nullopt) = 0;
    // Starts loading an interstitial.
    virtual void cacheInterstitial() = 0;
    // Shows the loaded interstitial, or asks the native side to.
    virtual void showInterstitial() = 0;
    // Whether an interstitial is loaded; false before the first load or show.
    virtual bool isInterstitialReady() = 0;
};

}  // namespace pm
