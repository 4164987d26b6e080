#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace pm {

// The headless twins of the platform services: deterministic, no window and no sound device, and
// each remembers what the game asked of it for the script runner's checks.

class HeadlessDisplay : public IDisplay {
public:
    void present(const DisplayList& list) override { last_ = list; }
    void preload(const std::vector<std::string>& pictures) override {
        ahead_ = pictures;
        ++handedAhead_;
    }
    void setRenderQuality(RenderQuality quality) override { quality_ = quality; }
    // A fixed advance per character keeps wrapping deterministic.
    float measureText(const std::string& text, float fontSize, bool bold = false) override;
    // Decodes with the window's own picture library, so the same bytes are refused here as there.
    bool addPicture(const std::string& name, const std::string& bytes);
    void addPicture(const std::string& name, const std::string& bytes, PictureAdded done) override {
        done(addPicture(name, bytes));
    }
    RenderQuality quality() const { return quality_; }
    // The pixel size of a picture added under `name`; false when none was.
    bool addedPicture(const std::string& name, int& w, int& h) const;
    const DisplayList& lastPresented() const { return last_; }
    // The pictures last handed over to keep ready, and how many times a list was handed over.
    const std::vector<std::string>& picturesAhead() const { return ahead_; }
    int handedAhead() const { return handedAhead_; }
    void setFullScreen(bool on) override { fullScreen_ = on; }
    bool fullScreen() const override { return fullScreen_; }

private:
    bool fullScreen_ = false;
    struct PixelSize {
        int w = 0;
        int h = 0;
    };
    std::map<std::string, PixelSize> added_;
    DisplayList last_;
    std::vector<std::string> ahead_;
    int handedAhead_ = 0;
    RenderQuality quality_ = RenderQuality::High;
};

class HeadlessAudio : public IAudio {
public:
    bool load(const std::string& id, const std::string& path);
    void load(const std::string& id, const std::string& path, Loaded done) override { done(load(id, path)); }
    void play(const std::string& id, int repeats) override;
    void stopAll() override;
    void setVolume(float volume) override { volume_ = volume; }
    void setAmbient(bool ambient) override { ambient_ = ambient; }
    void setGroup(const std::string& id, SoundGroup group) override { groups_[id] = group; }
    void setGroupVolume(SoundGroup group, float volume) override;

    // Plays started since the last mark, by sound id.
    const std::vector<std::string>& startedSinceMark() const { return started_; }
    void mark() { started_.clear(); }
    float volume() const { return volume_; }
    bool ambient() const { return ambient_; }
    float groupVolume(SoundGroup group) const { return groupVolumes_[static_cast<int>(group)]; }
    // What a playback of `id` would sound at now: the global volume times its group's.
    float volumeOf(const std::string& id) const;
    // Playbacks running now, by sound id. Nothing is decoded here, so there are no lengths: a sound
    // played with repeats (a music loop) runs until stopAll, one played once ends as it starts.
    const std::vector<std::string>& playing() const { return playing_; }

    IAssets* assets = nullptr;

private:
    std::vector<std::string> started_;
    std::vector<std::string> playing_;
    float volume_ = 1;
    bool ambient_ = false;
    std::map<std::string, SoundGroup> groups_;
    float groupVolumes_[2] = {1, 1};
};

class HeadlessSystem : public ISystem {
public:
    void setKeepAwake(bool awake) override { keepAwake_ = awake; }
    void exitApp() override { exitRequested_ = true; }
    bool openUrl(const std::string& url) override;
    void setClipboard(const std::string& text) override { clipboard_ = text; }

    bool exitRequested() const { return exitRequested_; }
    bool keepAwake() const { return keepAwake_; }
    const std::string& clipboard() const { return clipboard_; }
    const std::vector<std::string>& openedSinceMark() const { return opened_; }
    void mark() { opened_.clear(); }

    ILogSink* log = nullptr;

private:
    bool keepAwake_ = false;
    bool exitRequested_ = false;
    std::string clipboard_;
    std::vector<std::string> opened_;
};

// Console lines go on to `next` (standard error or a file) and are remembered since the last mark.
class CaptureLog : public ILogSink {
public:
    explicit CaptureLog(ILogSink* next) : next_(next) {}
    void write(const std::string& line) override;
    const std::vector<std::string>& sinceMark() const { return lines_; }
    void mark() { lines_.clear(); }

private:
    ILogSink* next_;
    std::vector<std::string> lines_;
};

}  // namespace pm
