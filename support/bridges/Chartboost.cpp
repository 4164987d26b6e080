#include "support/bridges/Chartboost.h"

#include "support/utils/ProcessState.h"

namespace pm {

namespace {

const ResetAtRestart kReset{&Chartboost::resetInstance};

std::shared_ptr<Chartboost>& instance() {
    static std::shared_ptr<Chartboost> slot;
    return slot;
}
}  // namespace

std::shared_ptr<Chartboost> Chartboost::getInstance() {
    auto& slot = instance();
    if (!slot) slot = std::shared_ptr<Chartboost>(new Chartboost());
    return slot;
}

void Chartboost::resetInstance() { instance().reset(); }

void Chartboost::dispose() {
    ChartboostBase::dispose();
    if (instance().get() == this) instance().reset();
}

}  // namespace pm
