/*
 * Holds the behaviour ad network adapters share: reading their settings, gating banner and
 * interstitial calls, and reacting to what the network's bridge reports. init() loads the settings
 * and then calls _init(), which subscribes to the bridge; from there events arrive in onAdEvent
 * and go on to the interstitial handlers. Public calls check the enable rules and pass to
 * underscore methods that a network can override. The handlers also steer the AdIosUtil singleton,
 * which holds the current banner and moves on to the next network, so one adapter's events affect
 * the others.
 */
#include "support/ads/AdBase.h"

#include <nlohmann/json.hpp>

#include "support/ads/mediator/AdIosUtil.h"
#include "support/ads/model/AdManifest.h"
#include "support/ads/model/AdManifestFields.h"
#include "support/model/LibConsts.h"
#include "platform/Services.h"
#include "support/utils/DeviceUtil.h"
#include "support/utils/ReflectUtil.h"

namespace pm {

namespace {

std::string manufacturer() {
    IDevice* device = services().device;
    return device ? device->manufacturer() : "";
}

// A network field of the record by its built name; the value stays as it was when the record has
// no such field.
class NetworkFields {
public:
    // The record is turned into a property list once here, and each read searches that copy.
    NetworkFields(const AdManifest& record, std::string network)
        : fields_(ReflectUtil::getPropertyList(record)), network_(std::move(network)) {}

    void read(const std::string& stem, bool& out) const {
        if (const auto* v = find(stem)) out = ReflectUtil::toFlag(nlohmann::json(*v));
    }
    void read(const std::string& stem, int& out) const {
        if (const auto* v = find(stem)) out = configuredNumber(ReflectUtil::toInt(nlohmann::json(*v)));
    }
    void read(const std::string& stem, std::string& out) const {
        if (const auto* v = find(stem)) out = ReflectUtil::toText(nlohmann::json(*v));
    }

private:
    // The key is stem, underscore, network: stem "ad_id1" for a network named "foo" looks up
    // "ad_id1_foo". The pointer leads into fields_ and lives no longer than this object.
    const nlohmann::ordered_json* find(const std::string& stem) const {
        auto it = fields_.find(stem + "_" + network_);
        return it == fields_.end() ? nullptr : &*it;
    }

    nlohmann::ordered_json fields_;
    std::string network_;
};

}  // namespace

AdBase::AdBase(std::string name, std::shared_ptr<AdManifest> manifest)
    : _manifest(std::move(manifest)), name_(std::move(name)) {}

// The bridge outlives its adapters; it must not call into one that is gone.
AdBase::~AdBase() {
    // The listeners capture `this`, so each id stored by _init() has to be removed here.
    if (!bridge) return;
    for (auto id : subscriptions_) bridge->removeEventListener(id);
}

// Without a device service the manufacturer is empty, so the device counts as unsupported and
// init() does nothing.
bool AdBase::supportDevice() {
    std::string m = manufacturer();
    return m.find("Android") != std::string::npos || m.find("iOS") != std::string::npos;
}

bool AdBase::isIpad() { return services().device && DeviceUtil::isIpad(); }

void AdBase::init() {
    // The flag keeps a second call from subscribing twice. It is set only at the end, so an
    // adapter that was disabled can be initialised by a later call, which reads the settings
    // again.
    if (_initedOk || !supportDevice()) return;
    updateManifest();
    if (!isBannerEnable() && !ad_enable_interstitial) return;
    _init();
    _initedOk = true;
    log("init");
}

void AdBase::updateManifest() {
    // The shared record, once there is one, replaces the one given to the constructor.
    if (LibConsts::manifest) _manifest = LibConsts::manifest;
    if (!_manifest) {
        log("updateManifest", "no configuration record");
        return;
    }
    _isLandscape = _manifest->is_landscape;
    NetworkFields fields(*_manifest, name_);
    fields.read("ad_enable_interstitial", ad_enable_interstitial);
    fields.read("ad_enable_banner", ad_enable_banner);
    fields.read("ad_show_interstitial_at_game_start", ad_show_interstitial_at_game_start);
    fields.read("ad_cache_interstitial", ad_cache_interstitial);
    fields.read("ad_id1", ad_id1);
    fields.read("ad_id2", ad_id2);
    fields.read("ad_interstitial_ration", ad_interstitial_ration);
    fields.read("ad_interstitial_times", ad_interstitial_times);
    fields.read("ad_banner_ration", ad_banner_ration);
    // Only Chartboost's block has the Amazon pair; for the other networks these stay empty.
    fields.read("ad_id1_amazon", ad_id1_amazon);
    fields.read("ad_id2_amazon", ad_id2_amazon);
    log("updateManifest");
}

void AdBase::setBannerAlign(int position) {
    banner_align = position;
    log("setBannerAlign", position);
}

bool AdBase::isBannerEnable() const { return ad_enable_banner && ad_banner_ration > 0; }

// More than a query: at the request limit each call also dispatches the dispose event. With a
// limit of 3, counts 0 to 2 pass and 3 is refused.
bool AdBase::isInterstitialEnable() {
    if (interstitial_request_times_ >= ad_interstitial_times) {
        log("全屏广告展示次数超过", ad_interstitial_times, "次最大展示次数，将不再显示");
        dispatchEvent(AdPlatformEvent(AdPlatformEvent::AD_PLATFORM_DISPOSE));
        return false;
    }
    return ad_enable_interstitial;
}

// Checks the limit again straight after the change, so the request that uses up the allowance also
// has the adapter disposed of.
void AdBase::set_interstitial_request_times(int times) {
    interstitial_request_times_ = times;
    if (!isInterstitialEnable()) AdIosUtil::getInstance().disposeInterstitialAdPlatform(this);
}

void AdBase::showBanner() {
    if (!isBannerEnable()) return;
    _showBanner();
    log("showBanner");
}

void AdBase::showBanner320_50() {
    if (!isBannerEnable()) return;
    _showBanner320_50();
    log("showBanner320_50");
}

void AdBase::showBannerAbsolute(int x, int y) {
    if (!isBannerEnable()) return;
    _showBannerAbsolute(x, y);
    log("showBannerAbsolute", x, y);
}

void AdBase::showBannerAbsolute320_50(int x, int y) {
    if (!isBannerEnable()) return;
    _showBannerAbsolute320_50(x, y);
    log("showBannerAbsolute", x, y);
}

void AdBase::hideBanner() {
    if (!isBannerEnable()) return;
    _hideBanner();
    log("hideBanner");
}

void AdBase::showInterstitial() {
    if (!isInterstitialEnable()) return;
    _showInterstitial();
    log("showInterstitial");
}

// Shows a cached ad or, if there is none, starts loading one for later.
void AdBase::_showInterstitial() {
    if (isInterstitialReady()) {
        showInterstitial_wrap_native();
        log("showInterstitial success (interstitial already cached)");
    } else {
        cacheInterstitial();
    }
    // Both branches count as a request. With a limit of 2, the second request is still served,
    // then the count reaches 2 and the setter disposes of the adapter.
    set_interstitial_request_times(interstitial_request_times_ + 1);
}

void AdBase::cacheInterstitial() {
    if (!isInterstitialEnable()) return;
    // An ad that is already loaded is kept, not requested again.
    if (!isInterstitialReady()) _cacheInterstitial();
    log("cacheInterstitial");
}

bool AdBase::isInterstitialReady() { return _hasCachedInterstitial; }

void AdBase::hideInterstitial() {
    if (!isInterstitialEnable()) return;
    _hideInterstitial();
    log("hideInterstitial");
}

void AdBase::showInterstitial_wrap_native() { log("showInterstitial_wrap_native"); }

void AdBase::dispose() { log("dispose"); }

const std::vector<AdSize>& AdBase::bannerSizes() const {
    static const std::vector<AdSize> none;
    return none;
}

// A slot outside the network's table falls back to 320 x 50; with the empty base table that is
// every slot.
AdSize AdBase::getBannerSize(int slot) const {
    const std::vector<AdSize>& table = bannerSizes();
    if (slot >= 0 && slot < static_cast<int>(table.size())) return table[slot];
    return AdSize(320, 50);
}

int AdBase::bannerSlot() const {
    if (isIpad()) return _isLandscape ? AdSize::PAD_LANDSCAPE : AdSize::PAD_PORTRAIT;
    return _isLandscape ? AdSize::PHONE_LANDSCAPE : AdSize::PHONE_PORTRAIT;
}

// Phones get the portrait slot even in landscape; iPads keep their usual one.
int AdBase::bannerSlot320_50() const {
    if (isIpad()) return bannerSlot();
    return AdSize::PHONE_PORTRAIT;
}

// Keeps one id per event type for the destructor. An adapter without a bridge subscribes to
// nothing.
void AdBase::_init() {
    if (!bridge) return;
    for (const char* type : AdEvent::ALL) {
        subscriptions_.push_back(bridge->addEventListener(type, [this](const AdEvent& e) { onAdEvent(e); }));
    }
}

void AdBase::onAdEvent(const AdEvent& event) {
    log("onAdEvent", name_, event.toString());
    const std::string& type = event.type;
    if (type == AdEvent::onInterstitialPresent) {
        onInterstitialPresent();
    } else if (type == AdEvent::onInterstitialDismiss) {
        onInterstitialDismiss("");
    } else if (type == AdEvent::onInterstitialReceive) {
        onInterstitialReceive();
    } else if (type == AdEvent::onInterstitialFailedReceive) {
        onInterstitialFailedReceive();
    } else if (type == AdEvent::onBannerFailedReceive || type == AdEvent::onBannerPresent ||
               type == AdEvent::onBannerReceive || type == AdEvent::onMoreAppDismiss ||
               type == AdEvent::onMoreAppFailedReceive || type == AdEvent::onMoreAppPresent ||
               type == AdEvent::onMoreAppReceive) {
        log(type);
    }
}

void AdBase::onInterstitialPresent() {
    AdIosUtil& ads = AdIosUtil::getInstance();
    // The ration moves on before the next ad is cached, so the caching call sees the new value.
    ads.increaseRation();
    ads.cacheNextInterstitialAd();
    ++interstitial_present_times;
    if (_manifest && _manifest->ad_hide_banner_when_interstitial && ads.curBanner && ads.isBannerShowed) {
        ads.isBannerShowed = false;
        // Remembers that the interstitial hid the banner, so that onInterstitialDismiss brings
        // back only a banner hidden for this reason.
        ads.hideBannerByShowInterstitial = true;
        ads.hiddenBannerAd();
    }
    log("onInterstitialPresent");
}

void AdBase::onInterstitialDismiss(const std::string& detail) {
    log("onInterstitialDismiss", detail);
    AdIosUtil& ads = AdIosUtil::getInstance();
    // Reloads only while AdIosUtil's current cache ration differs from this network's own.
    if (ad_cache_interstitial && ads.curCacheInterstitialRation != ad_interstitial_ration) cacheInterstitial();
    if (_manifest && _manifest->ad_hide_banner_when_interstitial && ads.curBanner && !ads.isBannerShowed &&
        ads.hideBannerByShowInterstitial) {
        ads.hideBannerByShowInterstitial = false;
        ads.showBannerAd();
    }
}

void AdBase::onInterstitialReceive() {
    // A successful load clears the count, so only failures in a row add up.
    loadAdFailedTimes = 0;
    ++onInterstitialReceiveTimes;
    // Holds for the first ad loaded after exactly one request: that request found nothing cached
    // and started the load, so its ad is shown on arrival.
    if (ad_show_interstitial_at_game_start && interstitial_request_times_ == 1 && onInterstitialReceiveTimes == 1) {
        showLoadedAtOnce();
    }
    log("onInterstitialReceive");
}

void AdBase::onInterstitialFailedReceive() {
    ++loadAdFailedTimes;
    log("onInterstitialFailedReceive");
    AdIosUtil& ads = AdIosUtil::getInstance();
    // Both limits must be reached, so the larger one decides: with 3 and 5, the fifth failure in a
    // row switches interstitials off.
    if (loadAdFailedTimes >= interstitial_max_failed && loadAdFailedTimes >= ad_interstitial_times) {
        ad_enable_interstitial = false;
        dispatchEvent(AdPlatformEvent(AdPlatformEvent::AD_PLATFORM_DISPOSE));
    } else if (!ads.onlyThisOneLeft(this)) {
        ads.increaseRation();
        ads.cacheNextInterstitialAd();
    }
}

}  // namespace pm
