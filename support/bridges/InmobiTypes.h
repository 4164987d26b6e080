#pragma once

#include "support/ads/mediator/AdPosition.h"
#include "support/ads/mediator/AdSize.h"
#include "support/bridges/BridgeEvent.h"

namespace pm {

// The native functions of the InMobi extension.
struct InmobiFunNames {
    static constexpr const char* hideBanner = "inmobiHideBanner";
    static constexpr const char* showBannerAbsolute = "inmobiShowBannerAbsolute";
    static constexpr const char* showBanner = "inmobiShowBanner";
    static constexpr const char* initBanner = "inmobiInitBanner";
    static constexpr const char* isMoreAppReady = "isMoreAppReady";
    static constexpr const char* showMoreApp = "showMoreApp";
    static constexpr const char* cacheMoreApp = "cacheMoreApp";
    static constexpr const char* initInterstitial = "inmobiInitInterstitial";
    static constexpr const char* isInterstitialReady = "inmobiIsInterstitialReady";
    static constexpr const char* showInterstitial = "inmobiShowInterstitial";
    static constexpr const char* cacheInterstitial = "inmobiCacheInterstitial";
    static constexpr const char* showLogFromNativeSide = "inmobiShowLogFromNativeSide";
    static constexpr const char* cacheInterstitialAfterDismissInterstitial = "inmobiCacheInterstitialAfterDismissInterstitial";
};

// The InMobi extension's status codes and banner position codes are those every network shares.
using InmobiEvent = BridgeEvent;
using InmobiPosition = AdPosition;

// A banner size as the InMobi extension takes it.
class InmobiSize : public AdSize {
public:
    InmobiSize(int width, int height) : AdSize(width, height) {}
};

}  // namespace pm
