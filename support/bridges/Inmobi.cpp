#include "support/bridges/Inmobi.h"

#include "support/utils/ProcessState.h"

namespace pm {

namespace {
const ResetAtRestart kReset{&Inmobi::resetInstance};
}  // namespace

// Out of line so that every program that builds the bridge links this unit, and with it the reset.
Inmobi::Inmobi() = default;

}  // namespace pm
