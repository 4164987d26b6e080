#pragma once

#include <string>

namespace pm {

// Loads the ad configuration: the built-in or stored record at once, the server's later.
class ManifestUtil_IOS {
public:
    // Afterwards LibConsts::manifest holds a usable record.
    void initialize(const std::string& localPath);
    // Offers the promotion prompt when the configuration allows it.
    void tryPromotion();
};

}  // namespace pm
