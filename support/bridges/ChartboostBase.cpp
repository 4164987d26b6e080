#include "support/bridges/ChartboostBase.h"

#include <algorithm>
#include <cctype>

#include "platform/Services.h"

namespace pm {

ChartboostBase::ChartboostBase() : NativeAdBridge(EXTENSION_ID, "ChartboostBridge") {}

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

// The native side takes a text: none is sent as the empty one.
void ChartboostBase::setTesting(std::optional<std::string> text) { isTesting = text.value_or(""); }

void ChartboostBase::onAdHandler(const StatusEvent& statusEvent) {
    if (statusEvent.code != LOGGING) trace("status", statusEvent.code, statusEvent.level);
    passOn(statusEvent, false);
}

void ChartboostBase::dispose() { releaseExtension(); }

void ChartboostBase::setInterstitialKeys(const std::string& appId, std::optional<std::string> key) {
    storeKeys(interstitialKeys, {appId, std::move(key)});
}

void ChartboostBase::setMoreAppKeys(const std::string& appId, std::optional<std::string> key) {
    storeKeys(moreAppKeys, {appId, std::move(key)});
}

void ChartboostBase::cacheInterstitial() {
    if (!supportedInterstitial()) return;
    if (initInterstitialOnce(ChartboostFunNames::initInterstitial, true)) {
        call(ChartboostFunNames::cacheInterstitial, {isTesting});
    }
}

void ChartboostBase::showInterstitial() {
    if (!supportedInterstitial()) return;
    if (initInterstitialOnce(ChartboostFunNames::initInterstitial, true)) {
        call(ChartboostFunNames::showInterstitial, {isTesting});
    }
}

bool ChartboostBase::isInterstitialReady() {
    if (!supportedInterstitial() || !hasInterstitialInited) return false;
    return ask(ChartboostFunNames::isInterstitialReady);
}

void ChartboostBase::cacheMoreApp() {
    if (supportedMoreApp() && initInterstitialOnce(ChartboostFunNames::initInterstitial, true)) {
        call(ChartboostFunNames::cacheMoreApp);
    }
}

void ChartboostBase::showMoreApp() {
    if (supportedMoreApp() && initInterstitialOnce(ChartboostFunNames::initInterstitial, true)) {
        call(ChartboostFunNames::showMoreApp);
    }
}

bool ChartboostBase::isMoreAppReady() {
    if (!hasInterstitialInited || !supportedMoreApp()) return false;
    return ask(ChartboostFunNames::isMoreAppReady);
}

void ChartboostBase::setShowLogFromNativeSide(bool on) {
    if (supportDevice()) call(ChartboostFunNames::showLogFromNativeSide, {on});
}

void ChartboostBase::setCacheInterstitialAfterDismissInterstitial(bool on) {
    if (supportDevice()) call(ChartboostFunNames::cacheInterstitialAfterDismissInterstitial, {on});
}

void ChartboostBase::setAnimationsOff(bool off) { call(ChartboostFunNames::setAnimationsOff, {off}); }

void ChartboostBase::setDisplayLoadingViewForMoreApps(bool on) {
    call(ChartboostFunNames::displayLoadingViewForMoreApps, {on});
}

void ChartboostBase::setCacheMoreAppsAfterDismissMoreApps(bool on) {
    call(ChartboostFunNames::cacheMoreAppsAfterDismissMoreApps, {on});
}

}  // namespace pm
