/*
 * Records game events through the shared MyFlurry instance, setting analytics up on first use. The
 * session and event functions call ensureInit before touching the instance, so callers need not
 * call init themselves. A session runs from startSession, which also logs the screen size, to
 * endSession, which logs a last event and then disposes the instance.
 */
#include "support/analytics/GameFlurry.h"

#include <nlohmann/json.hpp>

#include "support/analytics/MyFlurry.h"
#include "support/model/LibConsts.h"
#include "platform/Services.h"
#include "support/utils/Log.h"
#include "support/utils/ProcessState.h"

namespace pm {

namespace {

// Never used by name: constructing it with the reset function during static initialization is its
// whole purpose.
const ResetAtRestart kReset{&GameFlurry::reset};

// Holds the only check of the flag; init itself does not test it and repeats the setup when called
// directly.
void ensureInit() {
    if (!GameFlurry::inited()) GameFlurry::init();
}
}  // namespace

void GameFlurry::init() {
    // Set before the setup, so an event logged while it runs would not start init a second time.
    inited_ = true;
    MyFlurry& flurry = MyFlurry::getInstance();
    // Comes before the setters, because a FlurryExtensionBridge drops calls made before it has its
    // extension.
    flurry.initialize();
    flurry->setAppVersion(LibConsts::app_version);
    flurry->setEventLoggingEnabled(true);
    flurry->setSessionContinueSeconds(100);
}

void GameFlurry::startSession() {
    ensureInit();
    MyFlurry& flurry = MyFlurry::getInstance();
    // The key itself is a secret: only which platform's key is used may be logged.
    flurry->startSession(LibConsts::isIOS ? LibConsts::FLURRY_API_KEY_IOS : LibConsts::FLURRY_API_KEY_ANDROID);
    Log::traced("GameFlurry", "startSession", LibConsts::isIOS ? "ios" : "android");
    // Without a device service the size is logged as 0 by 0, and the event is still sent.
    int width = services().device ? services().device->screenWidth() : 0;
    int height = services().device ? services().device->screenHeight() : 0;
    flurry->logEvent("Game started", Iflurry::Parameters{{"width", width}, {"height", height}});
}

void GameFlurry::endSession() {
    ensureInit();
    MyFlurry& flurry = MyFlurry::getInstance();
    // Logged before the session ends so that it belongs to it; dispose comes last because both
    // calls need the instance.
    flurry->logEvent("Flurry stoped");
    flurry->endSession();
    flurry.dispose();
}

void GameFlurry::event(const std::string& name) {
    ensureInit();
    MyFlurry::getInstance()->logEvent(name);
}

// These functions send their own name as the event name. The string is what gets reported, so
// renaming a function need not change it, while editing the string starts a different event.
void GameFlurry::logWhenClickFacebook() { event("logWhenClickFacebook"); }
void GameFlurry::logWhenClickTwitter() { event("logWhenClickTwitter"); }
void GameFlurry::logWhenClickWeibo() { event("logWhenClickWeibo"); }
void GameFlurry::logWhenClickWeixin() { event("logWhenClickWeixin"); }
void GameFlurry::logWhenClickRate() { event("logWhenClickRate"); }
void GameFlurry::logWhenClickRateLater() { event("logWhenClickRateLater"); }
void GameFlurry::logWhenClickRateCancel() { event("logWhenClickRateCancel"); }

// Bypasses event, which takes a name only, to attach the app as a parameter; one event name thus
// covers all apps.
void GameFlurry::logWhenClickInstall(const std::string& app) {
    ensureInit();
    MyFlurry::getInstance()->logEvent("logWhenClickInstall", Iflurry::Parameters{{"app", app}});
}

void GameFlurry::logWhenClickMoreGames(const std::string& url) {
    ensureInit();
    MyFlurry::getInstance()->logEvent("logWhenClickMoreGames", Iflurry::Parameters{{"url", url}});
}

}  // namespace pm
