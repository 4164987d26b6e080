/*
 * Implements the platform services by passing each call to the page's JavaScript through the
 * pmjs_* functions. Work that ends later follows one pattern: the callback is stored under a fresh
 * token, the page answers with that token, and the entry is removed as it is claimed, so a second
 * or unknown answer does nothing. Picture and sound callbacks run as the answer arrives, but
 * download results wait in a queue until pump() is called. Drawing sends the whole display list as
 * JSON, and only when it needs drawing.
 */
#include "programs/browser/BrowserPlatform.h"

#include <malloc.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>

#include "platform/common/UrlPolicy.h"
#include "programs/browser/JsBridge.h"

namespace pm {

namespace {

// A text the page allocated, taken over; nothing when it gave none.
std::optional<std::string> takeText(char* text) {
    // Null means there is no such text, which callers can tell apart from a text that is empty.
    if (!text) return std::nullopt;
    std::string s(text);
    std::free(text);
    return s;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

int groupNumber(SoundGroup group) { return group == SoundGroup::Music ? 0 : 1; }

}  // namespace

bool BrowserAssets::readText(const std::string& path, std::string& out) const {
    std::optional<std::string> text = takeText(pmjs_asset_text(path.c_str()));
    if (!text) return false;
    // Reached only on success; a failed read leaves out as it was.
    out = std::move(*text);
    return true;
}

bool BrowserAssets::exists(const std::string& path) const { return pmjs_asset_exists(path.c_str()) != 0; }

void ConsoleLog::write(const std::string& line) { pmjs_log(line.c_str()); }

void BrowserDisplay::present(const DisplayList& list) {
    if (needsDrawing(list)) draw(list);
    // The page fetches the pictures ahead once the frame of the scene they surround is on its way.
    if (aheadDue_ && drawnOnce_) {
        // Cleared before sending, so each list goes to the page once. Until a first frame has been
        // drawn the request stays pending.
        aheadDue_ = false;
        pmjs_preload(nlohmann::json(ahead_).dump().c_str());
    }
}

void BrowserDisplay::draw(const DisplayList& list) {
    // One compact array an item: kind, source, x, y, w, h, alpha, colour, font size, align, bold.
    nlohmann::json items = nlohmann::json::array();
    for (const DrawItem& item : list.items) {
        // The page reads these values by position, so the order here and in the page's drawing
        // code must change together.
        items.push_back({static_cast<int>(item.kind), item.source, item.rect.x, item.rect.y, item.rect.w, item.rect.h,
                         item.alpha, item.color, item.fontSize, static_cast<int>(item.align), item.bold ? 1 : 0});
    }
    // By default dump() throws on invalid UTF-8; with this handler a damaged text still draws,
    // with replacement characters.
    pmjs_draw(items.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    drawn_ = list.revision;
    drawnOnce_ = true;
    invalidated_ = false;
}

// Only notes the list, and present() sends it. A newer list replaces one not yet sent.
void BrowserDisplay::preload(const std::vector<std::string>& pictures) {
    ahead_ = pictures;
    aheadDue_ = true;
}

void BrowserDisplay::setRenderQuality(RenderQuality quality) {
    pmjs_set_low_quality(quality == RenderQuality::Low ? 1 : 0);
    invalidate();
}

void BrowserDisplay::addPicture(const std::string& name, const std::string& bytes, PictureAdded done) {
    // The limit is 16,777,216 bytes, so the cast to int below cannot overflow. A refusal calls
    // done before this method returns.
    if (bytes.empty() || bytes.size() > 16 * 1024 * 1024) {
        done(false);
        return;
    }
    int token = nextToken_++;
    // Stored before the page is called, so that an answer arriving during the call would find it.
    adding_[token] = std::move(done);
    pmjs_add_picture(token, name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

void BrowserDisplay::pictureAdded(int token, bool decoded) {
    auto it = adding_.find(token);
    if (it == adding_.end()) return;
    PictureAdded done = std::move(it->second);
    // Removed before done runs, because the callback may add another picture and so change the
    // map.
    adding_.erase(it);
    // Lists drawn earlier may name this picture, so the same revision has to be drawn again.
    if (decoded) invalidate();
    done(decoded);
}

float BrowserDisplay::measureText(const std::string& text, float fontSize, bool bold) {
    if (text.empty() || fontSize <= 0) return 0;
    return pmjs_measure_text(text.c_str(), fontSize, bold ? 1 : 0);
}

void BrowserDisplay::setFullScreen(bool on) { pmjs_set_full_screen(on ? 1 : 0); }

bool BrowserDisplay::fullScreen() const { return pmjs_full_screen() != 0; }

void BrowserAudio::load(const std::string& id, const std::string& path, Loaded done) {
    int token = nextToken_++;
    loading_[token] = std::move(done);
    pmjs_sound_load(token, id.c_str(), path.c_str());
}

void BrowserAudio::loaded(int token, bool ok) {
    auto it = loading_.find(token);
    if (it == loading_.end()) return;
    // Moved out and erased first, as for pictures: the callback may load another sound.
    Loaded done = std::move(it->second);
    loading_.erase(it);
    done(ok);
}

void BrowserAudio::play(const std::string& id, int repeats) { pmjs_sound_play(id.c_str(), repeats); }

void BrowserAudio::stopAll() { pmjs_sound_stop_all(); }

// A group number of -1 stands for the overall volume; groupNumber() gives only 0 and 1.
void BrowserAudio::setVolume(float volume) { pmjs_sound_volume(-1, std::clamp(volume, 0.0f, 1.0f)); }

void BrowserAudio::setGroup(const std::string& id, SoundGroup group) { pmjs_sound_group(id.c_str(), groupNumber(group)); }

void BrowserAudio::setGroupVolume(SoundGroup group, float volume) {
    pmjs_sound_volume(groupNumber(group), std::clamp(volume, 0.0f, 1.0f));
}

std::optional<std::string> LocalStorage::get(const std::string& key) { return takeText(pmjs_store_get(key.c_str())); }

bool LocalStorage::set(const std::string& key, const std::string& value) {
    return pmjs_store_set(key.c_str(), value.c_str()) != 0;
}

void LocalStorage::remove(const std::string& key) { pmjs_store_remove(key.c_str()); }

// Never calls done itself: even a refusal is queued for pump(), so a caller need not expect its
// callback before get() returns.
void FetchHttp::get(const std::string& url, const HttpLimits& limits, Done done) {
    auto refuse = [&](const std::string& why) {
        HttpResult r;
        r.outcome = HttpOutcome::SecurityError;
        r.error = why;
        finished_.emplace_back(std::move(r), std::move(done));
    };
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) {
        return refuse("only http and https addresses are fetched");
    }
    // Control characters, such as a line break, are refused anywhere in the address.
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; })) {
        return refuse("bad address");
    }
    const HttpLimits fallback;
    // Zero or a negative timeout means the default from HttpLimits.
    long totalMs = limits.totalTimeoutMs > 0 ? limits.totalTimeoutMs : fallback.totalTimeoutMs;
    // A request for 100 MiB is cut to 64 MiB, or 67,108,864 bytes, which also fits the int passed
    // on.
    size_t cap = std::min<size_t>(limits.maxBodyBytes, 64 * 1024 * 1024);
    int token = nextToken_++;
    running_[token] = std::move(done);
    pmjs_fetch(token, url.c_str(), static_cast<int>(totalMs), static_cast<int>(cap));
}

// Called when the page reports the end of a fetch. It only moves the result and its callback to
// the queue.
void FetchHttp::finished(int token, HttpResult result) {
    auto it = running_.find(token);
    if (it == running_.end()) return;
    finished_.emplace_back(std::move(result), std::move(it->second));
    running_.erase(it);
}

void FetchHttp::pump() {
    // A callback may start another download, which then waits for the next pump.
    std::vector<std::pair<HttpResult, Done>> ready;
    // Swapping empties finished_ before any callback runs. Without it, a refused get() inside a
    // callback would append to the vector being looped over.
    ready.swap(finished_);
    for (auto& [result, done] : ready) done(result);
}

void BrowserSystem::setKeepAwake(bool awake) { pmjs_keep_awake(awake ? 1 : 0); }

void BrowserSystem::exitApp() {
    exit_ = true;
    pmjs_exit();
}

bool BrowserSystem::openUrl(const std::string& url) {
    // What is opened is the address in the decision, not the one passed in.
    UrlDecision decision = desktopUrlFor(url);
    if (!decision.allowed) {
        log_.write("Error Log:\trefused to open " + url + ": " + decision.reason + " ");
        return false;
    }
    if (!pmjs_open_url(decision.url.c_str())) {
        log_.write("Error Log:\tthe browser did not open " + decision.url + " (a blocked pop-up) ");
        return false;
    }
    return true;
}

void BrowserSystem::setClipboard(const std::string& text) { pmjs_copy_text(text.c_str()); }

ISystem::Memory BrowserSystem::memory() const {
    Memory m;
    struct mallinfo info = mallinfo();
    m.inUse = static_cast<uint64_t>(info.uordblks);
    m.freeHeld = static_cast<uint64_t>(info.fordblks);
    // All of the game's memory is the one wasm memory, which never shrinks.
    m.privateBytes = static_cast<uint64_t>(__builtin_wasm_memory_size(0)) * 65536;
    return m;
}

}  // namespace pm
