#pragma once

#include <string>

namespace pm {

// Sound playback. Every play starts a new, independent playback from the beginning.
class IAudio {
public:
    virtual ~IAudio() = default;
    // Makes the sound file at `path` (under assets/) known as `id`; false when it cannot be read.
    virtual bool load(const std::string& id, const std::string& path) = 0;
    // Plays `id` once and then `repeats` more times (9999 for a music loop).
    virtual void play(const std::string& id, int repeats) = 0;
    virtual void stopAll() = 0;
    // 0 silences everything that plays, 1 is full volume; playbacks keep running either way.
    virtual void setVolume(float volume) = 0;
    // Ambient playback mixes with other apps' sound instead of interrupting it.
    virtual void setAmbient(bool ambient) = 0;
};

}  // namespace pm
