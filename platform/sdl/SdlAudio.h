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

    bool load(const std::string& id, const std::string& path) override;
    void play(const std::string& id, int repeats) override;
    void stopAll() override;
    void setVolume(float volume) override;
    void setAmbient(bool ambient) override { ambient_ = ambient; }

    bool silent() const { return !open_; }

private:
    static constexpr int kChannels = 32;
    struct Playback {
        uint64_t started = 0;
        int repeats = 0;
    };

    // The channel to take over when all are busy: the oldest one not playing music; -1 when none.
    int channelToSteal() const;

    const FileAssets& assets_;
    ILogSink& log_;
    bool open_ = false;
    bool ambient_ = true;
    int volume_ = MIX_MAX_VOLUME;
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
