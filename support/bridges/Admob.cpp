#include "support/bridges/Admob.h"

#include "support/utils/ProcessState.h"

namespace pm {

namespace {
const ResetAtRestart kReset{&Admob::resetInstance};
}  // namespace

// Out of line so that every program that builds the bridge links this unit, and with it the reset.
Admob::Admob() = default;

}  // namespace pm
