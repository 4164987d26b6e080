/*
 * Settles the facts a simulated device reports. The constructor picks a built-in profile by the
 * requested device name, then lets explicit options override the profile's operating system text,
 * the language and the screen size. languageFromLocale is a separate pure step that turns a locale
 * or browser tag into a language code; the constructor does not call it, so a language passed in
 * is stored as given.
 */
#include "platform/common/ConfiguredDevice.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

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
    // Cuts the encoding or modifier off: "ru_RU.UTF-8" becomes "ru_RU". Without either mark the
    // whole text is kept.
    std::string code = locale.substr(0, locale.find_first_of(".@"));
    std::replace(code.begin(), code.end(), '-', '_');
    std::vector<std::string> parts;
    // Pushes a part before testing for the end, so parts[0] exists even for an empty locale.
    for (size_t start = 0;;) {
        size_t end = code.find('_', start);
        parts.push_back(code.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::string lang = parts[0];
    std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lang == "zh") {
        // Browsers send the script between language and region ("zh-Hant-HK"); the script decides
        // the characters, the region only when no script is named.
        bool traditionalRegion = false;
        for (size_t i = 1; i < parts.size(); ++i) {
            std::string part = parts[i];
            std::transform(part.begin(), part.end(), part.begin(), [](unsigned char c) { return std::toupper(c); });
            if (part == "HANT") return "zh-TW";
            if (part == "HANS") return "zh-CN";
            if (part == "TW" || part == "HK" || part == "MO") traditionalRegion = true;
        }
        // A bare "zh" ends here as "zh-CN", since no part marked it traditional.
        return traditionalRegion ? "zh-TW" : "zh-CN";
    }
    // "C", "POSIX" and an empty locale name no language, so English stands in.
    if (lang.empty() || lang == "c" || lang == "posix") return "en";
    return lang;
}

ConfiguredDevice::ConfiguredDevice(const Options& options, std::string systemLanguage, int defaultWidth,
                                   int defaultHeight)
    : language_(options.lang.empty() ? std::move(systemLanguage) : options.lang),
      width_(options.screenWidth > 0 ? options.screenWidth : defaultWidth),
      height_(options.screenHeight > 0 ? options.screenHeight : defaultHeight) {
    // The first entry is the fallback for a device name that matches none; the comparison is
    // exact, case included.
    const Profile* profile = &kProfiles[0];
    for (const Profile& p : kProfiles) {
        if (options.device == p.name) profile = &p;
    }
    manufacturer_ = profile->manufacturer;
    // The option replaces the system text alone; the manufacturer still comes from the profile.
    os_ = options.os.empty() ? profile->os : options.os;
}

}  // namespace pm
