#pragma once

#include <string>

#include "platform/Device.h"
#include "platform/common/Options.h"

namespace pm {

// Device facts from the command line's --device, --os, --lang and --screen.
class ConfiguredDevice : public IDevice {
public:
    // `systemLanguage` and the default screen are what the host found when the options leave them open.
    ConfiguredDevice(const Options& options, std::string systemLanguage, int defaultWidth, int defaultHeight);

    std::string manufacturer() const override { return manufacturer_; }
    std::string osDescription() const override { return os_; }
    std::string language() const override { return language_; }
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    void setScreen(int w, int h) { width_ = w; height_ = h; }

private:
    std::string manufacturer_;
    std::string os_;
    std::string language_;
    int width_;
    int height_;
};

// Maps a system locale such as "zh_CN" or "ru_RU.UTF-8" to the game's language codes:
// zh_CN/zh_SG give "zh-CN", zh_TW/zh_HK/zh_MO give "zh-TW", others their language part. Browser tags
// such as "zh-Hant-HK" are read too: the script subtag (Hant, Hans) outweighs the region.
std::string languageFromLocale(const std::string& locale);

}  // namespace pm
