#pragma once

#include "support/bridges/BannerBridge.h"
#include "support/bridges/InmobiTypes.h"

namespace pm {

// What sets the InMobi bridge apart: its extension, its function names, a trace of the status
// events only, and the more-apps keys its adapter stores.
struct InmobiTraits {
    using FunNames = InmobiFunNames;
    using Size = InmobiSize;
    static constexpr const char* extensionId = "com.orv.ane.ad.inmobi";
    static constexpr const char* tag = "InmobiBridge";
    static constexpr const char* cacheAfterDismiss = InmobiFunNames::cacheInterstitialAfterDismissInterstitial;
    static constexpr bool initWithSecondKey = false;
    static constexpr bool traceCalls = false;
    static constexpr bool bannerSizes = true;
    static constexpr bool moreAppKeys = true;
};

// The script side of the InMobi extension: banners and interstitials.
using IInmobi = IBannerBridge<InmobiSize>;

extern template class InterstitialBridge<InmobiTraits, IInmobi>;
extern template class BannerBridge<InmobiTraits>;

// The InMobi bridge's behaviour; the concrete bridge says which kinds of advert it serves.
using InmobiBase = BannerBridge<InmobiTraits>;

}  // namespace pm
