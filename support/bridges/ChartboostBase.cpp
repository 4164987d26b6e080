/*
 * Adds the more-apps page to the shared interstitial behaviour and narrows device support by iOS
 * version. The page has no set-up of its own: it relies on the interstitial's, both to show and to
 * report readiness.
 */
#include "support/bridges/ChartboostBase.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/Services.h"

namespace pm {

// Reads the major version after the first "os " in the lowercased system text: "iPhone OS 5.1"
// gives 5, which is below 6, so the result is true. With no device service, no "os " or no number
// after it, the system counts as new enough.
bool ChartboostBase::iosTooOld() const {
    if (!isIOS()) return false;
    IDevice* device = services().device;
    std::string os = device ? device->osDescription() : "";
    std::transform(os.begin(), os.end(), os.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    size_t cut = os.find("os ");
    if (cut == std::string::npos) return false;
    std::optional<int> major = leadingInt(os.substr(cut + 3));
    if (!major || *major >= 6) return false;
    Log::line("chartboost crash on ios low than ios 6,so return false");
    return true;
}

bool ChartboostBase::supportDevice() const { return supportDeviceCommon() && !iosTooOld(); }

void ChartboostBase::setMoreAppKeys(const std::string& appId, std::optional<std::string> key) {
    storeKeys(moreAppKeys, {appId, std::move(key)});
}

void ChartboostBase::cacheMoreApp() {
    if (supportedMoreApp() && initInterstitial()) call(Names::cacheMoreApp);
}

void ChartboostBase::showMoreApp() {
    if (supportedMoreApp() && initInterstitial()) call(Names::showMoreApp);
}

bool ChartboostBase::isMoreAppReady() {
    // Checks the interstitial flag because cacheMoreApp() and showMoreApp() run that set-up.
    if (!hasInterstitialInited || !supportedMoreApp()) return false;
    return ask(Names::isMoreAppReady);
}

// This and the two options below go straight to call(), without running the interstitial set-up.
void ChartboostBase::setAnimationsOff(bool off) { call(Names::setAnimationsOff, {off}); }

void ChartboostBase::setDisplayLoadingViewForMoreApps(bool on) { call(Names::displayLoadingViewForMoreApps, {on}); }

void ChartboostBase::setCacheMoreAppsAfterDismissMoreApps(bool on) {
    call(Names::cacheMoreAppsAfterDismissMoreApps, {on});
}

}  // namespace pm
