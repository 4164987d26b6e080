#include "platform/common/DesktopShareUtility.h"

#include <nlohmann/json.hpp>

namespace pm {

namespace {

constexpr const char* kNoSms = "This computer cannot send text messages";
constexpr const char* kNoPicture = "This computer cannot share pictures";

// Arguments come from script code; anything but a text counts as no text.
std::string textArg(const std::vector<nlohmann::json>& args, size_t i) {
    return i < args.size() && args[i].is_string() ? args[i].get<std::string>() : std::string();
}

bool flagArg(const std::vector<nlohmann::json>& args, size_t i) {
    return i < args.size() && args[i].is_boolean() && args[i].get<bool>();
}

}  // namespace

DesktopShareUtility::DesktopShareUtility(SharePanel& panel, Toast& toast, ILogSink& log)
    : panel_(panel), toast_(toast), log_(log) {}

nlohmann::json DesktopShareUtility::call(const std::string& name, const std::vector<nlohmann::json>& args) {
    if (name == "shareText") {
        // The text names the game already; the subject is for mail, which the desktop does not send.
        panel_.show(textArg(args, 1));
    } else if (name == "toast") {
        toast_.show(textArg(args, 0), flagArg(args, 1));
    } else if (name == "sendSMS") {
        toast_.show(kNoSms);
    } else if (name == "shareImage") {
        toast_.show(kNoPicture);
    } else {
        log_.write("Error Log:\tDesktopShareUtility unknown call: " + name + " ");
    }
    return nullptr;
}

// This utility sends no status events.
void DesktopShareUtility::setStatusListener(StatusListener) {}

// The clipboard and the toast belong to the platform; there is nothing of ours to release.
void DesktopShareUtility::dispose() {}

}  // namespace pm
