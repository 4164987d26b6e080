#include "support/utils/LocationUtil.h"

#include "platform/Services.h"

namespace pm {

std::string LocationUtil::language() {
    IDevice* device = services().device;
    return device ? device->language() : std::string();
}

bool LocationUtil::isLocatedInChina() { return language() == "zh-CN"; }
bool LocationUtil::isLocatedInTaiwan() { return language() == "zh-TW"; }
bool LocationUtil::isLocatedInRussian() { return language() == "ru"; }

}  // namespace pm
