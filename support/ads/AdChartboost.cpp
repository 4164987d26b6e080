/*
 * Connects the Chartboost bridge to the common ad network logic and adds the more-apps page.
 * Interstitial calls arrive through AdBase, which applies the enable flag and the budget; the
 * more-apps calls go straight to the bridge without those checks. Keys must be read from the
 * record before they are handed over.
 */
#include "support/ads/AdChartboost.h"

#include "support/ads/AdPlatform.h"
#include "support/model/LibConsts.h"

namespace pm {

AdChartboost::AdChartboost(std::shared_ptr<AdManifest> manifest)
    : AdBase(AdPlatform::CHARTBOOST, std::move(manifest)), native_(Chartboost::getInstance()) {
    bridge = native_;
}

void AdChartboost::setKeys() {
    // The same pair, chosen by target store, serves both interstitials and more apps.
    bool amazon = LibConsts::targetAppStore == LibConsts::TARGET_APP_STORE_AMAZON;
    const std::string& appId = amazon ? ad_id1_amazon : ad_id1;
    const std::string& signature = amazon ? ad_id2_amazon : ad_id2;
    native_->setInterstitialKeys(appId, signature);
    native_->setMoreAppKeys(appId, signature);
}

void AdChartboost::updateManifest() {
    AdBase::updateManifest();
    setKeys();
}

void AdChartboost::_init() {
    // Keys are handed over before AdBase subscribes to the bridge's events.
    setKeys();
    AdBase::_init();
}

bool AdChartboost::isInterstitialReady() {
    _hasCachedInterstitial = native_->isInterstitialReady();
    log("hasCachedInterstitial", _hasCachedInterstitial);
    return _hasCachedInterstitial;
}

void AdChartboost::showInterstitial_wrap_native() {
    native_->showInterstitial();
    AdBase::showInterstitial_wrap_native();
}

void AdChartboost::_cacheInterstitial() { native_->cacheInterstitial(); }

// Goes directly to the bridge, so the wrapper's log entry is not written.
void AdChartboost::showLoadedAtOnce() { native_->showInterstitial(); }

void AdChartboost::cacheMoreApps() {
    native_->cacheMoreApp();
    log("cacheMoreApps");
}

void AdChartboost::showMoreApps() {
    native_->showMoreApp();
    log("showMoreAppPage");
}

bool AdChartboost::isMoreAppReady() {
    bool ready = native_->isMoreAppReady();
    log("hasCachedMoreAppPage", ready);
    return ready;
}

}  // namespace pm
