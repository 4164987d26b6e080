#include "support/bridges/Inmobi.h"

#include "support/utils/ProcessState.h"

namespace pm {

namespace {

const ResetAtRestart kReset{&Inmobi::resetInstance};

std::shared_ptr<Inmobi>& instance() {
    static std::shared_ptr<Inmobi> slot;
    return slot;
}
}  // namespace

std::shared_ptr<Inmobi> Inmobi::getInstance() {
    auto& slot = instance();
    if (!slot) slot = std::shared_ptr<Inmobi>(new Inmobi());
    return slot;
}

void Inmobi::resetInstance() { instance().reset(); }

void Inmobi::dispose() {
    InmobiBase::dispose();
    if (instance().get() == this) instance().reset();
}

}  // namespace pm
