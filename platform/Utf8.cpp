/*
 * Finds character ends from the lead byte alone, so that cutting into characters and taking a
 * prefix agree; the bytes after it are not checked.
 */
#include "platform/Utf8.h"

#include <algorithm>

namespace pm {

size_t utf8Length(std::string_view text, size_t at) {
    if (at >= text.size()) return 0;
    unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    // A character cut short by the end gets the bytes left: a final 0xE4 calls for 3 but yields 1.
    return std::min(n, text.size() - at);
}

std::vector<std::string_view> utf8Characters(std::string_view text) {
    std::vector<std::string_view> out;
    for (size_t i = 0, n; (n = utf8Length(text, i)) > 0; i += n) out.push_back(text.substr(i, n));
    return out;
}

std::string_view utf8Prefix(std::string_view text, size_t count) {
    size_t end = 0;
    for (size_t n; count > 0 && (n = utf8Length(text, end)) > 0; --count) end += n;
    return text.substr(0, end);
}

}  // namespace pm
