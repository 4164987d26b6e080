/*
 * Copies the app settings and the engine's constants into the support library's global fields and
 * gives it the root object to call back. connect does the whole fill, with takeSettings as one
 * step of it. SceneDirector's constructor calls it before loading the player's settings and
 * starting up, and a second call overwrites the first one's values.
 */
#include "game/engine/LibraryWiring.h"

#include "game/engine/SceneObjectDescription.h"
#include "platform/Clock.h"
#include "platform/Services.h"
#include "support/analytics/MyStatistics.h"
#include "support/model/AppRoot.h"
#include "support/model/GameURLs.h"
#include "support/model/LibConsts.h"
#include "support/model/Settings.h"
#include "support/utils/Mobile.h"

namespace pm::LibraryWiring {

namespace {

// The scene engine ticks with the app clock.
constexpr int kTicksPerSecond = static_cast<int>(Clock::kUnitsPerMs * 1000 / Clock::kTickUnits);
// A change to the clock's tick length stops the build here instead of quietly altering the frame
// rate the library gets.
static_assert(kTicksPerSecond == 24);
constexpr int64_t kSplashMs = 5000;

}  // namespace

void takeSettings() {
    LibConsts::SHARED_OBJECT_NAME = Settings::get("library_store");
    GameURLs::PLAY_APP_ID = Settings::get("play_app_id");
    LibConsts::APP_NAME_EN = Settings::get("app_name_en");
    LibConsts::APP_NAME_CN = Settings::get("app_name_cn");
    LibConsts::APP_NAME_TW = Settings::get("app_name_tw");
    LibConsts::APP_NAME_RU = Settings::get("app_name_ru");
    LibConsts::APP_NAME_IT = Settings::get("app_name_it");
    LibConsts::isDebug = Settings::getBool("is_debug", false);
    LibConsts::FLURRY_API_KEY_ANDROID = Settings::get("flurry_api_key_android");
}

void connect(AppRoot& root) {
    describeGameClasses();
    // The settings come first: the statistics record opens the store they name as it initializes.
    takeSettings();
    LibConsts::frameRate = kTicksPerSecond;
    LibConsts::targetAppStore = LibConsts::TARGET_APP_STORE_GOOGLE;
    LibConsts::stage = services().display;
    // SceneDirector passes itself while still being constructed; the address is stored, so root
    // must outlive the library's use of it.
    LibConsts::root = &root;
    LibConsts::isIOS = Mobile::isIOS();
    LibConsts::statistics = std::make_shared<MyStatistics>();
    LibConsts::statistics->initialize();
    LibConsts::WIDTH_FLA = kCanvasWidth;
    LibConsts::HEIGHT_FLA = kCanvasHeight;
    // A banner never shrinks this game's canvas.
    LibConsts::SCALE_Y_DEFAULT = 1;
    LibConsts::app_version = "1.0.0";
    LibConsts::SPLASH_TIME = kSplashMs;
}

}  // namespace pm::LibraryWiring
