#pragma once

#include <string>

namespace pm {

// What the desktop does with an address handed to it: http and https open as they are; the store
// schemes become their web pages; anything else is refused.
struct UrlDecision {
    bool allowed = false;
    std::string url;     // the address to open when allowed
    std::string reason;  // why it was refused
};

UrlDecision desktopUrlFor(const std::string& address);

}  // namespace pm
