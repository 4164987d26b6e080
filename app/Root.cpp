/*
 * Takes the app from launch to the end of the splash and handles leaving and re-entering the
 * foreground. startUp() sets the platform flags, loads the configuration, raises the splash and
 * calls initialize(), which hooks up the lifecycle callbacks and schedules removeSplash(). From
 * then on the callbacks drive the code: onDeactivate() stamps m_lastDeactiveTime, and onActivate()
 * measures the absence from it to decide on an interstitial.
 */
#include "app/Root.h"

#include "support/ads/ManifestUtil_IOS.h"
#include "support/ads/mediator/AdIosUtil.h"
#include "support/ads/model/AdManifest.h"
#include "support/analytics/GameFlurry.h"
#include "support/controller/manager/KeyboardManager.h"
#include "support/debug/MovieMonitor.h"
#include "support/model/LibConsts.h"
#include "support/model/LibConstsDescription.h"
#include "platform/Services.h"
#include "support/utils/Delay.h"
#include "support/utils/DeviceUtil.h"
#include "support/utils/Log.h"
#include "support/utils/Mobile.h"
#include "support/utils/RateUtil.h"
#include "support/utils/ShareUtil.h"

namespace pm {

namespace {
constexpr const char* kSplashPicture = "pictures/shell/splash.svg";
}

Root::Root() { describeLibraryClasses(); }
Root::~Root() = default;

void Root::startUp() {
    // The platform stretches the 800x485 design canvas to the whole screen, aligned top-left.
    LibConsts::isIOS = Mobile::isIOS();

    std::string os = services().device->osDescription();
    Log::traced("os", os);
    std::string version = DeviceUtil::iosVersion(os);
    // With no version found, os_version and isIOS7 keep their earlier values; version[0] below
    // needs at least one character.
    if (!version.empty()) {
        LibConsts::os_version = version;
        char first = version[0];
        LibConsts::isIOS7 = first >= '0' && first <= '9' && first - '0' >= 7;
        Log::traced("os_version", LibConsts::os_version, "isIOS7", LibConsts::isIOS7);
    }

    manifest = std::make_unique<ManifestUtil_IOS>();
    manifest->initialize("");

    splash = true;
    initialize();
    GameFlurry::startSession();
}

void Root::initialize() {
    ShareUtil::getInstance().init();
    KeyboardManager::getInstance().initialize();
    RateUtil::init();
    // These callbacks and the delay below capture this, so the Root has to outlive them. The calls
    // are virtual, so a subclass's overrides run.
    services().lifecycle->onActivate([this] { onActivate(); });
    services().lifecycle->onDeactivate([this] { onDeactivate(); });
    services().audio->setAmbient(true);
    Delay::doIt(LibConsts::SPLASH_TIME, [this] { removeSplash(); });
}

void Root::onDeactivate() {
    Log::traced("onDeactivate");
    LibConsts::isActvated = false;
    m_lastDeactiveTime = services().clock->nowMs();
    services().audio->setVolume(0);
}

void Root::onActivate() {
    Log::traced("onActivate");
    RateUtil::onAppActivate();
    LibConsts::isActvated = true;
    // Before a deactivation is stamped the field is kNothingPending, which makes the difference
    // negative while the clock reads below 2147483647.
    if (services().clock->nowMs() - m_lastDeactiveTime >= LibConsts::INTERVAL_FULLSCREEN_BETWEEN_ACTIVATTE_DEACTIVATE) {
        // Clears the stamp so that a second activation in a row does not count the same absence
        // again.
        m_lastDeactiveTime = kNothingPending;
        AdIosUtil::getInstance().showInterstitialAd();
    }
    services().system->setKeepAwake(true);
    services().audio->setVolume(1);
}

void Root::removeSplash() {
    if (splash) splash = false;
    if (LibConsts::isIOS && LibConsts::isDebug) {
        // toggleShared() flips the visibility of an existing monitor, so it is called only when
        // there is none yet.
        if (!MovieMonitor::shared()) MovieMonitor::toggleShared();
        m = MovieMonitor::shared();
    }
    if (LibConsts::manifest && LibConsts::manifest->is_show_promotion_on_start) manifest->tryPromotion();
}

void Root::appendSplash(DisplayList& list) const {
    if (!splash) return;
    list.items.push_back(DrawItem::picture(kSplashPicture, {0, 0, kCanvasWidth, kCanvasHeight}));
    list.items.push_back(DrawItem::text(LibConsts::APP_NAME_EN, {0, 168, kCanvasWidth, 80},
                                        {.size = 64, .color = 0xF6E7C1FF, .align = TextAlign::Center, .bold = true}));
}

}  // namespace pm
