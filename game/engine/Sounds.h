#pragma once

#include <array>
#include <string>

namespace pm {

// The game's eight sounds, by the fields that hold them.
enum class Sound { bgSound, musa2, musa3, musa4, musa5, musa6, musa7, suvaSound1 };

struct SoundInfo {
    Sound sound;
    const char* field;  // the field name, also the id the audio service knows it by
    const char* soundClass;
    const char* file;  // under assets/
};

inline constexpr std::array<SoundInfo, 8> kSoundTable = {{
    {Sound::bgSound, "bgSound", "taustaMuusika", "sounds/music_loop.ogg"},
    {Sound::musa2, "musa2", "getItemSFX", "sounds/get_item.ogg"},
    {Sound::musa3, "musa3", "doorOpen", "sounds/door_open.ogg"},
    {Sound::musa4, "musa4", "pressButtonSFX", "sounds/button_press.ogg"},
    {Sound::musa5, "musa5", "openStuff", "sounds/open_stuff.ogg"},
    {Sound::musa6, "musa6", "levelEnd", "sounds/level_end.ogg"},
    {Sound::musa7, "musa7", "menuButton", "sounds/menu_button.ogg"},
    {Sound::suvaSound1, "suvaSound1", "level5Opening", "sounds/level5_opening.ogg"},
}};

inline const SoundInfo& soundInfo(Sound s) { return kSoundTable[static_cast<size_t>(s)]; }

// Repeat count of the background music.
inline constexpr int kMusicRepeats = 9999;

}  // namespace pm
