/*
 * Hands the action to the platform's clock, which must already exist.
 */
#include "support/utils/Delay.h"

#include "platform/Services.h"

namespace pm {

void Delay::doIt(int64_t ms, std::function<void()> action) { services().clock->after(ms, std::move(action)); }

}  // namespace pm
