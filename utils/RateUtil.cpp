#include "utils/RateUtil.h"

#include "utils/Log.h"

namespace pm {

// No rate dialog service is connected in this build, so there is nothing to prepare or tell.
void RateUtil::init() { Log::traced("RateUtil", "init: no rate dialog service"); }
void RateUtil::onAppActivate() {}

}  // namespace pm
