#pragma once

#include <string>
#include <vector>

namespace pm {

// Apple device checks on the OS description ("iPhone OS 7.0.4 iPad3,1").
class DeviceUtil {
public:
    static bool isIpad();
    // True for models too old for full render quality, and for anything that is not an Apple device.
    static bool isLowAppleProduct();

    // The checks on a given description, for callers that have one.
    static bool isIpad(const std::string& osDescription);
    static bool isLowAppleProduct(const std::string& osDescription);
    // The OS version when the description reads "iPhone OS VERSION ...", else empty.
    static std::string iosVersion(const std::string& osDescription);
    static std::vector<std::string> words(const std::string& osDescription);
};

}  // namespace pm
