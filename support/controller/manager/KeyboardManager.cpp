/*
 * Subscribes to the platform's key events and acts on the back and menu keys, leaving other keys
 * untouched.
 */
#include "support/controller/manager/KeyboardManager.h"

#include "support/debug/MovieMonitor.h"
#include "support/model/LibConsts.h"
#include "platform/Services.h"
#include "support/utils/Log.h"
#include "support/utils/NativeUtil.h"

namespace pm {

void KeyboardManager::initialize() {
    // A second subscription would flip the monitor twice for one menu press, leaving it as it was.
    if (initialized_) return;
    initialized_ = true;
    services().lifecycle->onKeyDown([this](KeyEvent& event) { onKeyDown(event); });
}

void KeyboardManager::onKeyDown(KeyEvent& event) {
    switch (event.key) {
        case DeviceKey::Back:
            Log::traced("onKeyDown");
            // Marks the event as handled, since exitGame() takes over the back key.
            event.defaultPrevented = true;
            NativeUtil::exitGame();
            break;
        case DeviceKey::Menu:
            if (LibConsts::isDebug) MovieMonitor::toggleShared();
            break;
        default:
            break;
    }
}

}  // namespace pm
