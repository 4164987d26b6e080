/*
 * Searches the device service's manufacturer text, case-sensitively, for the platform's name at
 * any position.
 */
#include "support/utils/Mobile.h"

#include "platform/Services.h"

namespace pm {

bool Mobile::isIOS() { return services().device->manufacturer().find("iOS") != std::string::npos; }
bool Mobile::isAndroid() { return services().device->manufacturer().find("Android") != std::string::npos; }

}  // namespace pm
