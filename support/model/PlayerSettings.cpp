/*
 * Keeps the player's volumes, full-screen choice and language in one in-memory record, backed by a
 * named local store. Each setter changes the record, applies the change to the service concerned
 * and then saves. load() goes the other way: it checks the stored values, replaces the record and
 * applies it, without saving, so a corrected value reaches the store only with the next successful
 * setter.
 */
#include "support/model/PlayerSettings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/Services.h"
#include "platform/common/StoredNumber.h"
#include "support/model/Settings.h"
#include "support/utils/LocationUtil.h"
#include "support/utils/Log.h"
#include "support/utils/ProcessState.h"
#include "support/utils/SharedObject.h"

namespace pm {

namespace {

PlayerSettings::Values& current() {
    static PlayerSettings::Values values;
    return values;
}

const ResetAtRestart kReset{&PlayerSettings::reset};

int clampSteps(int steps) { return std::clamp(steps, 0, PlayerSettings::kVolumeSteps); }

// Writes the value on one line for the log. Invalid UTF-8 is replaced, since the library's default
// is to throw on it, and a damaged store would then stop the load.
std::string dumped(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A stored volume read as every stored number is, then held to the steps there are.
int readSteps(const nlohmann::json& data, const char* key) {
    auto it = data.find(key);
    // A missing key means full volume and is not logged, as on a first run.
    if (it == data.end()) return PlayerSettings::kVolumeSteps;
    int steps = clampSteps(storedCount(*it, PlayerSettings::kVolumeSteps));
    // Logs when the stored value was not a plain integer or when holding it to the range changed
    // it.
    if (!(isStoredInt(*it) && *it == steps)) Log::error("setting", key, "stored value converted:", dumped(*it), "->", steps);
    return steps;
}

}  // namespace

// Both load() and save() take the name from here, so they work on the same store.
std::string PlayerSettings::storeName() { return Settings::get("settings_store", "pellimore_settings"); }

const std::vector<std::string>& PlayerSettings::languages() {
    // The empty code stands for no choice, leaving the language to the device. It is in the list
    // so that setLanguage("") passes the check and can undo an earlier choice.
    static const std::vector<std::string> codes = {"", "en", "zh-CN", "zh-TW", "ru", "it"};
    return codes;
}

const PlayerSettings::Values& PlayerSettings::values() { return current(); }

void PlayerSettings::reset() { current() = Values{}; }

void PlayerSettings::load() {
    const nlohmann::json& data = SharedObject::getLocal(storeName())->data();
    // Filled apart from the live record; a key that is absent or a language that is refused leaves
    // the default in place.
    Values v;
    v.music = readSteps(data, "music");
    v.effects = readSteps(data, "effects");
    if (auto it = data.find("fullScreen"); it != data.end()) {
        v.fullScreen = storedCount(*it, 0) != 0;
        // A value that is not a boolean is still converted, with any non-zero count meaning on,
        // but the conversion is logged.
        if (!it->is_boolean()) Log::error("setting fullScreen stored value converted:", dumped(*it), "->", v.fullScreen);
    }
    if (auto it = data.find("language"); it != data.end()) {
        const auto& codes = languages();
        if (it->is_string() && std::find(codes.begin(), codes.end(), it->get<std::string>()) != codes.end()) {
            v.language = it->get<std::string>();
        } else {
            Log::error("setting language stored value", dumped(*it), "is no language of the game; the device's is used");
        }
    }
    // Has to come before the apply calls, which read the live record and not `v`.
    current() = v;
    applyVolumes();
    applyFullScreen();
    LocationUtil::setLanguageOverride(v.language);
}

void PlayerSettings::setMusic(int steps) {
    current().music = clampSteps(steps);
    applyVolumes();
    save();
}

void PlayerSettings::setEffects(int steps) {
    current().effects = clampSteps(steps);
    applyVolumes();
    save();
}

void PlayerSettings::setFullScreen(bool on) {
    current().fullScreen = on;
    applyFullScreen();
    save();
}

void PlayerSettings::setLanguage(const std::string& code) {
    const auto& codes = languages();
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) {
        Log::error("setting language", code, "is no language of the game");
        // An unknown code leaves the record, the override and the store as they were.
        return;
    }
    current().language = code;
    LocationUtil::setLanguageOverride(code);
    save();
}

void PlayerSettings::applyVolumes() {
    IAudio* audio = services().audio;
    // Without an audio service the record still holds the steps, and a later call can apply them.
    if (!audio) return;
    // The cast makes this a float division from 0 to 1; with integers every step below the top
    // would give 0.
    audio->setGroupVolume(SoundGroup::Music, static_cast<float>(current().music) / kVolumeSteps);
    audio->setGroupVolume(SoundGroup::Effects, static_cast<float>(current().effects) / kVolumeSteps);
}

void PlayerSettings::applyFullScreen() {
    IDisplay* display = services().display;
    // Compares first, so the display is not told to switch to the mode it is already in.
    if (display && display->fullScreen() != current().fullScreen) display->setFullScreen(current().fullScreen);
}

// Reports the display's actual mode, which may differ from the recorded choice; the record answers
// only when there is no display.
bool PlayerSettings::fullScreenNow() {
    IDisplay* display = services().display;
    return display ? display->fullScreen() : current().fullScreen;
}

// Writes all four values whichever one changed, and leaves other keys in the store alone.
void PlayerSettings::save() {
    auto store = SharedObject::getLocal(storeName());
    nlohmann::json& data = store->data();
    const Values& v = current();
    data["music"] = v.music;
    data["effects"] = v.effects;
    data["fullScreen"] = v.fullScreen;
    data["language"] = v.language;
    store->flush();
}

}  // namespace pm
