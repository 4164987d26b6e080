/*
 * Forwards advert operations to the native AdMob extension by function name. Showing or caching
 * first checks support for that kind of advert, then runs its set-up, then makes the native call.
 * Status events travel the other way, through onAdHandler().
 */
#include "support/bridges/AdmobBase.h"

namespace pm {

AdmobBase::AdmobBase() : NativeAdBridge(EXTENSION_ID, "AdmobBridge") {}

bool AdmobBase::supportDevice() const { return supportDeviceCommon(); }

// Kept as text, not as a flag, and sent as the last argument of the cache and show calls; no value
// becomes the empty text.
void AdmobBase::setTesting(std::optional<std::string> text) { isTesting = text.value_or(""); }

void AdmobBase::onAdHandler(const StatusEvent& statusEvent) {
    // Traced before it is passed on, so the log shows the event ahead of anything its receivers
    // log.
    trace("status", statusEvent.code, statusEvent.level);
    passOn(statusEvent, true);
}

void AdmobBase::dispose() {
    trace("dispose");
    releaseExtension();
}

void AdmobBase::setInterstitialKeys(const std::string& appId, std::optional<std::string> key) {
    storeKeys(interstitialKeys, {appId, std::move(key)});
}

void AdmobBase::setBannerKeys(const std::string& appId, std::optional<std::string> key) {
    storeKeys(bannerKeys, {appId, std::move(key)});
}

void AdmobBase::cacheInterstitial() {
    if (!supportedInterstitial()) return;
    trace("cacheInterstitial");
    // When the set-up reports false, the native call is skipped.
    if (initInterstitialOnce(AdmobFunNames::initInterstitial, false)) call(AdmobFunNames::cacheInterstitial, {isTesting});
}

void AdmobBase::showInterstitial() {
    if (!supportedInterstitial()) return;
    trace("showInterstitial");
    if (initInterstitialOnce(AdmobFunNames::initInterstitial, false)) call(AdmobFunNames::showInterstitial, {isTesting});
}

bool AdmobBase::isInterstitialReady() {
    // Asking never triggers the set-up: the answer is false until caching or showing has done it.
    if (!supportedInterstitial() || !hasInterstitialInited) return false;
    return ask(AdmobFunNames::isInterstitialReady);
}

void AdmobBase::showBanner(const AdmobSize& size, int position) {
    if (!supportedBanner()) return;
    trace("supportedBanner", size.width, size.height, position);
    // The set-up comes before the show call and returns no result, so the show call follows in
    // either case.
    initBanner(size);
    call(AdmobFunNames::showBanner, {position, isTesting});
}

void AdmobBase::showBannerAbsolute(const AdmobSize& size, int x, int y) {
    if (!supportedBanner()) return;
    trace("showBannerAbsolute", size.width, size.height, x, y);
    initBanner(size);
    call(AdmobFunNames::showBannerAbsolute, {x, y, isTesting});
}

void AdmobBase::initBanner(const AdmobSize& size) {
    trace("initBanner", size.width, size.height);
    initBannerFor(size, AdmobFunNames::initBanner);
}

void AdmobBase::hideBanner() {
    // Hiding before any banner was set up makes no native call.
    if (supportedBanner() && hasBannerInited) call(AdmobFunNames::hideBanner);
}

void AdmobBase::setShowLogFromNativeSide(bool on) {
    // Needs only a supported device, so it can be set before any advert is set up.
    if (supportDevice()) call(AdmobFunNames::showLogFromNativeSide, {on});
}

void AdmobBase::setCacheInterstitialAfterDismissInterstitial(bool on) {
    if (supportDevice()) call(AdmobFunNames::setCacheInterstitialAfterDismissInterstitial, {on});
}

}  // namespace pm
