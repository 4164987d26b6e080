#pragma once

#include "support/bridges/AdmobTypes.h"
#include "support/bridges/BannerBridge.h"

namespace pm {

// What sets the AdMob bridge apart: its extension, its function names, and a trace of every
// operation and every status event.
struct AdmobTraits {
    using FunNames = AdmobFunNames;
    using Size = AdmobSize;
    static constexpr const char* extensionId = "com.orv.ane.ad.admob";
    static constexpr const char* tag = "AdmobBridge";
    static constexpr const char* cacheAfterDismiss = AdmobFunNames::setCacheInterstitialAfterDismissInterstitial;
    static constexpr bool initWithSecondKey = false;
    static constexpr bool traceCalls = true;
    static constexpr bool bannerSizes = true;
    static constexpr bool moreAppKeys = false;
};

// The script side of the AdMob extension: banners and interstitials.
using IAdmob = IBannerBridge<AdmobSize>;

extern template class InterstitialBridge<AdmobTraits, IAdmob>;
extern template class BannerBridge<AdmobTraits>;

// The AdMob bridge's behaviour; the concrete bridge says which kinds of advert it serves.
using AdmobBase = BannerBridge<AdmobTraits>;

}  // namespace pm
