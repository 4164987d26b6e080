/*
 * Splits an OS description on whitespace and judges the device by word position: the first two
 * words must be iPhone and OS, the third is the version and the fourth the model. The overloads
 * without an argument fetch the description from the platform's device service and pass it on.
 * Both checks log their result with the model they saw.
 */
#include "support/utils/DeviceUtil.h"

#include <sstream>

#include "platform/Services.h"
#include "support/utils/Log.h"

namespace pm {

namespace {

bool readsIphoneOs(const std::vector<std::string>& w) { return w.size() >= 2 && w[0] == "iPhone" && w[1] == "OS"; }

std::string modelOf(const std::vector<std::string>& w) { return w.size() >= 4 ? w[3] : ""; }

// The single character after the family name, read as a digit; anything else reads as 0.
int generationAt(const std::string& model, size_t index) {
    if (index >= model.size()) return 0;
    char c = model[index];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::vector<std::string> DeviceUtil::words(const std::string& osDescription) {
    std::vector<std::string> out;
    std::istringstream in(osDescription);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string DeviceUtil::iosVersion(const std::string& osDescription) {
    auto w = words(osDescription);
    return readsIphoneOs(w) && w.size() >= 3 ? w[2] : "";
}

bool DeviceUtil::isIpad(const std::string& osDescription) {
    auto w = words(osDescription);
    std::string model = modelOf(w);
    // An iPad's description starts with iPhone OS too, so the model word has to tell the two
    // apart.
    bool result = readsIphoneOs(w) && startsWith(model, "iPad");
    Log::traced(osDescription, "isIpad", result, model);
    return result;
}

bool DeviceUtil::isLowAppleProduct(const std::string& osDescription) {
    auto w = words(osDescription);
    std::string model = modelOf(w);
    // Stays true for other systems, for a missing model and for a family not listed below.
    bool low = true;
    if (readsIphoneOs(w)) {
        if (startsWith(model, "iPad")) {
            // For iPad3,1 the character at index 4 is 3, and 3 < 3 fails, so it is not low;
            // iPad2,1 is.
            low = generationAt(model, 4) < 3;
        } else if (startsWith(model, "iPhone")) {
            low = generationAt(model, 6) < 4;
        } else if (startsWith(model, "iPod")) {
            low = generationAt(model, 4) < 5;
        }
    }
    Log::traced(osDescription, "isLow", low, model);
    return low;
}

bool DeviceUtil::isIpad() { return isIpad(services().device->osDescription()); }
bool DeviceUtil::isLowAppleProduct() { return isLowAppleProduct(services().device->osDescription()); }

}  // namespace pm
