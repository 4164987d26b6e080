/*
 * Settles once, at construction, what the simulated device reports: a command-line option wins,
 * then the chosen profile or the host's own value. The locale helper stands apart and reduces a
 * system locale to a game language code.
 */
#include "platform/common/ConfiguredDevice.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace pm {

namespace {

struct Profile {
    const char* name;
    const char* manufacturer;
    const char* os;
};

// What each simulated device reports, as its own platform would.
constexpr Profile kProfiles[] = {
    {"desktop", "Desktop Linux", "Linux desktop"},
    {"android", "Android Linux", "Android 4.4.2 (API 19)"},
    {"iphone", "iOS", "iPhone OS 7.0.4 iPhone6,1"},
    {"ipad", "iOS", "iPhone OS 7.0.4 iPad3,4"},
};

}  // namespace

std::string languageFromLocale(const std::string& locale) {
    // Encoding and modifier go first, then both separators become one: "pt-BR.UTF-8" turns into
    // "pt_BR", giving lang "pt" and region "BR".
    std::string code = locale.substr(0, locale.find_first_of(".@"));
    std::replace(code.begin(), code.end(), '-', '_');
    std::string lang = code.substr(0, code.find('_'));
    std::string region = code.find('_') == std::string::npos ? "" : code.substr(code.find('_') + 1);
    std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return std::tolower(c); });
    std::transform(region.begin(), region.end(), region.begin(), [](unsigned char c) { return std::toupper(c); });
    if (lang == "zh") {
        // Script names count as regions here, so "zh-Hant" also gives "zh-TW".
        if (region == "TW" || region == "HK" || region == "MO" || region == "HANT") return "zh-TW";
        return "zh-CN";
    }
    // "C.UTF-8" and "POSIX" name no language, so they fall back to English, as an empty locale
    // does.
    if (lang.empty() || lang == "c" || lang == "posix") return "en";
    return lang;
}

ConfiguredDevice::ConfiguredDevice(const Options& options, std::string systemLanguage, int defaultWidth,
                                   int defaultHeight)
    : language_(options.lang.empty() ? std::move(systemLanguage) : options.lang),
      width_(options.screenWidth > 0 ? options.screenWidth : defaultWidth),
      height_(options.screenHeight > 0 ? options.screenHeight : defaultHeight) {
    // An unknown device name keeps the desktop profile.
    const Profile* profile = &kProfiles[0];
    for (const Profile& p : kProfiles) {
        if (options.device == p.name) profile = &p;
    }
    manufacturer_ = profile->manufacturer;
    os_ = options.os.empty() ? profile->os : options.os;
}

}  // namespace pm
