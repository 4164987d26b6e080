/*
 * Implements the ad configuration flag, whose setter announces each assignment on the event bus,
 * and the return of all settings to their start values.
 */
#include "support/model/LibConsts.h"

#include "support/events/OrvEvent.h"
#include "support/utils/Dispatcher.h"
#include "support/utils/ProcessState.h"

namespace pm {

namespace {
const ResetAtRestart kReset{&LibConsts::reset};
}  // namespace

bool LibConsts::isLoadMinifestOk() { return isLoadMinifestOk_; }

void LibConsts::setIsLoadMinifestOk(bool value) {
    // Stored before the dispatch, so a listener that reads the flag sees the same value as the
    // event's payload.
    isLoadMinifestOk_ = value;
    Dispatcher::eventDispatcher().dispatchEvent(OrvEvent(OrvEvent::LOAD_MANIFEST_AD_OK, value));
}

// These values repeat the initialisers in the class, so a new or changed default has to be entered
// in both places.
void LibConsts::reset() {
    stage = nullptr;
    root = nullptr;
    statistics.reset();
    manifest.reset();
    promotion.reset();
    APP_NAME_EN = APP_NAME_CN = APP_NAME_TW = APP_NAME_RU = APP_NAME_IT = "";
    WIDTH_FLA = 640;
    HEIGHT_FLA = 480;
    SCALE_Y = 1;
    SCALE_Y_DEFAULT = 1 - 80.0 / 480;
    isDebug = false;
    isIOS = false;
    isIOS7 = false;
    os_version.clear();
    targetAppStore = TARGET_APP_STORE_GOOGLE;
    FLURRY_API_KEY_ANDROID.clear();
    FLURRY_API_KEY_IOS.clear();
    SHARED_OBJECT_NAME.clear();
    app_version = "1.0.0";
    frameRate = 30;
    SPLASH_TIME = 3500;
    isActvated = true;
    // Written directly and not through the setter, so a reset dispatches no event.
    isLoadMinifestOk_ = false;
}

}  // namespace pm
