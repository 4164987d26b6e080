#pragma once

#include <memory>

namespace pm {

// The on-screen performance monitor of development builds.
class MovieMonitor {
public:
    // The menu key: creates the monitor hidden on the first press, then flips its visibility.
    static void toggleShared();
    static MovieMonitor* shared();
    static void resetShared();

    bool visible = false;
};

}  // namespace pm
