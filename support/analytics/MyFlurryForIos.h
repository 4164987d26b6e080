#pragma once

#include "support/analytics/FlurryExtensionBridge.h"

namespace pm {

// The analytics wrapper of iOS; kept apart from Android's so that each platform can get its own.
class MyFlurryForIos : public FlurryExtensionBridge {};

}  // namespace pm
