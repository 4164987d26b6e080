#pragma once

#include "support/bridges/ChartboostTypes.h"
#include "support/bridges/IChartboost.h"
#include "support/bridges/InterstitialBridge.h"

namespace pm {

// What sets the Chartboost bridge apart: its extension, its function names, both keys for the
// interstitial set-up, and a trace of the status events only.
struct ChartboostTraits {
    using FunNames = ChartboostFunNames;
    static constexpr const char* extensionId = "com.orv.ane.ad.chartboost";
    static constexpr const char* tag = "ChartboostBridge";
    static constexpr const char* cacheAfterDismiss = ChartboostFunNames::cacheInterstitialAfterDismissInterstitial;
    static constexpr bool initWithSecondKey = true;
    static constexpr bool traceCalls = false;
    static constexpr bool bannerSizes = false;
};

extern template class InterstitialBridge<ChartboostTraits, IChartboost>;

// The Chartboost bridge's behaviour; the concrete bridge says which kinds of advert it serves.
class ChartboostBase : public InterstitialBridge<ChartboostTraits, IChartboost> {
public:
    // A phone platform, an open extension, and on iOS a system of version 6 or later.
    bool supportDevice() const override;
    void setMoreAppKeys(const std::string& appId, std::optional<std::string> key = std::nullopt) override;
    void cacheMoreApp() override;
    void showMoreApp() override;
    bool isMoreAppReady() override;

    // The native side's own options; only while the extension is open, and nothing in this game sets them.
    void setAnimationsOff(bool off);
    void setDisplayLoadingViewForMoreApps(bool on);
    void setCacheMoreAppsAfterDismissMoreApps(bool on);

private:
    // The chartboost SDK crashes below iOS 6.
    bool iosTooOld() const;
};

}  // namespace pm
