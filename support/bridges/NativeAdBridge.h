#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "support/ads/mediator/AdEvent.h"
#include "support/ads/mediator/AdSize.h"
#include "support/bridges/BridgeEvent.h"
#include "platform/Extensions.h"
#include "support/utils/Log.h"

namespace pm {

// One status event from an extension's native side; both parts are texts.
struct StatusEvent {
    std::string code;
    std::string level;
};

// The keys one kind of advert is requested with; the second may be absent.
struct AdKeys {
    std::string appId;
    std::optional<std::string> key;

    bool operator==(const AdKeys&) const = default;
};

// What the AdMob, Chartboost and InMobi bridges share: the extension handle, the key pairs, the
// initialisation marks, the device checks and the console trace. Subscribers receive the status
// events that the concrete bridge passes on.
class NativeAdBridge : public EventSource<AdEvent> {
public:
    // The status code of the native side's own log lines, never passed on.
    static constexpr const char* LOGGING = BridgeEvent::onLogging;

    NativeAdBridge(const std::string& extensionId, std::string tag);
    ~NativeAdBridge() override;
    NativeAdBridge(const NativeAdBridge&) = delete;
    NativeAdBridge& operator=(const NativeAdBridge&) = delete;

    // Receives every status event the native side sends while the extension is open.
    virtual void onAdHandler(const StatusEvent& statusEvent) = 0;

    // The platform's manufacturer text names Android, or iOS.
    static bool isAndroid();
    static bool isIOS();

    // Whether the platform opened the extension and it was not disposed.
    bool isExtensionOpen() const { return extension_ != nullptr; }

    // The key pairs as stored; none until a setter ran.
    const std::optional<AdKeys>& getBannerKeys() const { return bannerKeys; }
    const std::optional<AdKeys>& getInterstitialKeys() const { return interstitialKeys; }
    const std::optional<AdKeys>& getMoreAppKeys() const { return moreAppKeys; }

    // Console logging of the bridge and of the native side; on unless switched off.
    bool enableTrace = true;

protected:
    // A phone platform, and the platform opened the extension.
    bool supportDeviceCommon() const;
    // The native function's return value; null without calling when the extension is not open.
    nlohmann::json call(const std::string& name);
    nlohmann::json call(const std::string& name, const std::vector<nlohmann::json>& args);
    // A native function's boolean answer; anything that is not a boolean reads as false.
    bool ask(const std::string& name);
    // Stores the pair for one kind; every kind still without a pair takes the same one.
    void storeKeys(std::optional<AdKeys>& kind, const AdKeys& keys);
    // Unsubscribes from the native side and releases the extension.
    void releaseExtension();

    // The interstitial set-up that precedes a bridge's first load, show or more-apps call: calls
    // `initName` with the first interstitial key (and the second when `withSecondKey`). False, and
    // nothing called, while no interstitial keys are set.
    bool initInterstitialOnce(const char* initName, bool withSecondKey);
    // Sets the banner up again whenever the size differs from the last one and banner keys are set.
    void initBannerFor(const AdSize& size, const char* initName);
    // Passes a status event on to the subscribers, except the native side's log lines. A received
    // banner carries its size when the level reads as width and height.
    void passOn(const StatusEvent& statusEvent, bool bannerSizes);

    // One trace line: the tag, a tab, then each value followed by a tab.
    template <class... Values>
    void trace(const Values&... values) const {
        if (!enableTrace) return;
        std::string out = tag_ + "\t";
        ((out += Log::text(values) + "\t"), ...);
        Log::line(out);
    }
    // A "LOGGING" event's level under the native side's tag.
    void traceNative(const std::string& level) const;

    // The detail of an "onBannerReceive": width and height joined by "_"; empty when unreadable.
    static std::optional<AdSize> bannerSizeOf(const std::string& level);
    // A whole number at the start of the text, after white space and an optional sign, held to the
    // int range; empty when no digit stands there.
    static std::optional<int> leadingInt(const std::string& text);

    std::optional<AdKeys> bannerKeys;
    std::optional<AdKeys> interstitialKeys;
    std::optional<AdKeys> moreAppKeys;
    // Sent with every load and show; nothing in this game changes it.
    std::string isTesting;
    std::optional<AdSize> lastBannerSize;
    bool hasBannerInited = false;
    bool hasInterstitialInited = false;

private:
    std::shared_ptr<IExtension> extension_;
    std::string tag_;
};

}  // namespace pm
