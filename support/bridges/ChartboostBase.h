#pragma once

#include "support/bridges/IChartboost.h"
#include "support/bridges/NativeAdBridge.h"

namespace pm {

// The Chartboost bridge's behaviour; the concrete bridge says which kinds of advert it serves.
class ChartboostBase : public NativeAdBridge, public IChartboost {
public:
    static constexpr const char* EXTENSION_ID = "com.orv.ane.ad.chartboost";

    ChartboostBase();

    bool supportDevice() const override;
    bool supportedMoreApp() const override { return false; }
    bool supportedInterstitial() const override { return false; }
    void setTesting(std::optional<std::string> text = std::nullopt) override;
    void onAdHandler(const StatusEvent& statusEvent) override;
    void dispose() override;
    void setInterstitialKeys(const std::string& appId, std::optional<std::string> key = std::nullopt) override;
    void cacheInterstitial() override;
    void showInterstitial() override;
    bool isInterstitialReady() override;
    void setMoreAppKeys(const std::string& appId, std::optional<std::string> key = std::nullopt) override;
    void cacheMoreApp() override;
    void showMoreApp() override;
    bool isMoreAppReady() override;

    // Whether the native side writes its own log; nothing in this game sets it.
    void setShowLogFromNativeSide(bool on);
    // Whether the native side loads the next interstitial when one is closed; nothing in this game sets it.
    void setCacheInterstitialAfterDismissInterstitial(bool on);
    // The native side's own options; only while the extension is open, and nothing in this game sets them.
    void setAnimationsOff(bool off);
    void setDisplayLoadingViewForMoreApps(bool on);
    void setCacheMoreAppsAfterDismissMoreApps(bool on);

private:
    // The chartboost SDK crashes below iOS 6.
    bool iosTooOld() const;
};

}  // namespace pm
