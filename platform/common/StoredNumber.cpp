#include "platform/common/StoredNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace pm {

namespace {

int clampToInt(double value) {
    // NaN cannot come from JSON, but a cast of it would be undefined all the same.
    if (std::isnan(value)) return 0;
    value = std::trunc(value);
    if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

int storedCount(const nlohmann::json& stored, int fallback) {
    // Unsigned and signed 64-bit values both go through double to be held to the int range.
    if (stored.is_number()) return clampToInt(stored.get<double>());
    if (stored.is_boolean()) return stored.get<bool>() ? 1 : 0;
    if (stored.is_string()) {
        const std::string& text = stored.get_ref<const std::string&>();
        long long value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty()) {
            return clampToInt(static_cast<double>(value));
        }
    }
    return fallback;
}

bool isStoredInt(const nlohmann::json& stored) {
    if (stored.is_number_unsigned()) return stored.get<unsigned long long>() <= std::numeric_limits<int>::max();
    if (stored.is_number_integer()) {
        long long value = stored.get<long long>();
        return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    }
    return false;
}

}  // namespace pm
