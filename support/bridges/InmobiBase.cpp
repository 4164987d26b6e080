/*
 * Puts each advert request through two gates before it reaches the extension: the concrete bridge
 * must support the kind, and the kind's native set-up must be dealt with. Interstitials are set up
 * once, on the first load or show, while banners are set up again when the size changes. Questions
 * and hiding start no set-up of their own.
 */
#include "support/bridges/InmobiBase.h"

namespace pm {

InmobiBase::InmobiBase() : NativeAdBridge(EXTENSION_ID, "InmobiBridge") {}

bool InmobiBase::supportDevice() const { return supportDeviceCommon(); }

void InmobiBase::setTesting(std::optional<std::string> text) { isTesting = text.value_or(""); }

void InmobiBase::onAdHandler(const StatusEvent& statusEvent) {
    // Log lines are left out here because passOn() writes them itself under the native tag.
    if (statusEvent.code != LOGGING) trace("status", statusEvent.code, statusEvent.level);
    passOn(statusEvent, true);
}

void InmobiBase::dispose() { releaseExtension(); }

void InmobiBase::setInterstitialKeys(const std::string& appId, std::optional<std::string> key) {
    storeKeys(interstitialKeys, {appId, std::move(key)});
}

void InmobiBase::setBannerKeys(const std::string& appId, std::optional<std::string> key) {
    storeKeys(bannerKeys, {appId, std::move(key)});
}

void InmobiBase::setMoreAppKeys(const std::string& appId, std::optional<std::string> key) {
    storeKeys(moreAppKeys, {appId, std::move(key)});
}

void InmobiBase::cacheInterstitial() {
    if (!supportedInterstitial()) return;
    // The first request sends the init function and then the load; later ones send the load alone.
    // Without interstitial keys nothing is sent.
    if (initInterstitialOnce(InmobiFunNames::initInterstitial, false)) call(InmobiFunNames::cacheInterstitial, {isTesting});
}

void InmobiBase::showInterstitial() {
    if (!supportedInterstitial()) return;
    if (initInterstitialOnce(InmobiFunNames::initInterstitial, false)) call(InmobiFunNames::showInterstitial, {isTesting});
}

bool InmobiBase::isInterstitialReady() {
    // Before the set-up the answer is false without a native call.
    if (!supportedInterstitial() || !hasInterstitialInited) return false;
    return ask(InmobiFunNames::isInterstitialReady);
}

void InmobiBase::showBanner(const InmobiSize& size, int position) {
    if (!supportedBanner()) return;
    // Showing 320x50 twice sets the banner up once; a following 728x90 sets it up again before the
    // show.
    initBannerFor(size, InmobiFunNames::initBanner);
    call(InmobiFunNames::showBanner, {position, isTesting});
}

void InmobiBase::showBannerAbsolute(const InmobiSize& size, int x, int y) {
    if (!supportedBanner()) return;
    initBannerFor(size, InmobiFunNames::initBanner);
    call(InmobiFunNames::showBannerAbsolute, {x, y, isTesting});
}

void InmobiBase::hideBanner() {
    if (supportedBanner() && hasBannerInited) call(InmobiFunNames::hideBanner);
}

void InmobiBase::setShowLogFromNativeSide(bool on) {
    // Needs an open extension on a phone, but neither keys nor a set-up.
    if (supportDevice()) call(InmobiFunNames::showLogFromNativeSide, {on});
}

void InmobiBase::setCacheInterstitialAfterDismissInterstitial(bool on) {
    if (supportDevice()) call(InmobiFunNames::cacheInterstitialAfterDismissInterstitial, {on});
}

}  // namespace pm
