/*
 * Builds an Options value from the query string of a page's address. Two settings derived from
 * `base` go in first, then the query is cut at each '&', each pair at its first '=', and both
 * sides are decoded before the key is matched. Pairs apply in order, so a repeated key ends with
 * its last accepted value. A non-empty pair that is not accepted is logged and changes nothing,
 * and the walk goes on.
 */
#include "platform/common/PageOptions.h"

#include <cctype>

namespace pm {

namespace {

// -1 marks a character that is no hex digit; decodeQueryPart tests for it before combining two
// digits.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "a%20b+c" becomes "a b c". A '%' without two hex digits after it is kept as it stands, so "100%"
// survives unchanged.
std::string decodeQueryPart(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool oneOf(const std::string& value, std::initializer_list<const char*> choices) {
    for (const char* c : choices) {
        if (value == c) return true;
    }
    return false;
}

// The page is served by the developer's own machine: only there may its address change settings.
bool servedFromLoopback(const std::string& base) {
    for (const char* prefix : {"http://127.0.0.1", "http://localhost", "http://[::1]", "https://127.0.0.1",
                               "https://localhost", "https://[::1]"}) {
        std::string p = prefix;
        // The prefix must end the address or be followed by a port or path; otherwise a host that
        // merely begins with "localhost" would match.
        if (base.compare(0, p.size(), p) == 0 && (base.size() == p.size() || base[p.size()] == ':' || base[p.size()] == '/')) {
            return true;
        }
    }
    return false;
}

}  // namespace

Options optionsFromPageQuery(const std::string& query, const std::string& base, ILogSink& log) {
    Options options;
    options.settings["manifest_url"] = base + "public/project/";
    // One trailing slash is dropped here, while `manifest_url` above needs it to join its path.
    options.settings["promotion_host"] = !base.empty() && base.back() == '/' ? base.substr(0, base.size() - 1) : base;
    size_t start = !query.empty() && query[0] == '?' ? 1 : 0;
    while (start < query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string pair = query.substr(start, end - start);
        // After the last pair this passes the end of the query, which stops the loop.
        start = end + 1;
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        // Splitting comes before decoding, so an encoded '&' or '=' stays data: "setting=a=b%26c"
        // stores "b&c" under "a".
        std::string key = decodeQueryPart(pair.substr(0, eq));
        std::string value = eq == std::string::npos ? "" : decodeQueryPart(pair.substr(eq + 1));
        size_t settingEq = value.find('=');
        if (key == "lang" && !value.empty()) {
            options.lang = value;
        } else if (key == "device" && oneOf(value, {"desktop", "android", "iphone", "ipad"})) {
            options.device = value;
        } else if (key == "os" && !value.empty()) {
            options.os = value;
        } else if (key == "ads" && oneOf(value, {"fill", "nofill", "fail"})) {
            // A refused value leaves the default "fill" in place.
            options.ads = value;
        } else if (key == "setting" && settingEq != std::string::npos && settingEq > 0) {
            // A link anyone can send must not change the servers, keys or store addresses of the
            // published game: settings from the address are a developer's, on a page of their own.
            if (!servedFromLoopback(base)) {
                log.write("Error Log:\tthe page's setting " + value.substr(0, settingEq) +
                          " is left out: settings come from the address only on a page served from this machine ");
                continue;
            }
            // This runs after the two defaults are set, so it can replace them.
            options.settings[value.substr(0, settingEq)] = value.substr(settingEq + 1);
        } else {
            log.write("Error Log:\tthe page's option " + key + "=" + value + " is not known and is left out ");
        }
    }
    return options;
}

}  // namespace pm
