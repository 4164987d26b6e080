#pragma once

#include <map>
#include <string>

namespace pm {

// The app settings: display names, store ids, keys and addresses, read from assets/settings.json
// with the command line's --setting pairs on top. Every value is text.
class Settings {
public:
    // Reads the file through the platform's assets; a missing or malformed file is logged and leaves
    // only the overrides.
    static void load(const std::map<std::string, std::string>& overrides);
    static std::string get(const std::string& key, const std::string& fallback = "");
    static bool getBool(const std::string& key, bool fallback);
    static void set(const std::string& key, const std::string& value);
    static const std::map<std::string, std::string>& all();
};

}  // namespace pm
