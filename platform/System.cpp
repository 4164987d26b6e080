#include "platform/System.h"

#include <malloc.h>

#include <fstream>
#include <sstream>
#include <string>

namespace pm {

ISystem::Memory ISystem::memory() const {
    Memory m;
#ifdef __GLIBC__
    struct mallinfo2 info = mallinfo2();
#else
    // mallinfo2 is glibc's own; elsewhere the older call gives the same fields.
    struct mallinfo info = mallinfo();
#endif
    m.inUse = info.uordblks + info.hblkhd;
    m.freeHeld = info.fordblks;
#ifdef __EMSCRIPTEN__
    // The program's whole memory is its wasm memory, in 64 KiB pages.
    m.privateBytes = static_cast<uint64_t>(__builtin_wasm_memory_size(0)) * 65536;
#else
    // RssAnon is the resident memory no other process shares.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("RssAnon:", 0) == 0) {
            std::istringstream in(line.substr(8));
            uint64_t kb = 0;
            in >> kb;
            m.privateBytes = kb * 1024;
        }
    }
#endif
    return m;
}

}  // namespace pm
