#include "platform/common/NumberText.h"

#include <cmath>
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

}  // namespace pm
