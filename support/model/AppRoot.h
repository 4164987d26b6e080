#pragma once

#include "support/utils/Described.h"

namespace pm {

// What the support library may ask of the app's root, which lives in the layer above it.
class AppRoot {
public:
    virtual ~AppRoot() = default;
    // True while the splash covers the canvas.
    virtual bool splashShown() const = 0;
    // The root as the field enumeration sees it (its displayed objects as children); nothing by default.
    virtual Described described() { return {}; }
};

}  // namespace pm
