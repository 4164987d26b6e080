/*
 * Passes a tap on to the share flow once shown() has run.
 */
#include "support/component_shareBtn/ShareBtn.h"

#include "support/utils/ShareUtil.h"

namespace pm {

bool ShareBtn::tap() {
    if (!armed_) return false;
    ShareUtil::getInstance().share_1();
    return true;
}

}  // namespace pm
