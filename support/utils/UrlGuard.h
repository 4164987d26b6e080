#pragma once

#include <string>

namespace pm {

// The one door every flow opens an address through: addresses come from a server's configuration,
// so only the web and store schemes pass, and never with spaces or control characters in them.
class UrlGuard {
public:
    // True when `address` starts with http:, https:, market:, itms-apps: or samsungapps: (any case)
    // and holds no space or control character.
    static bool allows(const std::string& address);
    // Hands an allowed address to the platform and gives true; a refused one gives one log line
    // naming `flow`, and false.
    static bool open(const std::string& address, const std::string& flow);
};

}  // namespace pm
