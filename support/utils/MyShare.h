#pragma once

#include <memory>
#include <string>

#include "support/utils/Singleton.h"

namespace pm {

// A thin layer over the platform's share utility (share sheet, toasts, text messages).
class MyShare : public Singleton<MyShare> {
public:
    // Nothing to prepare: the utility is the platform's.
    void initialize() {}
    // Passes subject, text and the chooser's title, in this order, to the text share.
    void shareText(const std::string& subject, const std::string& text, const std::string& chooserTitle);
    // Passes four texts to the picture share.
    void shareImage(const std::string& a, const std::string& b, const std::string& c, const std::string& d);
    // Shows a short platform message; `longer` keeps it up longer.
    void toast(const std::string& text, bool longer = false);
    // Passes two texts to the text-message composer.
    void sendSMS(const std::string& a, const std::string& b = "");
    // Releases the platform's utility; later calls reach nothing.
    void dispose();
    // The desktop has no documents folder to write the share picture to; says so and writes nothing.
    void drawScreen();
};

}  // namespace pm
