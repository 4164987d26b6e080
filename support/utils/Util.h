#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace pm {

// Small value operations shared by the library.
class Util {
public:
    // True when both values serialise to the same bytes (member order counts). Meant for flat
    // records: the serialisation recurses.
    static bool equal(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b);
    // Percent-encodes every byte but the unreserved characters A-Z a-z 0-9 - . _ ~, so the text
    // stays one query value whatever it holds.
    static std::string encodeQueryValue(const std::string& text);
};

}  // namespace pm
