#pragma once

#include "support/analytics/FlurryExtensionBridge.h"

namespace pm {

// The analytics wrapper of Android and of every platform that is not iOS.
class MyFlurryForAndroid : public FlurryExtensionBridge {};

}  // namespace pm
