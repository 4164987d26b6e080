/*
 * Holds the app settings as text in one process-wide map, which load() rebuilds from settings.json
 * and then overlays with the overrides. The getters and set() work on that same map, so a lookup
 * before load() finds only what set() has put there, and a later load() drops those values.
 */
#include "support/model/Settings.h"

#include <nlohmann/json.hpp>

#include "platform/Services.h"
#include "platform/common/OutsideJson.h"
#include "support/utils/Log.h"

namespace pm {

namespace {
std::map<std::string, std::string>& values() {
    static std::map<std::string, std::string> v;
    return v;
}
}  // namespace

void Settings::load(const std::map<std::string, std::string>& overrides) {
    auto& v = values();
    v.clear();
    std::string text;
    if (!services().assets || !services().assets->readText("settings.json", text)) {
        Log::error("settings.json cannot be read; built-in settings are empty");
    } else {
        OutsideJsonResult parsed = parseOutsideJson(text);
        const nlohmann::json& data = parsed.value;
        if (parsed.outcome == OutsideJsonOutcome::TooDeep) {
            Log::error("settings.json is " + parsed.why + "; built-in settings are empty");
        } else if (!data.is_object()) {
            Log::error("settings.json is not a JSON object; built-in settings are empty");
        } else {
            for (auto it = data.begin(); it != data.end(); ++it) {
                // A string is stored without its quotes, anything else as its JSON text: true
                // becomes "true", which getBool() understands.
                v[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
            }
        }
    }
    // Overrides go in last, and even after a failed read, so they win over the file.
    for (const auto& [key, value] : overrides) v[key] = value;
}

std::string Settings::get(const std::string& key, const std::string& fallback) {
    auto it = values().find(key);
    return it == values().end() ? fallback : it->second;
}

bool Settings::getBool(const std::string& key, bool fallback) {
    std::string v = get(key);
    // Only these four exact spellings count; "TRUE" or "yes" gives the fallback.
    if (v == "true" || v == "1") return true;
    if (v == "false" || v == "0") return false;
    return fallback;
}

void Settings::set(const std::string& key, const std::string& value) { values()[key] = value; }

// This is the live map, so later changes show through the reference.
const std::map<std::string, std::string>& Settings::all() { return values(); }

}  // namespace pm
