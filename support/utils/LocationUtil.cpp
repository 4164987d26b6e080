/*
 * Answers language questions from two sources: texts follow the player's override when one is set,
 * while the market checks read the device alone. The override lives in a function-local static and
 * is emptied on a process reset.
 */
#include "support/utils/LocationUtil.h"

#include "platform/Services.h"
#include "support/utils/ProcessState.h"

namespace pm {

namespace {

std::string& chosen() {
    static std::string code;
    return code;
}

const ResetAtRestart kReset{&LocationUtil::reset};

}  // namespace

std::string LocationUtil::deviceLanguage() {
    IDevice* device = services().device;
    // Without a device this is empty, so all three market checks are false.
    return device ? device->language() : std::string();
}

std::string LocationUtil::language() { return chosen().empty() ? deviceLanguage() : chosen(); }

void LocationUtil::setLanguageOverride(const std::string& code) { chosen() = code; }
void LocationUtil::reset() { chosen().clear(); }

bool LocationUtil::isLocatedInChina() { return deviceLanguage() == "zh-CN"; }
bool LocationUtil::isLocatedInTaiwan() { return deviceLanguage() == "zh-TW"; }
bool LocationUtil::isLocatedInRussian() { return deviceLanguage() == "ru"; }

}  // namespace pm
