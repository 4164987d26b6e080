/*
 * Tests an address for forbidden bytes and a listed scheme before the system service gets it; a
 * refusal, or a missing system service, ends in one log line.
 */
#include "support/utils/UrlGuard.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/Services.h"
#include "support/utils/Log.h"

namespace pm {

namespace {

constexpr std::array<const char*, 5> kSchemes = {"http", "https", "market", "itms-apps", "samsungapps"};

// The unsigned parameter matters: as signed chars, bytes from 0x80 up would be negative and fall
// under 0x20.
bool unsafeByte(unsigned char c) { return c <= 0x20 || c == 0x7F; }

// A refused address may hold anything; the log line must stay one readable line.
std::string printable(const std::string& s) {
    std::string out = s;
    std::replace_if(out.begin(), out.end(), [](char c) { return unsafeByte(static_cast<unsigned char>(c)); }, '?');
    return out;
}

}  // namespace

bool UrlGuard::allows(const std::string& address) {
    if (std::any_of(address.begin(), address.end(), [](char c) { return unsafeByte(static_cast<unsigned char>(c)); })) {
        return false;
    }
    auto colon = address.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = address.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::find(kSchemes.begin(), kSchemes.end(), scheme) != kSchemes.end();
}

bool UrlGuard::open(const std::string& address, const std::string& flow) {
    ISystem* system = services().system;
    if (!allows(address) || !system) {
        Log::error("UrlGuard", flow, "refused address:", printable(address));
        return false;
    }
    system->openUrl(address);
    return true;
}

}  // namespace pm
