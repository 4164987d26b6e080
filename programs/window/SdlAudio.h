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

    bool silent() const { return !open_; }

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
    bool ambient_ = true;
    int volume_ = MIX_MAX_VOLUME;
    std::map<std::string, SoundGroup> groups_;
    std::array<float, 2> groupVolumes_{1, 1};
    SoundGroup streamGroup_ = SoundGroup::Music;
    SoundGroup groupOf(const std::string& id) const;
    // The mixer volume of a playback in `group`: the global volume scaled by the group's.
    int mixVolume(SoundGroup group) const;
    // Sets every channel and the stream to the volumes of their groups.
    void applyVolumes();
    // Free what `id` held before, stopping its playbacks.
    void forget(const std::string& id);

    std::map<std::string, Mix_Chunk*> chunks_;
    // Long sounds stream from their files; SDL_mixer plays one such stream at a time.
    std::map<std::string, Mix_Music*> streams_;
    std::array<Playback, kChannels> playbacks_{};
    uint64_t playCounter_ = 0;
    std::set<std::string> reportedUnknown_;
};

}  // namespace pm
