/*
 * Fills the default memory report from glibc's allocator counters and Linux's /proc/self/status.
 */
#include "platform/System.h"

#include <malloc.h>

#include <fstream>
#include <sstream>
#include <string>

namespace pm {

ISystem::Memory ISystem::memory() const {
    Memory m;
    struct mallinfo2 info = mallinfo2();
    // Blocks the allocator mapped directly are counted in hblkhd, not in uordblks.
    m.inUse = info.uordblks + info.hblkhd;
    m.freeHeld = info.fordblks;
    // RssAnon is the resident memory no other process shares.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("RssAnon:", 0) == 0) {
            std::istringstream in(line.substr(8));
            uint64_t kb = 0;
            in >> kb;
            // The kernel prints kilobytes; without the line privateBytes stays 0.
            m.privateBytes = kb * 1024;
        }
    }
    return m;
}

}  // namespace pm
