#include <cstddef>
#include <cstdint>

#include "outside_input.h"

// One line of a game script.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!pm::fuzz::splitScriptInput({reinterpret_cast<const char*>(data), size})) __builtin_trap();
    return 0;
}
