#pragma once

#include <string>

#include "platform/Device.h"

namespace pm::test {

// A phone whose maker, OS and language each test may set; the screen is the headless default.
struct FakeDevice : IDevice {
    std::string maker = "Android Linux";
    std::string os = "Android 4.4";
    std::string lang = "en";

    std::string manufacturer() const override { return maker; }
    std::string osDescription() const override { return os; }
    std::string language() const override { return lang; }
    int screenWidth() const override { return 1600; }
    int screenHeight() const override { return 970; }
};

}  // namespace pm::test
