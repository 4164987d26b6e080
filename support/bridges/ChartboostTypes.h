#pragma once

#include "support/ads/mediator/AdPosition.h"
#include "support/ads/mediator/AdSize.h"
#include "support/bridges/BridgeEvent.h"

namespace pm {

// The native functions of the Chartboost extension.
struct ChartboostFunNames {
    static constexpr const char* hideBanner = "hideBanner";
    static constexpr const char* showBannerAbsolute = "showBannerAbsolute";
    static constexpr const char* showBanner = "showBanner";
    static constexpr const char* initBanner = "initBanner";
    static constexpr const char* isMoreAppReady = "isMoreAppReady";
    static constexpr const char* showMoreApp = "showMoreApp";
    static constexpr const char* cacheMoreApp = "cacheMoreApp";
    static constexpr const char* initInterstitial = "initInterstitial";
    static constexpr const char* isInterstitialReady = "isInterstitialReady";
    static constexpr const char* showInterstitial = "showInterstitial";
    static constexpr const char* cacheInterstitial = "cacheInterstitial";
    static constexpr const char* showLogFromNativeSide = "showLogFromNativeSide";
    static constexpr const char* cacheInterstitialAfterDismissInterstitial = "cacheInterstitialAfterDismissInterstitial";
    static constexpr const char* setAnimationsOff = "setAnimationsOff";
    static constexpr const char* displayLoadingViewForMoreApps = "displayLoadingViewForMoreApps";
    static constexpr const char* cacheMoreAppsAfterDismissMoreApps = "cacheMoreAppsAfterDismissMoreApps";
};

// The Chartboost extension's status codes and banner position codes are those every network shares.
using ChartboostEvent = BridgeEvent;
using ChartboostPosition = AdPosition;

// A banner size as the Chartboost extension would take it; 320 by 50 unless given.
class ChartboostSize : public AdSize {
public:
    ChartboostSize() = default;
    ChartboostSize(int width, int height) : AdSize(width, height) {}
};

}  // namespace pm
