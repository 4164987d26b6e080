#include "support/utils/ReflectUtil.h"

#include <cmath>
#include <limits>

namespace pm {

namespace {

constexpr double kIntMin = std::numeric_limits<int32_t>::min();
constexpr double kIntMax = std::numeric_limits<int32_t>::max();

int32_t cutToInt(double number) {
    if (std::isnan(number)) return 0;
    double cut = std::trunc(number);
    if (cut <= kIntMin) return std::numeric_limits<int32_t>::min();
    if (cut >= kIntMax) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(cut);
}

int32_t numberToInt(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        auto n = value.get<uint64_t>();
        return n > static_cast<uint64_t>(kIntMax) ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(n);
    }
    if (value.is_number_integer()) {
        auto n = value.get<int64_t>();
        if (n < static_cast<int64_t>(kIntMin)) return std::numeric_limits<int32_t>::min();
        if (n > static_cast<int64_t>(kIntMax)) return std::numeric_limits<int32_t>::max();
        return static_cast<int32_t>(n);
    }
    return cutToInt(value.get<double>());
}

}  // namespace

bool ReflectUtil::toFlag(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded:
            return false;
        case nlohmann::json::value_t::boolean:
            return value.get<bool>();
        case nlohmann::json::value_t::number_integer:
            return value.get<int64_t>() != 0;
        case nlohmann::json::value_t::number_unsigned:
            return value.get<uint64_t>() != 0;
        case nlohmann::json::value_t::number_float: {
            double n = value.get<double>();
            return n != 0 && !std::isnan(n);
        }
        case nlohmann::json::value_t::string:
            return !value.get_ref<const std::string&>().empty();
        default:
            return true;
    }
}

int32_t ReflectUtil::toInt(const nlohmann::json& value) {
    if (value.is_number()) return numberToInt(value);
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_string()) {
        // The JSON grammar decides what counts as a number: no hex, no "inf" or "nan", and a
        // number too large for a double is no number at all.
        nlohmann::json number = nlohmann::json::parse(value.get_ref<const std::string&>(), nullptr, false);
        return number.is_number() ? numberToInt(number) : 0;
    }
    return 0;
}

std::string ReflectUtil::toText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    // Strings inside an object or array come from a parsed text and are valid UTF-8; replacing
    // keeps a value built by hand from raising.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace pm
