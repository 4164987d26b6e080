#include <cstddef>
#include <cstdint>

#include "outside_input.h"

// A room's solution chain file as the assets folder gives it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!pm::fuzz::parseChainInput({reinterpret_cast<const char*>(data), size})) __builtin_trap();
    return 0;
}
