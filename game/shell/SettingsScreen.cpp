#include "game/shell/SettingsScreen.h"

#include <algorithm>
#include <string>

#include "game/engine/SceneDirector.h"
#include "support/model/PlayerSettings.h"

namespace pm {

namespace {

constexpr int kTitle = 2;
constexpr const char* kPanel = "settingsPanel";

// The objects of the language row: one name per choice of PlayerSettings::languages(), in order.
std::string languageName(size_t index) { return "langName" + std::to_string(index); }

size_t languageIndex() {
    const auto& codes = PlayerSettings::languages();
    auto it = std::find(codes.begin(), codes.end(), PlayerSettings::values().language);
    return it == codes.end() ? 0 : static_cast<size_t>(it - codes.begin());
}

// Shows what the settings hold now; the full-screen switch shows the window as it is.
void showValues(SceneDirector& d) {
    const PlayerSettings::Values& v = PlayerSettings::values();
    d.showLook("musicBar", v.music + 1);
    d.showLook("effectsBar", v.effects + 1);
    d.showLook("fullScreenToggle", PlayerSettings::fullScreenNow() ? 2 : 1);
    size_t chosen = languageIndex();
    for (size_t i = 0; i < PlayerSettings::languages().size(); ++i) {
        i == chosen ? d.show(languageName(i)) : d.hide(languageName(i));
    }
    // Every text on screen may have changed language.
    d.touch();
}

void stepLanguage(int by) {
    const auto& codes = PlayerSettings::languages();
    size_t n = codes.size();
    PlayerSettings::setLanguage(codes[(languageIndex() + n + by) % n]);
}

struct Control {
    const char* object;
    const char* handler;
    void (*run)();
};

const Control kControls[] = {
    {"musicDown", "musicDownClick", [] { PlayerSettings::setMusic(PlayerSettings::values().music - 1); }},
    {"musicUp", "musicUpClick", [] { PlayerSettings::setMusic(PlayerSettings::values().music + 1); }},
    {"effectsDown", "effectsDownClick", [] { PlayerSettings::setEffects(PlayerSettings::values().effects - 1); }},
    {"effectsUp", "effectsUpClick", [] { PlayerSettings::setEffects(PlayerSettings::values().effects + 1); }},
    {"fullScreenToggle", "fullScreenToggleClick", [] { PlayerSettings::setFullScreen(!PlayerSettings::fullScreenNow()); }},
    {"languagePrev", "languagePrevClick", [] { stepLanguage(-1); }},
    {"languageNext", "languageNextClick", [] { stepLanguage(1); }},
};

}  // namespace

void registerSettingsScreen(SceneDirector& d) {
    d.handler("settingsNuppClick", [&d] {
        // The panel covers the title: what lies under it takes no taps until it closes.
        d.disarm("settingsNupp", "settingsNuppClick");
        d.disarm("playnupp", kPlayHandler);
        d.bringOn(kPanel);
        showValues(d);
        for (const Control& c : kControls) d.arm(c.object, c.handler);
        d.arm("settingsClose", "settingsCloseClick");
        d.play(Sound::musa7);
    });
    // The title's row arms the gear; the panel's own controls are armed while it is open.
    for (const Control& c : kControls) {
        d.handler(c.handler, [&d, run = c.run] {
            run();
            showValues(d);
            // The press sounds at the effects volume just chosen.
            d.play(Sound::musa4);
        });
        d.declareUse({kTitle, c.object, c.handler});
    }
    d.handler("settingsCloseClick", [&d] {
        for (const Control& c : kControls) d.disarm(c.object, c.handler);
        d.disarm("settingsClose", "settingsCloseClick");
        d.takeOff(kPanel);
        d.arm("playnupp", kPlayHandler);
        d.arm("settingsNupp", "settingsNuppClick");
        d.play(Sound::musa7);
    });
    d.declareUse({kTitle, "settingsClose", "settingsCloseClick"});
}

}  // namespace pm
