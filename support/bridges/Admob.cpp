#include "support/bridges/Admob.h"

#include "support/utils/ProcessState.h"

namespace pm {

namespace {

const ResetAtRestart kReset{&Admob::resetInstance};

std::shared_ptr<Admob>& instance() {
    static std::shared_ptr<Admob> slot;
    return slot;
}
}  // namespace

std::shared_ptr<Admob> Admob::getInstance() {
    auto& slot = instance();
    if (!slot) slot = std::shared_ptr<Admob>(new Admob());
    return slot;
}

void Admob::resetInstance() { instance().reset(); }

void Admob::dispose() {
    AdmobBase::dispose();
    if (instance().get() == this) instance().reset();
}

}  // namespace pm
