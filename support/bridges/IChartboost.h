#pragma once

#include <optional>
#include <string>

#include "support/bridges/IInterstitialBridge.h"

namespace pm {

// The script side of the Chartboost extension: interstitials and the more-apps page.
class IChartboost : public IInterstitialBridge {
public:
    // Stores the more-apps keys; kinds without keys yet take them too.
    virtual void setMoreAppKeys(const std::string& appId, std::optional<std::string> key = std::nullopt) = 0;
    // Starts loading the more-apps page.
    virtual void cacheMoreApp() = 0;
    // Shows the more-apps page.
    virtual void showMoreApp() = 0;
    // Whether the more-apps page is loaded; false before the first load or show.
    virtual bool isMoreAppReady() = 0;
};

}  // namespace pm
