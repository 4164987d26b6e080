#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ads/mediator/AdEvent.h"
#include "platform/Extensions.h"

namespace pm {

// The script side of the Baidu ad extension, id "com.orv.ane.ad.baidu". Its native side answers:
//   "baiduSetKeys"(id1, id2)                         the app id and the second key, both texts
//   "baiduIsInterstitialReady"() -> boolean          whether an interstitial is loaded
//   "baiduCacheInterstitial"()                       starts loading an interstitial
//   "baiduShowInterstitial"()                        shows the loaded interstitial
//   "baiduShowBanner"(width, height)                 a banner of that size at the bottom centre
//   "baiduShowBannerAbsolute"(width, height, x, y)   a banner of that size at screen coordinates
//   "baiduHideBanner"()                              hides the banner
// and reports through status events whose code is one of the AdEvent names and whose level is the
// detail; the code "LOGGING" is the native side's own log line and is never passed on.
// Without the extension every operation does nothing and the ready check gives false.
class BaiduExtension : public EventSource<AdEvent> {
public:
    static constexpr const char* EXTENSION_ID = "com.orv.ane.ad.baidu";
    static constexpr const char* SET_KEYS = "baiduSetKeys";
    static constexpr const char* IS_INTERSTITIAL_READY = "baiduIsInterstitialReady";
    static constexpr const char* CACHE_INTERSTITIAL = "baiduCacheInterstitial";
    static constexpr const char* SHOW_INTERSTITIAL = "baiduShowInterstitial";
    static constexpr const char* SHOW_BANNER = "baiduShowBanner";
    static constexpr const char* SHOW_BANNER_ABSOLUTE = "baiduShowBannerAbsolute";
    static constexpr const char* HIDE_BANNER = "baiduHideBanner";
    static constexpr const char* LOGGING = "LOGGING";

    // The one wrapper, opened on first use.
    static std::shared_ptr<BaiduExtension> getInstance();
    // Forgets the wrapper, as at the start of a new process.
    static void resetInstance();

    ~BaiduExtension() override;
    BaiduExtension(const BaiduExtension&) = delete;
    BaiduExtension& operator=(const BaiduExtension&) = delete;

    // Whether the platform opened the extension.
    bool isExtensionOpen() const { return extension_ != nullptr; }

    // Hands both keys to the native side.
    void setKeys(const std::string& id1, const std::string& id2);
    // Whether an interstitial is loaded; false without the extension.
    bool isInterstitialReady();
    // Starts loading an interstitial.
    void cacheInterstitial();
    // Shows the loaded interstitial.
    void showInterstitial();
    // A banner of that size at the bottom centre of the screen.
    void showBanner(int width, int height);
    // A banner of that size at screen coordinates.
    void showBannerAbsolute(int width, int height, int x, int y);
    // Hides the banner.
    void hideBanner();

private:
    BaiduExtension();
    void call(const char* name, std::vector<nlohmann::json> args = {});
    void onStatus(const std::string& code, const std::string& level);

    std::shared_ptr<IExtension> extension_;
};

}  // namespace pm
