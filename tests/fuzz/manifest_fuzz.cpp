#include <cstddef>
#include <cstdint>

#include "manifest_input.h"

// Arbitrary bytes as the configuration text of the download or the stored copy.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!pm::fuzz::applyManifestInput({reinterpret_cast<const char*>(data), size})) __builtin_trap();
    return 0;
}
