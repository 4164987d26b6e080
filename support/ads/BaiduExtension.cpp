/*
 * Wraps the native Baidu extension as a shared object that sends commands out and turns status
 * callbacks into AdEvent notifications. The constructor opens the extension and registers the
 * listener. If it cannot be opened, commands do nothing and no interstitial is ever reported
 * ready.
 */
#include "support/ads/BaiduExtension.h"

#include "platform/Services.h"
#include "support/utils/Log.h"
#include "support/utils/ProcessState.h"

namespace pm {

namespace {

const ResetAtRestart kReset{&BaiduExtension::resetInstance};

// A local static is built on first use, so it does not depend on the initialisation order of other
// globals.
std::shared_ptr<BaiduExtension>& instance() {
    static std::shared_ptr<BaiduExtension> slot;
    return slot;
}
}  // namespace

std::shared_ptr<BaiduExtension> BaiduExtension::getInstance() {
    auto& slot = instance();
    if (!slot) slot = std::shared_ptr<BaiduExtension>(new BaiduExtension());
    return slot;
}

// Drops only this reference; adapters that hold the old object keep it alive, and the next
// getInstance creates a new one.
void BaiduExtension::resetInstance() { instance().reset(); }

BaiduExtension::BaiduExtension() {
    if (IExtensions* extensions = services().extensions) extension_ = extensions->open(EXTENSION_ID);
    if (extension_) {
        extension_->setStatusListener(
            [this](const std::string& code, const std::string& level) { onStatus(code, level); });
    }
}

// The extension may outlive this wrapper; it must not call back into it.
BaiduExtension::~BaiduExtension() {
    if (extension_) extension_->setStatusListener(nullptr);
}

void BaiduExtension::call(const char* name, std::vector<nlohmann::json> args) {
    if (extension_) extension_->call(name, args);
}

void BaiduExtension::onStatus(const std::string& code, const std::string& level) {
    // Log messages share the status channel and stop here, so listeners do not receive them as ad
    // events.
    if (code == LOGGING) {
        Log::line("BaiduNative\t" + level);
        return;
    }
    dispatchEvent(AdEvent(code, level));
}

void BaiduExtension::setKeys(const std::string& id1, const std::string& id2) { call(SET_KEYS, {id1, id2}); }

bool BaiduExtension::isInterstitialReady() {
    if (!extension_) return false;
    nlohmann::json answer = extension_->call(IS_INTERSTITIAL_READY, {});
    // An answer that is not a boolean counts as not ready, since get<bool> would throw on it.
    return answer.is_boolean() && answer.get<bool>();
}

void BaiduExtension::cacheInterstitial() { call(CACHE_INTERSTITIAL); }
void BaiduExtension::showInterstitial() { call(SHOW_INTERSTITIAL); }
void BaiduExtension::showBanner(int width, int height) { call(SHOW_BANNER, {width, height}); }

void BaiduExtension::showBannerAbsolute(int width, int height, int x, int y) {
    call(SHOW_BANNER_ABSOLUTE, {width, height, x, y});
}

void BaiduExtension::hideBanner() { call(HIDE_BANNER); }

}  // namespace pm
