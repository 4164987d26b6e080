#pragma once

#include <string>
#include <vector>

namespace pm {

// The player's own settings: the two volumes, full screen and the language of the texts. They are
// kept in their own store, apart from the progress and the library's facts, and applied to the
// platform as soon as they change.
class PlayerSettings {
public:
    // Volumes go in whole steps from 0 (silent) to this.
    static constexpr int kVolumeSteps = 10;

    struct Values {
        int music = kVolumeSteps;
        int effects = kVolumeSteps;
        bool fullScreen = false;
        std::string language;  // empty: the device's
    };

    // Reads the store (an edited value is converted, held to its range and logged) and applies it.
    static void load();
    // The settings as they hold now.
    static const Values& values();
    // Each setter holds its value to its range (an unknown language is refused and logged), applies
    // it and writes the store at once.
    static void setMusic(int steps);
    static void setEffects(int steps);
    static void setFullScreen(bool on);
    static void setLanguage(const std::string& code);
    // Whether the window covers the screen now (F11 may have changed it since the setting).
    static bool fullScreenNow();
    // The choices of the language row in order; "" stands for the device's language.
    static const std::vector<std::string>& languages();
    // The name of the store (the app setting `settings_store`, else "pellimore_settings").
    static std::string storeName();
    // Forgets the values read, as a new process would.
    static void reset();

private:
    static void applyVolumes();
    static void applyFullScreen();
    static void save();
};

}  // namespace pm
