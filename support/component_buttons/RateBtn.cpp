/*
 * Reads the manifest once, at construction, so a later change to the record shows only in a new
 * button.
 */
#include "support/component_buttons/RateBtn.h"

#include "support/ads/model/AdManifest.h"
#include "support/model/LibConsts.h"
#include "support/utils/ShareUtil.h"

namespace pm {

RateBtn::RateBtn() : visible_(LibConsts::manifest && LibConsts::manifest->is_enable_illegal_rate) {}

bool RateBtn::tap() {
    if (!visible_) return false;
    ShareUtil::getInstance().rate();
    return true;
}

}  // namespace pm
