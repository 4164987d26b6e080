#pragma once

#include <string>

namespace pm {

// The device's user-interface language, read at the moment of use. Every check compares the
// whole code, so "zh-HK" or "zh" is neither China nor Taiwan.
class LocationUtil {
public:
    // The platform's language code ("en", "zh-CN", "zh-TW", "ru", "it", ...); empty without a device.
    static std::string language();
    // True when the language is exactly "zh-CN": the China texts, links and configuration.
    static bool isLocatedInChina();
    // True when the language is exactly "zh-TW".
    static bool isLocatedInTaiwan();
    // True when the language is exactly "ru".
    static bool isLocatedInRussian();
};

}  // namespace pm
