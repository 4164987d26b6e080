/*
 * Plays sounds through SDL_mixer on a fixed set of channels. load() decodes a file into a chunk
 * kept under its id, and play() puts that chunk on a free channel or takes over the oldest one not
 * playing music. If the device did not open, nothing is played and load() only tests that the file
 * exists.
 */
#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>

namespace pm {

namespace {

// Nobody repeats a sound effect this often: such a playback is background music, never stolen.
constexpr int kMusicRepeats = 100;

}  // namespace

SdlAudio::SdlAudio(const FileAssets& assets, ILogSink& log) : assets_(assets), log_(log) {
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_.write(std::string("Error Log:\tno sound device, playing silent: ") + Mix_GetError() + " ");
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    Mix_Volume(-1, volume_);
}

SdlAudio::~SdlAudio() {
    // Playback stops before the chunks are freed, and the chunks are freed before the device
    // closes.
    if (open_) Mix_HaltChannel(-1);
    for (auto& [id, chunk] : chunks_) Mix_FreeChunk(chunk);
    if (open_) Mix_CloseAudio();
    Mix_Quit();
}

bool SdlAudio::load(const std::string& id, const std::string& path) {
    if (!open_) return assets_.exists(path);
    Mix_Chunk* chunk = nullptr;
    std::string reason = "no such file under the assets folder";
    if (assets_.exists(path)) {
        chunk = Mix_LoadWAV(assets_.resolve(path).c_str());
        if (!chunk) reason = Mix_GetError();
    }
    if (!chunk) {
        log_.write("Error Log:\tsound " + id + " from " + path + " could not be loaded: " + reason + " ");
        // A failed reload leaves the sound loaded earlier under this id in place.
        return false;
    }
    auto [it, added] = chunks_.emplace(id, chunk);
    if (!added) {
        // Playbacks of the old sound would read freed samples.
        for (int ch = 0; ch < kChannels; ++ch) {
            if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
        }
        Mix_FreeChunk(it->second);
        it->second = chunk;
    }
    return true;
}

void SdlAudio::play(const std::string& id, int repeats) {
    if (!open_) return;
    auto it = chunks_.find(id);
    if (it == chunks_.end()) {
        // Logged once per id, so a repeated effect does not flood the log.
        if (reportedUnknown_.insert(id).second) log_.write("Error Log:\tsound " + id + " was never loaded ");
        return;
    }
    // SDL_mixer counts extra rounds: 0 plays once, 2 plays three times. A negative number would
    // loop forever, so it becomes 0.
    repeats = std::max(repeats, 0);
    int channel = Mix_PlayChannel(-1, it->second, repeats);
    if (channel < 0) {
        channel = channelToSteal();
        if (channel < 0) return;
        Mix_HaltChannel(channel);
        channel = Mix_PlayChannel(channel, it->second, repeats);
        if (channel < 0) return;
    }
    Mix_Volume(channel, volume_);
    playbacks_[channel] = {++playCounter_, repeats};
}

// If the playbacks started as 5, 2 and 3, and number 2 repeats 100 times, the channel of number 3
// is chosen.
int SdlAudio::channelToSteal() const {
    int oldest = -1;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (playbacks_[ch].repeats >= kMusicRepeats) continue;
        if (oldest < 0 || playbacks_[ch].started < playbacks_[oldest].started) oldest = ch;
    }
    return oldest;
}

void SdlAudio::stopAll() {
    if (open_) Mix_HaltChannel(-1);
}

void SdlAudio::setVolume(float volume) {
    // Out-of-range values are clamped; 0.5 becomes 64 of 128. The value is kept for later
    // playbacks, which set it on their channel.
    volume_ = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (open_) Mix_Volume(-1, volume_);
}

}  // namespace pm
