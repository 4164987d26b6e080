#pragma once

#include "support/ads/mediator/AdEvent.h"
#include "support/ads/mediator/AdPosition.h"
#include "support/ads/mediator/AdSize.h"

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

// The Chartboost extension's status codes: the interstitial and more-apps names of AdEvent, and
// the native log line.
struct ChartboostEvent : AdEvent {
    using AdEvent::AdEvent;
    static constexpr const char* onLogging = "LOGGING";
};

// Banner position codes of the Chartboost extension.
struct ChartboostPosition : AdPosition {};

// A banner size as the Chartboost extension would take it; 320 by 50 unless given.
class ChartboostSize : public AdSize {
public:
    ChartboostSize() = default;
    ChartboostSize(int width, int height) : AdSize(width, height) {}
};

}  // namespace pm
