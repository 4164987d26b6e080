/*
 * Owns the shared monitor through a function-local static slot; shared() gives null before the
 * first toggle and after resetShared(), which invalidates earlier pointers.
 */
#include "debug/MovieMonitor.h"

namespace pm {

namespace {
std::unique_ptr<MovieMonitor>& slot() {
    static std::unique_ptr<MovieMonitor> monitor;
    return monitor;
}
}  // namespace

void MovieMonitor::toggleShared() {
    if (!slot()) slot() = std::make_unique<MovieMonitor>();
    slot()->visible = !slot()->visible;
}

MovieMonitor* MovieMonitor::shared() { return slot().get(); }
void MovieMonitor::resetShared() { slot().reset(); }

}  // namespace pm
