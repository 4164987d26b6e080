#pragma once

#include "support/bridges/IInmobi.h"
#include "support/bridges/NativeAdBridge.h"

namespace pm {

// The InMobi bridge's behaviour; the concrete bridge says which kinds of advert it serves.
class InmobiBase : public NativeAdBridge, public IInmobi {
public:
    static constexpr const char* EXTENSION_ID = "com.orv.ane.ad.inmobi";

    InmobiBase();

    bool supportDevice() const override;
    bool supportedBanner() const override { return false; }
    bool supportedMoreApp() const override { return false; }
    bool supportedInterstitial() const override { return false; }
    void setTesting(std::optional<std::string> text = std::nullopt) override;
    void onAdHandler(const StatusEvent& statusEvent) override;
    void dispose() override;
    void setInterstitialKeys(const std::string& appId, std::optional<std::string> key = std::nullopt) override;
    void cacheInterstitial() override;
    void showInterstitial() override;
    bool isInterstitialReady() override;
    void setBannerKeys(const std::string& appId, std::optional<std::string> key = std::nullopt) override;
    void showBanner(const InmobiSize& size, int position) override;
    void showBannerAbsolute(const InmobiSize& size, int x, int y) override;
    void hideBanner() override;

    // Stores the more-apps keys; kinds without keys yet take them too.
    void setMoreAppKeys(const std::string& appId, std::optional<std::string> key = std::nullopt);
    // Whether the native side writes its own log; nothing in this game sets it.
    void setShowLogFromNativeSide(bool on);
    // Whether the native side loads the next interstitial when one is closed; nothing in this game sets it.
    void setCacheInterstitialAfterDismissInterstitial(bool on);
};

}  // namespace pm
