#include "programs/window/SdlAudio.h"

#include <algorithm>
#include <cmath>

namespace pm {

namespace {

// Nobody repeats a sound effect this often: such a playback is background music, never stolen.
constexpr int kMusicRepeats = 100;
// Decoded whole, a sound takes 172 kB a second: longer ones stream from their files instead.
constexpr double kStreamSeconds = 8;
// SDL keeps at most this many devices open at once.
constexpr SDL_AudioDeviceID kMaxDeviceId = 16;

// SDL_mixer does not say which device it opened: the one open device is its own. 0 when there are
// several, and then the device is never paused.
SDL_AudioDeviceID mixerDevice() {
    SDL_AudioDeviceID found = 0;
    for (SDL_AudioDeviceID id = 1; id <= kMaxDeviceId; ++id) {
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_STOPPED) continue;
        if (found != 0) return 0;
        found = id;
    }
    return found;
}

}  // namespace

SdlAudio::SdlAudio(const FileAssets& assets, ILogSink& log) : assets_(assets), log_(log) {
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_.write(std::string("Error Log:\tno sound device, playing silent: ") + Mix_GetError() + " ");
        return;
    }
    open_ = true;
    device_ = mixerDevice();
    if (device_ == 0) log_.write("Traced Log:\tthe sound device is not known, so it never rests ");
    Mix_AllocateChannels(kChannels);
    Mix_Volume(-1, volume_);
    Mix_VolumeMusic(volume_);
    // Nothing plays yet.
    restDevice(true);
}

SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [id, chunk] : chunks_) Mix_FreeChunk(chunk);
    for (auto& [id, music] : streams_) Mix_FreeMusic(music);
    if (open_) Mix_CloseAudio();
    Mix_Quit();
}

bool SdlAudio::load(const std::string& id, const std::string& path) {
    if (!open_) return assets_.exists(path);
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    std::string reason = "no such file under the assets folder";
    if (assets_.exists(path)) {
        std::string file = assets_.resolve(path).string();
        music = Mix_LoadMUS(file.c_str());
        if (music && Mix_MusicDuration(music) <= kStreamSeconds) {
            Mix_FreeMusic(music);
            music = nullptr;
        }
        if (!music) chunk = Mix_LoadWAV(file.c_str());
        if (!music && !chunk) reason = Mix_GetError();
    }
    if (!chunk && !music) {
        log_.write("Error Log:\tsound " + id + " from " + path + " could not be loaded: " + reason + " ");
        return false;
    }
    forget(id);
    if (music) {
        streams_.emplace(id, music);
    } else {
        chunks_.emplace(id, chunk);
    }
    return true;
}

void SdlAudio::forget(const std::string& id) {
    if (auto it = chunks_.find(id); it != chunks_.end()) {
        // Playbacks of the old sound would read freed samples.
        for (int ch = 0; ch < kChannels; ++ch) {
            if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
        }
        Mix_FreeChunk(it->second);
        chunks_.erase(it);
    }
    if (auto it = streams_.find(id); it != streams_.end()) {
        // Freeing the stream that plays stops it.
        if (playingStream_ == it->second) playingStream_ = nullptr;
        Mix_FreeMusic(it->second);
        streams_.erase(it);
    }
}

void SdlAudio::play(const std::string& id, int repeats) {
    if (!open_) return;
    repeats = std::max(repeats, 0);
    auto stream = streams_.find(id);
    auto chunk = chunks_.find(id);
    if (stream == streams_.end() && chunk == chunks_.end()) {
        if (reportedUnknown_.insert(id).second) log_.write("Error Log:\tsound " + id + " was never loaded ");
        return;
    }
    SoundGroup group = groupOf(id);
    // An effect is over long before anyone could turn it up again.
    if (overWhenSilent(group)) return;
    if (stream != streams_.end()) {
        // SDL_mixer counts plays, not repeats, for a stream; -1 is for ever.
        streamGroup_ = group;
        Mix_VolumeMusic(mixVolume(streamGroup_));
        if (Mix_PlayMusic(stream->second, repeats >= kMusicRepeats ? -1 : repeats + 1) == 0) {
            playingStream_ = stream->second;
        }
        applyVolumes();
        return;
    }
    int channel = Mix_PlayChannel(-1, chunk->second, repeats);
    if (channel < 0) {
        channel = channelToSteal();
        if (channel < 0) return;
        Mix_HaltChannel(channel);
        channel = Mix_PlayChannel(channel, chunk->second, repeats);
        if (channel < 0) return;
    }
    Mix_Volume(channel, mixVolume(group));
    playbacks_[channel] = {++playCounter_, repeats, group};
    applyVolumes();
}

int SdlAudio::channelToSteal() const {
    int oldest = -1;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (playbacks_[ch].repeats >= kMusicRepeats) continue;
        if (oldest < 0 || playbacks_[ch].started < playbacks_[oldest].started) oldest = ch;
    }
    return oldest;
}

void SdlAudio::stopAll() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    restDevice(true);
}

void SdlAudio::setVolume(float volume) {
    volume_ = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    applyVolumes();
}

void SdlAudio::setGroupVolume(SoundGroup group, float volume) {
    groupVolumes_[static_cast<size_t>(group)] = std::clamp(volume, 0.0f, 1.0f);
    applyVolumes();
}

SoundGroup SdlAudio::groupOf(const std::string& id) const {
    auto it = groups_.find(id);
    return it == groups_.end() ? SoundGroup::Effects : it->second;
}

int SdlAudio::mixVolume(SoundGroup group) const {
    return static_cast<int>(std::lround(volume_ * groupVolumes_[static_cast<size_t>(group)]));
}

bool SdlAudio::overWhenSilent(SoundGroup group) const {
    return group == SoundGroup::Effects && groupVolumes_[static_cast<size_t>(group)] <= 0;
}

void SdlAudio::applyVolumes() {
    if (!open_) return;
    bool audible = false;
    for (int ch = 0; ch < kChannels; ++ch) {
        int volume = mixVolume(playbacks_[ch].group);
        Mix_Volume(ch, volume);
        if (!Mix_Playing(ch)) continue;
        if (volume > 0) {
            Mix_Resume(ch);
            audible = true;
        } else if (overWhenSilent(playbacks_[ch].group)) {
            Mix_HaltChannel(ch);
        } else {
            Mix_Pause(ch);
        }
    }
    int music = mixVolume(streamGroup_);
    Mix_VolumeMusic(music);
    if (Mix_PlayingMusic()) {
        if (music > 0) {
            Mix_ResumeMusic();
            audible = true;
        } else if (overWhenSilent(streamGroup_)) {
            Mix_HaltMusic();
        } else {
            // Paused, the stream is not decoded and keeps its place.
            Mix_PauseMusic();
        }
    }
    restDevice(!audible);
}

bool SdlAudio::audible() const {
    for (int ch = 0; ch < kChannels; ++ch) {
        if (Mix_Playing(ch) && !Mix_Paused(ch) && mixVolume(playbacks_[ch].group) > 0) return true;
    }
    return Mix_PlayingMusic() && !Mix_PausedMusic() && mixVolume(streamGroup_) > 0;
}

void SdlAudio::pump() {
    // A resting device has nothing that could end.
    if (!open_ || deviceResting_) return;
    if (!audible()) restDevice(true);
}

void SdlAudio::restDevice(bool rest) {
    if (device_ == 0 || rest == deviceResting_) return;
    // A paused device calls no mixer: the audio thread only hands the system silence.
    SDL_PauseAudioDevice(device_, rest ? 1 : 0);
    deviceResting_ = rest;
}

double SdlAudio::streamPosition() const {
    if (!open_ || !playingStream_ || !Mix_PlayingMusic()) return -1;
    return Mix_GetMusicPosition(playingStream_);
}

bool SdlAudio::resting() const {
    if (!open_) return true;
    return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PAUSED;
}

}  // namespace pm
