#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace pm {

// Every JSON text from outside (stores, downloads, settings) is parsed with this one nesting limit,
// so a hostile text can neither exhaust the stack nor cost more than a flat text of its size.
inline constexpr int kMaxOutsideJsonDepth = 64;

enum class OutsideJsonOutcome { Parsed, TooDeep, NotJson };

struct OutsideJsonResult {
    OutsideJsonOutcome outcome = OutsideJsonOutcome::NotJson;
    nlohmann::json value;  // the parsed value when outcome is Parsed, null otherwise
    std::string why;       // why the text was refused, "" when it parsed
};

// Parses `text` as one JSON value nested at most kMaxOutsideJsonDepth deep; never throws.
OutsideJsonResult parseOutsideJson(std::string_view text);

}  // namespace pm
