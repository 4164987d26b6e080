#pragma once

#include <string>

namespace pm {

// The device's user-interface language, read at the moment of use. Every check compares the
// whole code, so "zh-HK" or "zh" is neither China nor Taiwan.
class LocationUtil {
public:
    // The language of the texts: the player's chosen one, else the platform's code ("en", "zh-CN",
    // "zh-TW", "ru", "it", ...); empty without a device and without a choice.
    static std::string language();
    // True when the device's language is exactly "zh-CN": the China texts, links and configuration.
    // A chosen text language moves no player to another market, so these read the device.
    static bool isLocatedInChina();
    // True when the device's language is exactly "zh-TW".
    static bool isLocatedInTaiwan();
    // True when the device's language is exactly "ru".
    static bool isLocatedInRussian();
    // The platform's own language code, whatever the player chose.
    static std::string deviceLanguage();
    // The player's choice of text language; empty gives the device's back.
    static void setLanguageOverride(const std::string& code);
    static void reset();
};

}  // namespace pm
