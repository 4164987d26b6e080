#pragma once

#include <memory>

#include "platform/Lifecycle.h"
#include "support/utils/Singleton.h"

namespace pm {

class MovieMonitor;

// The device keys: back shows the quit dialog, menu flips the performance monitor in debug builds.
class KeyboardManager : public Singleton<KeyboardManager> {
public:
    // Registers the key handlers on the canvas.
    void initialize();
    void onKeyDown(KeyEvent& event);

private:
    bool initialized_ = false;
};

}  // namespace pm
