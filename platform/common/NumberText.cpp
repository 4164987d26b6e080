#include "platform/common/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace pm {

bool parseFiniteNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::logic_error&) {
        return false;  // no number at all, or one out of range
    }
    if (used != text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

std::string shortestFloatText(float v) {
    char text[48];
    if (!std::isfinite(v)) {
        std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
        return text;
    }
    // The fewest significant digits that read back; nine always do for a float.
    for (int decimals = 0; decimals <= 8; ++decimals) {
        std::snprintf(text, sizeof text, "%.*e", decimals, static_cast<double>(v));
        if (std::strtof(text, nullptr) == v) break;
    }
    std::string scientific = text;
    size_t e = scientific.find('e');
    int exponent = std::atoi(scientific.c_str() + e + 1);
    std::string sign = scientific[0] == '-' ? "-" : "";
    std::string digits;
    for (size_t i = sign.size(); i < e; ++i) {
        if (scientific[i] != '.') digits += scientific[i];
    }
    // The same digits without an exponent.
    std::string fixed;
    int count = static_cast<int>(digits.size());
    if (exponent < 0) {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (exponent >= count - 1) {
        // A whole number is written with all its digits, as exact as the float holds it.
        std::snprintf(text, sizeof text, "%.0f", std::fabs(static_cast<double>(v)));
        fixed = text;
    } else {
        fixed = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." + digits.substr(static_cast<size_t>(exponent) + 1);
    }
    fixed = sign + fixed;
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

}  // namespace pm
