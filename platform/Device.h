#pragma once

#include <string>

namespace pm {

// Facts about the device the game runs on.
class IDevice {
public:
    virtual ~IDevice() = default;
    // Contains "Android" or "iOS" on the phone platforms.
    virtual std::string manufacturer() const = 0;
    // For example "iPhone OS 7.0.4 iPad3,1".
    virtual std::string osDescription() const = 0;
    // "en", "zh-CN", "zh-TW", "ru", "it" or any other code.
    virtual std::string language() const = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
};

}  // namespace pm
