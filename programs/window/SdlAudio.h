#pragma once

#include <SDL_mixer.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/Audio.h"
#include "platform/System.h"
#include "platform/common/FileAssets.h"

namespace pm {

// Sound through SDL_mixer. Without an audio device it stays silent and every call does nothing.
// Short sounds are decoded once; a long one (music) streams, and playing it again starts it over.
// Nothing is mixed that cannot be heard: music at volume 0 is paused where it is, an effect at 0 is
// not played, and the device itself rests while nothing plays that can be heard.
class SdlAudio : public IAudio {
public:
    SdlAudio(const FileAssets& assets, ILogSink& log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool load(const std::string& id, const std::string& path);
    void load(const std::string& id, const std::string& path, Loaded done) override { done(load(id, path)); }
    void play(const std::string& id, int repeats) override;
    void stopAll() override;
    void setVolume(float volume) override;
    void setAmbient(bool ambient) override { ambient_ = ambient; }
    void setGroup(const std::string& id, SoundGroup group) override { groups_[id] = group; }
    void setGroupVolume(SoundGroup group, float volume) override;
    // Lets the device rest once the last audible sound has ended.
    void pump() override;

    bool silent() const { return !open_; }
    // True while the device mixes nothing; also true without a device.
    bool resting() const;
    // Seconds into the stream that plays now (paused or not); -1 when none does.
    double streamPosition() const;

private:
    static constexpr int kChannels = 32;
    struct Playback {
        uint64_t started = 0;
        int repeats = 0;
        SoundGroup group = SoundGroup::Effects;
    };

    // The channel to take over when all are busy: the oldest one not playing music; -1 when none.
    int channelToSteal() const;

    const FileAssets& assets_;
    ILogSink& log_;
    bool open_ = false;
    // The device SDL_mixer opened, found by its state; 0 when it could not be told apart.
    SDL_AudioDeviceID device_ = 0;
    bool deviceResting_ = false;
    bool ambient_ = true;
    int volume_ = MIX_MAX_VOLUME;
    std::map<std::string, SoundGroup> groups_;
    std::array<float, 2> groupVolumes_{1, 1};
    SoundGroup streamGroup_ = SoundGroup::Music;
    SoundGroup groupOf(const std::string& id) const;
    // The mixer volume of a playback in `group`: the global volume scaled by the group's.
    int mixVolume(SoundGroup group) const;
    // Sets every channel and the stream to the volumes of their groups, pauses or halts what cannot
    // be heard and resumes what can, and lets the device run only while something can be heard.
    void applyVolumes();
    void restDevice(bool rest);
    // Whether a playback of `group` that cannot be heard is over rather than paused: effects are.
    bool overWhenSilent(SoundGroup group) const;
    // Something plays now that can be heard.
    bool audible() const;
    // Free what `id` held before, stopping its playbacks.
    void forget(const std::string& id);

    std::map<std::string, Mix_Chunk*> chunks_;
    // Long sounds stream from their files; SDL_mixer plays one such stream at a time.
    std::map<std::string, Mix_Music*> streams_;
    Mix_Music* playingStream_ = nullptr;
    std::array<Playback, kChannels> playbacks_{};
    uint64_t playCounter_ = 0;
    std::set<std::string> reportedUnknown_;
};

}  // namespace pm
