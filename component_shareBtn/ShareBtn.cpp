/*
 * Forwards a tap to ShareUtil while armed, otherwise reports false.
 */
#include "component_shareBtn/ShareBtn.h"

#include "utils/ShareUtil.h"

namespace pm {

bool ShareBtn::tap() {
    if (!armed_) return false;
    ShareUtil::getInstance().share_1();
    return true;
}

}  // namespace pm
