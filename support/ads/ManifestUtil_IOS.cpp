#include "support/ads/ManifestUtil_IOS.h"

#include "support/ads/mediator/AdIosUtil.h"
#include "support/ads/model/AdManifest.h"
#include "support/ads/model/AdManifestFields.h"
#include "support/ads/model/AdManifest_china.h"
#include "support/model/AppRoot.h"
#include "support/model/GameURLs.h"
#include "support/model/LibConsts.h"
#include "support/model/promotion/PromotionUtil_IOS.h"
#include "platform/Services.h"
#include "support/utils/Delay.h"
#include "support/utils/Download.h"
#include "support/utils/LocalStoreUtil.h"
#include "support/utils/LocationUtil.h"
#include "support/utils/Log.h"
#include "support/utils/NativeUtil.h"
#include "support/utils/ProcessState.h"
#include "support/utils/ReflectUtil.h"
#include "support/utils/ShareUtil.h"

namespace pm {

namespace {

// The flag is static, so creating a new loader does not clear it; this hook does.
const ResetAtRestart kReset{[] { ManifestUtil_IOS::isAlreadyShowPromotion = false; }};


constexpr int kBannerBottomCenter = 8;

// A short timeout keeps a dead server from holding the ads back for long; the configuration is a
// few kilobytes, so the cap leaves ample room.
HttpLimits downloadLimits() {
    HttpLimits limits;
    limits.connectTimeoutMs = 5000;
    limits.totalTimeoutMs = 15000;
    limits.maxBodyBytes = 256 * 1024;
    return limits;
}

// A missing root counts as gone, so the banner and the strip are not held back when there is no
// splash to ask about.
bool splashGone() { return LibConsts::root == nullptr || !LibConsts::root->splashShown(); }

constexpr int64_t kPromotionAgainMs = 500;

}  // namespace

ManifestUtil_IOS::ManifestUtil_IOS() = default;

ManifestUtil_IOS::~ManifestUtil_IOS() {
    // The timer lives on the clock of this run; a clock already replaced is not ours to touch.
    if (bannerTimer_ != 0 && timerClock_ == services().clock) timerClock_->cancel(bannerTimer_);
}

void ManifestUtil_IOS::initialize(const std::string&) {
    // An existing record is reused rather than replaced, so earlier holders of the pointer keep
    // seeing current values.
    if (!LibConsts::manifest) LibConsts::manifest = std::make_shared<AdManifest>();
    _manifest = LibConsts::manifest;
    Log::traced("updateAdManifest from embed data");
    bool stored = applyStoredCopy();
    if (!stored) applyBuiltInDefaults();
    // Checked only after the local configuration is applied, because that configuration can itself
    // set manifest_url.
    if (_manifest->manifest_url.empty()) {
        runWithoutServer(stored);
        return;
    }
    startDownload();
}

// `stored` only picks the word in the log line; what follows is the same either way.
void ManifestUtil_IOS::runWithoutServer(bool stored) {
    Log::line(std::string("no configuration server is set (manifest_url is empty): the game runs on its ") +
              (stored ? "stored" : "built-in") + " configuration");
    // As a failed download would, a moment later on the game thread: the splash is up by then.
    std::weak_ptr<int> alive = alive_;
    // The weak token does not keep the loader alive, so `this` may be touched only after the
    // expiry check.
    Delay::doIt(0, [this, alive] {
        if (alive.expired()) return;
        LibConsts::setIsLoadMinifestOk(false);
        initAdManager();
    });
}

// Each false sends initialize on to the built-in defaults. A missing or empty copy is passed over
// without a log line, while a wrong type or unparsable text is logged. A rejected text changes
// nothing, so the defaults go onto an untouched record.
bool ManifestUtil_IOS::applyStoredCopy() {
    nlohmann::json stored = LocalStoreUtil::getProperty(LibConsts::SHARED_OBJECT_NAME, GAME_AD_MANIFEST);
    if (stored.is_null()) return false;
    if (!stored.is_string()) {
        Log::error("updateAdManifest", "the stored copy is not a text; the built-in configuration applies");
        return false;
    }
    // get_ref throws for a value that is not a string, so the type check must come first. The
    // reference points into `stored` and is valid only as long as that is.
    const std::string& text = stored.get_ref<const std::string&>();
    if (text.empty()) return false;
    // A copy damaged on the device is treated as none, so the device still gets its own defaults.
    if (!updateAdManifest(text, "(stored copy; the built-in configuration applies)")) return false;
    Log::traced("updateAdManifest from the stored copy");
    return true;
}

// The defaults take the same route as a server reply: a fresh record's fields become JSON text,
// which is applied to the shared record.
void ManifestUtil_IOS::applyBuiltInDefaults() {
    std::unique_ptr<AdManifest> defaults =
        LocationUtil::isLocatedInChina() ? std::make_unique<AdManifest_china>() : std::make_unique<AdManifest>();
    // With the `replace` handler, invalid UTF-8 in a field becomes a replacement character; the
    // library's default handler would throw.
    updateAdManifest(ReflectUtil::getPropertyList(*defaults).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool ManifestUtil_IOS::updateAdManifest(const std::string& text, const std::string& consequence) {
    // Before initialize there is no record to write to; this case gives false without logging.
    if (!_manifest) return false;
    ApplyResult result = applyConfigurationText(*_manifest, text);
    if (result.outcome == ApplyOutcome::Applied) return true;
    if (consequence.empty()) {
        Log::error("updateAdManifest", result.message);
    } else {
        Log::error("updateAdManifest", result.message, consequence);
    }
    return false;
}

std::string ManifestUtil_IOS::configurationAddress() const {
    const AdManifest* record = _manifest ? _manifest.get() : LibConsts::manifest.get();
    std::string address = record ? record->manifest_url : std::string();
    // The parts are joined without a separator, so manifest_url needs its own trailing slash if
    // the platform folder is to be a separate path segment. With no record, only the relative part
    // results.
    address += LibConsts::isIOS ? "ios/config/" + GameURLs::APPLE_APP_ID : "android/config/" + GameURLs::PLAY_APP_ID;
    address += LocationUtil::isLocatedInChina() ? "_china.manifest.json" : ".manifest.json";
    return address;
}

void ManifestUtil_IOS::startDownload() {
    std::string address = configurationAddress();
    Log::traced("load manifest", address);
    // Set before the request goes out, so that an outcome delivered during the call itself would
    // still be accepted.
    downloading_ = true;
    Download::get(address, downloadLimits(), alive_, [this](const HttpResult& result) { onDownloadEnded(result); });
}

void ManifestUtil_IOS::onDownloadEnded(const HttpResult& result) {
    // The request is over: a second outcome for it is never acted on.
    if (!downloading_) return;
    downloading_ = false;
    switch (result.outcome) {
        case HttpOutcome::Complete:
            completeHandler(result.body);
            break;
        case HttpOutcome::SecurityError:
            securityErrorHandler(Download::describeFailure(result));
            break;
        case HttpOutcome::IoError:
            ioErrorHandler(Download::describeFailure(result));
            break;
    }
}

void ManifestUtil_IOS::completeHandler(const std::string& text) {
    // A reply that is no configuration counts as a failed download: the stored copy stays as it is.
    if (!updateAdManifest(text, "(the server's reply is not stored; the configuration keeps its values)")) {
        LibConsts::setIsLoadMinifestOk(false);
        initAdManager();
        return;
    }
    Log::traced("updateAdManifest when load from server");
    // The server's own text is stored, not the merged record, and only once it has been applied
    // successfully.
    storeReply(text);
    LibConsts::setIsLoadMinifestOk(true);
    initAdManager();
    // The strip starts on this path alone; after a failed download it stays off even if the stored
    // copy has promotion_enable set.
    if (_manifest->promotion_enable) startPromotionStrip();
}

void ManifestUtil_IOS::storeReply(const std::string& text) {
    // The stored line must not claim a write that failed.
    if (!LocalStoreUtil::setProperty(LibConsts::SHARED_OBJECT_NAME, GAME_AD_MANIFEST, text)) {
        Log::error("updateAdManifest reply not stored under", GAME_AD_MANIFEST, "(the store could not be written)");
        return;
    }
    Log::traced("updateAdManifest reply stored under", GAME_AD_MANIFEST);
}

void ManifestUtil_IOS::securityErrorHandler(const std::string& error) {
    LibConsts::setIsLoadMinifestOk(false);
    Log::line("securityErrorHandler: " + error);
    initAdManager();
}

void ManifestUtil_IOS::ioErrorHandler(const std::string& error) {
    LibConsts::setIsLoadMinifestOk(false);
    Log::line("ioErrorHandler: " + error);
    initAdManager();
}

// Each switch guards everything below it: with is_show_interstitial_on_start off, neither the
// banner nor the refresh timer is started here.
void ManifestUtil_IOS::initAdManager() {
    const AdManifest& m = *_manifest;
    AdIosUtil& ads = AdIosUtil::getInstance();
    ads.setEnable(m.ad_enable_all);
    if (!m.ad_enable_all) return;
    ads.init(_manifest);
    // Must follow init, because the alignment goes only to the adapters that are in the banner
    // list at that moment.
    ads.setBannerAligh(kBannerBottomCenter);
    if (!m.is_show_interstitial_on_start) return;
    ads.showGameStartInterstitial();
    if (!m.is_show_banner_on_game_view) return;
    // While the splash is still up, the banner and the prompt are skipped, but the timer below
    // still starts, so a later tick brings the first banner.
    if (splashGone()) {
        // The display has no vertical scale of its own; with SCALE_Y_DEFAULT at 1 nothing shrinks.
        LibConsts::SCALE_Y = LibConsts::SCALE_Y_DEFAULT;
        ads.showBannerAd();
        if (m.is_show_promotion_on_start) tryPromotion();
    }
    Clock* clock = services().clock;
    // An id of 0 means no timer, so a repeated call does not start a second one.
    if (bannerTimer_ != 0 || !clock) return;
    std::weak_ptr<int> alive = alive_;
    timerClock_ = clock;
    bannerTimer_ = clock->every(BANNER_REFRESH_MS, [this, alive] {
        if (!alive.expired()) onTimer();
    });
}

// Ticks in an inactive app are skipped without stopping the timer, so the refresh resumes with the
// first tick after activation.
void ManifestUtil_IOS::onTimer() {
    if (LibConsts::isActvated) AdIosUtil::getInstance().showBannerAd();
}

bool ManifestUtil_IOS::bannerTimerRunning() const {
    // An id means something only to the clock that issued it, so the clocks are compared before
    // timerClock_ is dereferenced.
    return bannerTimer_ != 0 && timerClock_ == services().clock && timerClock_->pending(bannerTimer_);
}

void ManifestUtil_IOS::tryPromotion(bool force) {
    if (!force && isAlreadyShowPromotion) return;
    Log::line("tryPromotion");
    isAlreadyShowPromotion = true;
    auto [title, message] = ShareUtil::sequelPromptTexts();
    std::weak_ptr<int> alive = alive_;
    auto no = [this, alive] {
        // The record is read at the answer: a configuration that arrived meanwhile decides.
        const AdManifest* m = LibConsts::manifest.get();
        if (!m || !m->is_show_promotion_on_start || !m->is_force_user_promotion) return;
        // The repeat passes `force` because the flag is already set by now; without it the call
        // would return at once.
        Delay::doIt(kPromotionAgainMs, [this, alive] {
            if (!alive.expired()) tryPromotion(true);
        });
    };
    // Captures nothing, so the answer still works after the loader is gone.
    auto yes = [] {
        const AdManifest* m = LibConsts::manifest.get();
        ShareUtil::getInstance().gotoMarket(m ? m->promotion_app : "");
    };
    // Labels and callbacks are paired by position, so both lists must keep the same order.
    MyDialogForIosAndAndroid::getInstance().showAlert(title, message, {"No", "Yes"}, {no, yes});
}

void ManifestUtil_IOS::startPromotionStrip() {
    if (!LibConsts::promotion) {
        LibConsts::promotion = std::make_shared<PromotionUtil_IOS>();
        LibConsts::promotion->initialize();
    }
    // Asked for at once, whether the splash is still up or not: the strip shows as soon as the list
    // has come (it is drawn once the splash is gone) and each tile as its logo arrives.
    LibConsts::promotion->show_topCenter();
}

}  // namespace pm
