#include <cstddef>
#include <cstdint>

#include "outside_input.h"

// The text of a stored file, read back through the local stores.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!pm::fuzz::loadStoreInput({reinterpret_cast<const char*>(data), size})) __builtin_trap();
    return 0;
}
