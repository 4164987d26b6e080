#include "support/utils/Util.h"

#include <nlohmann/json.hpp>

namespace pm {

bool Util::equal(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
    // CBOR writes strings as their bytes, so no text can make the comparison fail or throw.
    return nlohmann::ordered_json::to_cbor(a) == nlohmann::ordered_json::to_cbor(b);
}

std::string Util::encodeQueryValue(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace pm
