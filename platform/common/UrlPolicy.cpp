/*
 * Decides whether the desktop opens an address, and as which web address. Schemes are matched on a
 * lower-case copy, but the result is cut from the address as given, because ids in it may depend
 * on case.
 */
#include "platform/common/UrlPolicy.h"

#include <algorithm>
#include <cctype>

namespace pm {

namespace {

std::string lower(std::string s) {
    // The unsigned char matters: std::tolower is undefined for negative values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Control characters and spaces never belong in an address we hand on.
bool clean(const std::string& s) {
    return std::none_of(s.begin(), s.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

}  // namespace

UrlDecision desktopUrlFor(const std::string& address) {
    if (address.empty() || !clean(address)) return {false, "", "not a well-formed address"};
    std::string l = lower(address);
    if (startsWith(l, "http://") || startsWith(l, "https://")) return {true, address, ""};
    if (startsWith(l, "market://")) {
        // market://details?id=PKG and market://search?q=pub:NAME have web twins under /store/.
        return {true, "https://play.google.com/store/" + address.substr(9), ""};
    }
    if (startsWith(l, "itms-apps://")) return {true, "https://" + address.substr(12), ""};
    if (startsWith(l, "samsungapps://productdetail/")) {
        return {true, "https://www.samsungapps.com/appquery/appDetail.as?appId=" + address.substr(28), ""};
    }
    return {false, "", "scheme not allowed"};
}

}  // namespace pm
