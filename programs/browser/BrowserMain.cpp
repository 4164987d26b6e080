// The browser program: the platform services on the page's APIs, driving the same host as the window.
// The page calls the pm_* exports below for every event, synchronously inside the browser's own
// handler, so that what a browser allows only in a user gesture (sound, full screen, the clipboard,
// a new tab) works from a tap.

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "game/hints/Hints.h"
#include "game/engine/SceneDirector.h"
#include "host/AppHost.h"
#include "host/DesktopControls.h"
#include "platform/AlertDialog.h"
#include "platform/Clock.h"
#include "platform/Lifecycle.h"
#include "platform/Services.h"
#include "platform/Toast.h"
#include "platform/common/AnalyticsFile.h"
#include "platform/common/ConfiguredDevice.h"
#include "platform/common/DemoAdNetwork.h"
#include "platform/common/DesktopRateDialog.h"
#include "platform/common/DesktopShareUtility.h"
#include "platform/common/KeyValueStores.h"
#include "platform/common/Options.h"
#include "platform/common/PageOptions.h"
#include "programs/browser/BrowserPlatform.h"
#include "programs/browser/JsBridge.h"

namespace pm {

namespace {

// The browser's share sheet where it has one (Web Share), else the desktop's share panel.
class BrowserShareUtility : public IExtension {
public:
    BrowserShareUtility(SharePanel& panel, Toast& toast, ILogSink& log) : desktop_(panel, toast, log) {}

    nlohmann::json call(const std::string& name, const std::vector<nlohmann::json>& args) override {
        if (name == "shareText") {
            auto text = [&](size_t i) { return i < args.size() && args[i].is_string() ? args[i].get<std::string>() : ""; };
            if (pmjs_share_text((text(0) + "\n\n" + text(1)).c_str())) return nullptr;
        }
        return desktop_.call(name, args);
    }
    void setStatusListener(StatusListener listener) override { desktop_.setStatusListener(std::move(listener)); }
    void dispose() override { desktop_.dispose(); }

private:
    DesktopShareUtility desktop_;
};

// Everything one run of the game in the page owns.
struct Program {
    ConsoleLog log;
    BrowserAssets assets;
    BrowserDisplay display;
    BrowserAudio audio;
    LocalStorage storage;
    KeyValueStores stores{storage, log, [] { return static_cast<int64_t>(pmjs_epoch_ms()); }};
    BrowserSystem system{log};
    FetchHttp http;
    Options options;
    std::unique_ptr<ConfiguredDevice> device;
    Clock clock;
    LifecycleEvents lifecycle;
    AlertDialog dialog;
    Toast toast{clock};
    SharePanel sharePanel{system, toast};
    std::unique_ptr<DemoAdNetwork> ads;
    std::unique_ptr<AnalyticsFile> analytics;
    std::unique_ptr<BrowserShareUtility> share;
    std::unique_ptr<DesktopRateDialog> rate;
    std::unique_ptr<AppHost> host;
    double startMs = 0;
    bool firstFrameLogged = false;
    bool roomReached = false;

    Clock::Units now() const { return static_cast<Clock::Units>((pmjs_now_ms() - startMs) * Clock::kUnitsPerMs); }

    void start(const std::string& query, const std::string& base, const std::string& browserLanguage, int w, int h) {
        startMs = pmjs_now_ms();
        options = optionsFromPageQuery(query, base, log);
        device = std::make_unique<ConfiguredDevice>(options, languageFromLocale(browserLanguage), w, h);
        if (options.device != "desktop") ads = std::make_unique<DemoAdNetwork>(clock, DemoAdNetwork::fillFromText(options.ads));
        // The analytics queue lives in the page's memory: a real service would upload it.
        std::error_code ec;
        std::filesystem::create_directories("/pellimore", ec);
        analytics = std::make_unique<AnalyticsFile>("/pellimore/analytics.jsonl", clock, log);
        share = std::make_unique<BrowserShareUtility>(sharePanel, toast, log);
        rate = std::make_unique<DesktopRateDialog>(stores, dialog, system, log);

        Services s;
        s.display = &display;
        s.audio = &audio;
        s.stores = &stores;
        s.device = device.get();
        s.system = &system;
        s.assets = &assets;
        s.log = &log;
        s.clock = &clock;
        s.lifecycle = &lifecycle;
        s.dialog = &dialog;
        s.http = &http;
        s.extensions = ads.get();
        s.overlay = ads.get();
        s.analytics = analytics.get();
        s.shareUtility = share.get();
        s.sharePanel = &sharePanel;
        s.rateDialog = rate.get();
        s.toast = &toast;
        host = std::make_unique<AppHost>(s, options.settings);
        host->activate();
    }

    bool running() const { return host && !system.exitRequested(); }

    // Time and finished downloads up to now.
    void advance() {
        host->pumpEvents();
        host->advanceTo(now());
    }

    // Asks for a frame when the picture changed.
    void step() {
        if (!running()) return;
        advance();
        if (running() && display.needsDrawing(host->displayList())) pmjs_request_frame();
    }

    // Draws what changed without asking for another frame: the page steps again after the frame,
    // and a frame asked for here, before the list is drawn, would run with nothing to draw.
    void frame() {
        if (!running()) return;
        advance();
        if (!running()) return;
        const DisplayList& list = host->displayList();
        bool drawing = display.needsDrawing(list);
        display.present(list);
        if (drawing && !firstFrameLogged) {
            firstFrameLogged = true;
            log.write("Traced Log:\tfirst frame after " + std::to_string(static_cast<int>(pmjs_now_ms())) +
                      " ms of the page ");
        }
        // The page keeps the rest of the site once the first room is in.
        if (!roomReached && SceneDirector::levelOf(host->director().scene()) > 0) {
            roomReached = true;
            pmjs_room_reached();
        }
    }

    double waitMs() const {
        if (!running()) return -1;
        Clock::Units ahead = host->clock().nextDue() - now();
        return ahead <= 0 ? 0 : static_cast<double>(ahead) / Clock::kUnitsPerMs;
    }
};

Program* program = nullptr;

// Every input first brings the clock to now, as the window does before it handles an event.
bool ready() {
    if (!program || !program->running()) return false;
    program->host->advanceTo(program->now());
    return program->running();
}

}  // namespace

}  // namespace pm

using pm::program;

extern "C" {

// Starts the game; 1 when the canvas keeps its shape (letterboxed), 0 when it is stretched (a phone).
EMSCRIPTEN_KEEPALIVE int pm_start(const char* query, const char* base, const char* language, int w, int h) {
    if (program) return 1;
    program = new pm::Program();
    program->start(query, base, language, w, h);
    return program->options.device == "desktop" ? 1 : 0;
}

// Runs what is due; the milliseconds until the next thing is due, or -1 once the game has ended.
EMSCRIPTEN_KEEPALIVE double pm_step() {
    if (!program) return -1;
    program->step();
    return program->waitMs();
}

// An animation frame: draws the display list when it changed.
EMSCRIPTEN_KEEPALIVE void pm_frame() {
    if (program) program->frame();
}

// A pointer at canvas point (x, y): 0 press, 1 move while pressed, 2 release, 3 a press that ended off
// the canvas.
EMSCRIPTEN_KEEPALIVE void pm_pointer(int kind, float x, float y) {
    if (!pm::ready()) return;
    pm::AppHost& host = *program->host;
    switch (kind) {
        case 0: host.pointerDown({x, y}); break;
        case 1: host.pointerMove({x, y}); break;
        case 2: host.pointerUp({x, y}); break;
        default: host.pointerCancel(); break;
    }
}

// A key of keyboard play (ControlKey's order: Tab, ShiftTab, Enter, Left, Right, Escape, Reveal, Unreveal).
EMSCRIPTEN_KEEPALIVE void pm_control(int key) {
    if (!pm::ready() || key < 0 || key > static_cast<int>(pm::ControlKey::Unreveal)) return;
    program->host->controlKey(static_cast<pm::ControlKey>(key));
}

// A device key: 0 back, 1 menu, 2 home.
EMSCRIPTEN_KEEPALIVE void pm_device_key(int key) {
    if (!pm::ready() || key < 0 || key > 2) return;
    program->host->keyDown(static_cast<pm::DeviceKey>(key));
}

EMSCRIPTEN_KEEPALIVE void pm_hint() {
    if (pm::ready()) program->host->requestHint();
}

// The page was hidden (0) or shown again (1).
EMSCRIPTEN_KEEPALIVE void pm_visibility(int visible) {
    if (!pm::ready()) return;
    if (visible) {
        program->host->activate();
    } else {
        // The release of a key held while the page is hidden never arrives.
        program->host->controlKey(pm::ControlKey::Unreveal);
        program->host->deactivate();
    }
}

// The canvas's new size in device pixels.
EMSCRIPTEN_KEEPALIVE void pm_resize(int w, int h) {
    if (!program || !program->device) return;
    program->device->setScreen(w, h);
    program->display.invalidate();
    pmjs_request_frame();
}

EMSCRIPTEN_KEEPALIVE void pm_picture_added(int token, int decoded) {
    if (program) program->display.pictureAdded(token, decoded != 0);
}

// The browser will not keep the stores past this visit.
EMSCRIPTEN_KEEPALIVE void pm_stores_refused() {
    if (program) program->stores.reportTrouble();
}

EMSCRIPTEN_KEEPALIVE void pm_sound_loaded(int token, int ok) {
    if (program) program->audio.loaded(token, ok != 0);
}

// A fetch ended: outcome 0 complete, 1 refused (security), 2 failed; the body's bytes when complete.
EMSCRIPTEN_KEEPALIVE void pm_fetch_done(int token, int outcome, int status, const char* body, int length,
                                        const char* error) {
    if (!program) return;
    pm::HttpResult result;
    result.outcome = outcome == 0   ? pm::HttpOutcome::Complete
                     : outcome == 1 ? pm::HttpOutcome::SecurityError
                                    : pm::HttpOutcome::IoError;
    result.status = status;
    if (body && length > 0) result.body.assign(body, static_cast<size_t>(length));
    if (error) result.error = error;
    program->http.finished(token, std::move(result));
}

}  // extern "C"

int main() { return 0; }
