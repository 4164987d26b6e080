#pragma once

#include <functional>
#include <string>

namespace pm {

// The two groups whose volumes the player sets apart.
enum class SoundGroup { Music, Effects };

// Sound playback. Every play starts a new, independent playback from the beginning.
class IAudio {
public:
    virtual ~IAudio() = default;
    // Makes the sound file at `path` (under assets/) known as `id`. A browser fetches and decodes in
    // the background: `done` runs on the game thread once that has ended, false when the sound cannot
    // be read; it may run before this returns. A play asked before then starts when it is ready.
    using Loaded = std::function<void(bool ok)>;
    virtual void load(const std::string& id, const std::string& path, Loaded done) = 0;
    // Plays `id` once and then `repeats` more times (9999 for a music loop).
    virtual void play(const std::string& id, int repeats) = 0;
    virtual void stopAll() = 0;
    // 0 silences everything that plays, 1 is full volume. What cannot be heard need not be played:
    // a playback silenced this way goes on from where it was when the volume comes back.
    virtual void setVolume(float volume) = 0;
    // Ambient playback mixes with other apps' sound instead of interrupting it.
    virtual void setAmbient(bool ambient) = 0;
    // Puts `id` in `group`; every sound is an effect until it is put in the music.
    virtual void setGroup(const std::string& id, SoundGroup group) = 0;
    // The player's volume of one group, 0..1 (1 at start); it scales the global volume, so 0 there
    // still silences both. Music silenced by its group goes on from where it was when the volume
    // comes back; an effect silenced by its group is over.
    virtual void setGroupVolume(SoundGroup group, float volume) = 0;
    // Called on the game thread now and then, so that the audio can rest once the last sound ends.
    virtual void pump() {}
};

}  // namespace pm
