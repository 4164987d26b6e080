#pragma once

#include <memory>

#include "support/analytics/FlurryExtensionBridge.h"
#include "support/utils/Singleton.h"

namespace pm {

// The analytics facade: holds the wrapper of this platform, and every analytics operation is
// reached through it (`MyFlurry::getInstance()->logEvent(...)`). Before initialize() there is no
// wrapper, and the operations go to one that has no extension and does nothing.
class MyFlurry : public Singleton<MyFlurry> {
public:
    // Creates the iOS wrapper when LibConsts::isIOS, else the Android one, once, and initializes it.
    void initialize();
    // Disposes the wrapper when there is one.
    void dispose();
    // The wrapper held, or null before initialize().
    FlurryExtensionBridge* implementation() { return impl_.get(); }
    // The operations of the wrapper held.
    Iflurry* operator->();

private:
    std::unique_ptr<FlurryExtensionBridge> impl_;
};

}  // namespace pm
