#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/common/KeyValueStores.h"

namespace pm {

// The platform services on the browser's own APIs, through the page's script (JsBridge.h). Answers
// that a browser gives later (a decoded picture or sound, a finished fetch) come back by token.

// Game files: the page fetched every text file before the game started, so reading is synchronous.
class BrowserAssets : public IAssets {
public:
    bool readText(const std::string& path, std::string& out) const override;
    bool exists(const std::string& path) const override;
};

// Console lines go to the browser's console.
class ConsoleLog : public ILogSink {
public:
    void write(const std::string& line) override;
};

// The canvas: the page draws each new display list with the browser's own SVG and text rendering.
class BrowserDisplay : public IDisplay {
public:
    void present(const DisplayList& list) override;
    void preload(const std::vector<std::string>& pictures) override;
    void setRenderQuality(RenderQuality quality) override;
    void addPicture(const std::string& name, const std::string& bytes, PictureAdded done) override;
    float measureText(const std::string& text, float fontSize, bool bold = false) override;
    void setFullScreen(bool on) override;
    bool fullScreen() const override;

    // The next present draws even an unchanged list (the canvas was resized).
    void invalidate() { invalidated_ = true; }
    bool needsDrawing(const DisplayList& list) const { return invalidated_ || !drawnOnce_ || list.revision != drawn_; }
    void pictureAdded(int token, bool decoded);

private:
    void draw(const DisplayList& list);

    uint64_t drawn_ = 0;
    bool drawnOnce_ = false;
    bool invalidated_ = false;
    // The pictures to keep ready, and whether the page is still to hear of them.
    std::vector<std::string> ahead_;
    bool aheadDue_ = false;
    int nextToken_ = 1;
    std::map<int, PictureAdded> adding_;
};

// Web Audio: the page decodes the sounds in the background and starts its audio at the first tap.
class BrowserAudio : public IAudio {
public:
    void load(const std::string& id, const std::string& path, Loaded done) override;
    void play(const std::string& id, int repeats) override;
    void stopAll() override;
    void setVolume(float volume) override;
    void setAmbient(bool) override {}
    void setGroup(const std::string& id, SoundGroup group) override;
    void setGroupVolume(SoundGroup group, float volume) override;

    void loaded(int token, bool ok);

private:
    int nextToken_ = 1;
    std::map<int, Loaded> loading_;
};

// localStorage, one key a store.
class LocalStorage : public IKeyValueBackend {
public:
    std::optional<std::string> get(const std::string& key) override;
    bool set(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
};

// Downloads with fetch: only http and https, a time-out over the whole transfer and a cap on the
// body, as on the desktop. Outcomes wait until `pump` runs them on the game's turn.
class FetchHttp : public IHttp {
public:
    void get(const std::string& url, const HttpLimits& limits, Done done) override;
    void pump() override;
    size_t pending() const override { return running_.size() + finished_.size(); }

    void finished(int token, HttpResult result);

private:
    int nextToken_ = 1;
    std::map<int, Done> running_;
    std::vector<std::pair<HttpResult, Done>> finished_;
};

// Opening addresses in a new tab, the clipboard, the screen wake lock and leaving the page.
class BrowserSystem : public ISystem {
public:
    explicit BrowserSystem(ILogSink& log) : log_(log) {}
    void setKeepAwake(bool awake) override;
    void exitApp() override;
    bool openUrl(const std::string& url) override;
    void setClipboard(const std::string& text) override;
    Memory memory() const override;
    bool exitRequested() const { return exit_; }

private:
    ILogSink& log_;
    bool exit_ = false;
};

}  // namespace pm
