#include "support/bridges/Chartboost.h"

#include "support/utils/ProcessState.h"

namespace pm {

namespace {
const ResetAtRestart kReset{&Chartboost::resetInstance};
}  // namespace

// Out of line so that every program that builds the bridge links this unit, and with it the reset.
Chartboost::Chartboost() = default;

}  // namespace pm
