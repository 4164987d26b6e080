/*
 * Holds the process-wide Services record that installServices overwrites and services() returns by
 * reference.
 */
#include "platform/Services.h"

namespace pm {

namespace {
Services g_services;
}

Services& services() { return g_services; }
void installServices(const Services& s) { g_services = s; }

}  // namespace pm
