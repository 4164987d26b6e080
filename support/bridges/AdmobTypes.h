#pragma once

#include "support/ads/mediator/AdPosition.h"
#include "support/ads/mediator/AdSize.h"
#include "support/bridges/BridgeEvent.h"

namespace pm {

// The native functions of the AdMob extension.
struct AdmobFunNames {
    static constexpr const char* hideBanner = "admobHideBanner";
    static constexpr const char* showBannerAbsolute = "admobShowBannerAbsolute";
    static constexpr const char* showBanner = "admobShowBanner";
    static constexpr const char* initBanner = "admobInitBanner";
    static constexpr const char* isMoreAppReady = "admobIsMoreAppReady";
    static constexpr const char* showMoreApp = "admobShowMoreApp";
    static constexpr const char* cacheMoreApp = "admobCacheMoreApp";
    static constexpr const char* initInterstitial = "admobInitInterstitial";
    static constexpr const char* isInterstitialReady = "admobIsInterstitialReady";
    static constexpr const char* showInterstitial = "admobShowInterstitial";
    static constexpr const char* cacheInterstitial = "admobCacheInterstitial";
    static constexpr const char* showLogFromNativeSide = "admobShowLogFromNativeSide";
    static constexpr const char* setCacheInterstitialAfterDismissInterstitial =
        "admobSetCacheInterstitialAfterDismissInterstitial";
};

// The AdMob extension's status codes and banner position codes are those every network shares.
using AdmobEvent = BridgeEvent;
using AdmobPosition = AdPosition;

// A banner size as the AdMob extension takes it.
class AdmobSize : public AdSize {
public:
    AdmobSize(int width, int height) : AdSize(width, height) {}
};

}  // namespace pm
