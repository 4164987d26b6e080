#include <cstddef>
#include <cstdint>

#include "outside_input.h"

// The promotion list as the server's reply.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!pm::fuzz::applyPromotionInput({reinterpret_cast<const char*>(data), size})) __builtin_trap();
    return 0;
}
