#pragma once

#include "support/ads/model/AdManifest.h"

namespace pm {

// The built-in configuration for devices whose language is "zh-CN": the same fields, with Baidu
// serving in place of iAd, a walkthrough reachable in China and the sequel as a whole address.
class AdManifest_china : public AdManifest {
public:
    // The standard defaults, then the China changes.
    AdManifest_china();
};

}  // namespace pm
