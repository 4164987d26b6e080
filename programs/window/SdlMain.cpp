#include "programs/window/SdlMain.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <malloc.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "game/hints/Hints.h"
#include "host/AppHost.h"
#include "host/SessionRecorder.h"
#include "host/DesktopControls.h"
#include "platform/AlertDialog.h"
#include "platform/Clock.h"
#include "platform/Lifecycle.h"
#include "platform/Services.h"
#include "platform/common/ConfiguredDevice.h"
#include "platform/common/ConsoleLog.h"
#include "platform/common/DesktopServices.h"
#include "platform/common/FileAssets.h"
#include "platform/common/DataFolderLock.h"
#include "platform/common/FileStores.h"
#include "platform/common/Letterbox.h"
#include "platform/common/RecordFile.h"
#include "platform/common/SettingsPlace.h"
#include "programs/window/SdlAudio.h"
#include "programs/window/SdlDisplay.h"
#include "programs/window/SdlSystem.h"
#include "programs/window/SdlWindow.h"
#include "support/model/LibConsts.h"

namespace pm {

namespace {

// About the canvas's shape; shrunk on desktops smaller than that.
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 776;
constexpr double kSlowFrameMs = 16;
// A timer far ahead still lets the loop look at the clock now and then.
constexpr int kLongestWaitMs = 1000;
constexpr int kDownloadPollMs = 10;

// SDL and its satellite libraries, for as long as the window runs.
class SdlLibraries {
public:
    explicit SdlLibraries(ILogSink& log) {
        // The screen saver may run unless the game asks to keep the screen awake.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
            error_ = std::string("no display could be opened: ") + SDL_GetError();
            return;
        }
        if (!realDisplay()) {
            error_ = "no display could be opened: DISPLAY and WAYLAND_DISPLAY name none that works";
            return;
        }
        // Sound is started on its own so that a machine without it still gets the window; SdlAudio
        // reports when there is none.
        SDL_InitSubSystem(SDL_INIT_AUDIO);
        if (TTF_Init() != 0) log.write(std::string("Error Log:\tSDL_ttf could not start: ") + TTF_GetError() + " ");
        IMG_Init(IMG_INIT_PNG);
        ok_ = true;
    }
    ~SdlLibraries() {
        IMG_Quit();
        TTF_Quit();
        SDL_Quit();
    }
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;
    bool ok() const { return ok_; }
    // Why the libraries did not start; empty when they did.
    const std::string& error() const { return error_; }

private:
    // SDL falls back to a video driver that draws nowhere when no display answers; only a run that
    // asked for one by name gets it.
    static bool realDisplay() {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver) return false;
        std::string name = driver;
        if (name != "offscreen" && name != "dummy" && name != "evdev") return true;
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        return asked && name == asked;
    }

    bool ok_ = false;
    std::string error_;
};

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

// The first preferred locale as "zh_CN" style text; empty when the system names none.
std::string systemLocale() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string text;
    if (locales && locales[0].language) {
        text = locales[0].language;
        if (locales[0].country) text += std::string("_") + locales[0].country;
    }
    SDL_free(locales);
    return text;
}

// Real time since start in app clock units.
class RealTime {
public:
    Clock::Units now() const {
        Uint64 t = SDL_GetPerformanceCounter() - start_;
        // Whole seconds and the rest apart, so that the product cannot overflow.
        Uint64 perSecond = 1000 * Clock::kUnitsPerMs;
        return static_cast<Clock::Units>((t / frequency_) * perSecond + (t % frequency_) * perSecond / frequency_);
    }

private:
    Uint64 start_ = SDL_GetPerformanceCounter();
    Uint64 frequency_ = SDL_GetPerformanceFrequency();
};

std::optional<DeviceKey> deviceKeyFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK: return DeviceKey::Back;
        case SDLK_F1:
        case SDLK_MENU:
        case SDLK_APPLICATION: return DeviceKey::Menu;
        case SDLK_HOME:
        case SDLK_AC_HOME: return DeviceKey::Home;
        default: return std::nullopt;
    }
}

// The keys of keyboard play and the reveal (Space held); Escape answers an open dialog and is the
// back key otherwise.
std::optional<ControlKey> controlKeyFor(const SDL_Keysym& key) {
    switch (key.sym) {
        case SDLK_TAB: return (key.mod & KMOD_SHIFT) ? ControlKey::ShiftTab : ControlKey::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return ControlKey::Enter;
        case SDLK_LEFT: return ControlKey::Left;
        case SDLK_RIGHT: return ControlKey::Right;
        case SDLK_ESCAPE: return ControlKey::Escape;
        case SDLK_SPACE: return ControlKey::Reveal;
        default: return std::nullopt;
    }
}

// Alt+Enter, the other desktop key for full screen; a plain Enter still taps the focused object.
bool fullScreenEnter(const SDL_Keysym& key) {
    return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) &&
           !(key.mod & (KMOD_CTRL | KMOD_SHIFT | KMOD_GUI));
}

// Feeds one window's events and real time to the host and draws what it shows.
class WindowLoop {
public:
    WindowLoop(AppHost& host, SDL_Window* window, SdlDisplay& display, SdlSystem& system, ConfiguredDevice& device,
               bool screenFollowsWindow, ILogSink& log)
        : host_(host),
          window_(window),
          display_(display),
          system_(system),
          device_(device),
          screenFollowsWindow_(screenFollowsWindow),
          log_(log),
          fullScreen_(window) {
        // The settings' full screen goes through the display to this window's switch.
        display_.attachFullScreen(&fullScreen_);
    }
    ~WindowLoop() { display_.attachFullScreen(nullptr); }
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    void run() {
        setActive(true);
        while (!stopped()) {
            draw();
            SDL_Event event;
            bool got = SDL_WaitEventTimeout(&event, waitMs()) == 1;
            host_.pumpEvents();
            host_.advanceTo(now());
            if (stopped()) break;
            if (!got) continue;
            handleAndSettle(event);
            while (!stopped() && SDL_PollEvent(&event)) handleAndSettle(event);
        }
    }

    // A recorded session keeps the app clock on whole milliseconds and runs the timers an input
    // made due at once, as the script runner does after each command, so that its replay gives
    // every input on the same clock unit.
    void keepClockReplayable() { replayable_ = true; }

private:
    bool stopped() const { return quit_ || system_.exitRequested(); }

    int waitMs() {
        Clock::Units ahead = host_.clock().nextDue() - now();
        if (ahead <= 0) return 0;
        Clock::Units ms = (ahead + Clock::kUnitsPerMs - 1) / Clock::kUnitsPerMs;
        // A download that ends wakes nobody: look for it often while one runs.
        if (services().http && services().http->pending() > 0) ms = std::min<Clock::Units>(ms, kDownloadPollMs);
        return static_cast<int>(std::min<Clock::Units>(ms, kLongestWaitMs));
    }

    void draw() {
        display_.present(host_.displayList());
        if (!display_.lastPresentDrew()) return;
        if (!firstFrameLogged_) {
            firstFrameLogged_ = true;
            log_.write("Traced Log:\tfirst frame after " + std::to_string(SDL_GetTicks()) + " ms ");
        } else if (display_.lastPresentMs() > kSlowFrameMs) {
            log_.write("Traced Log:\tslow frame: " + std::to_string(static_cast<int>(display_.lastPresentMs())) +
                       " ms, " + std::to_string(display_.lastPresentUploaded()) + " pictures uploaded ");
        }
    }

    Clock::Units now() const {
        Clock::Units t = time_.now();
        return replayable_ ? t - t % Clock::kUnitsPerMs : t;
    }

    void handleAndSettle(const SDL_Event& event) {
        handle(event);
        if (replayable_ && !stopped()) host_.advanceTo(host_.clock().nowUnits());
    }

    // The canvas's rectangle in the window's own units (those of mouse events), read anew each
    // time: a resize or full screen may have changed it since the last event.
    Rect canvasInWindow() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return canvasArea(w, h, display_.fit());
    }

    // A window point on the canvas; a point on a letterbox bar maps to outside the canvas.
    Point toCanvas(float x, float y) const {
        Rect area = canvasInWindow();
        return *windowToCanvas(x, y, area, CanvasFit::Stretch);
    }

    // The canvas point of a press or release; nothing on a letterbox bar, where a click hits nothing.
    std::optional<Point> pressPoint(float x, float y) const {
        return windowToCanvas(x, y, canvasInWindow(), display_.fit());
    }
    std::optional<Point> fingerPoint(const SDL_TouchFingerEvent& f) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return pressPoint(f.x * w, f.y * h);
    }
    void press(std::optional<Point> p) {
        if (p) host_.pointerDown(*p);
    }
    // A release on a bar ends the press without a tap.
    void release(std::optional<Point> p) {
        if (p) {
            host_.pointerUp(*p);
        } else {
            host_.pointerCancel();
        }
    }

    void setActive(bool active) {
        if (active == active_) return;
        active_ = active;
        if (active) {
            host_.activate();
        } else {
            host_.deactivate();
        }
    }

    void handleWindow(const SDL_WindowEvent& e) {
        switch (e.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // The release of a key held while the window loses the focus never arrives.
                host_.controlKey(ControlKey::Unreveal);
                setActive(false);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_FOCUS_GAINED: setActive(true); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (screenFollowsWindow_) {
                    int w = 0, h = 0;
                    SDL_GetWindowSizeInPixels(window_, &w, &h);
                    device_.setScreen(w, h);
                }
                display_.invalidate();
                break;
            case SDL_WINDOWEVENT_EXPOSED: display_.invalidate(); break;
            default: break;
        }
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT: handleWindow(e.window); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as finger events too; their mouse copies would tap twice.
                if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    press(pressPoint(e.button.x, e.button.y));
                } else {
                    release(pressPoint(e.button.x, e.button.y));
                }
                break;
            case SDL_FINGERDOWN:
                // One finger at a time, as the game's taps expect.
                if (finger_) break;
                finger_ = e.tfinger.fingerId;
                press(fingerPoint(e.tfinger));
                break;
            case SDL_MOUSEMOTION:
                if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID) {
                    host_.pointerMove(toCanvas(e.motion.x, e.motion.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (finger_ && *finger_ == e.tfinger.fingerId) {
                    if (auto p = fingerPoint(e.tfinger)) host_.pointerMove(*p);
                }
                break;
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_SPACE) host_.controlKey(ControlKey::Unreveal);
                break;
            case SDL_FINGERUP:
                if (!finger_ || *finger_ != e.tfinger.fingerId) break;
                finger_.reset();
                release(fingerPoint(e.tfinger));
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) {
                    // The desktop's quit: at once, as closing the window does, without the game's dialog.
                    quit_ = true;
                } else if (e.key.keysym.sym == SDLK_F11 || fullScreenEnter(e.key.keysym)) {
                    fullScreen_.toggle();
                    // The canvas follows the window's size as it is read at the next frame.
                    display_.invalidate();
                } else if (e.key.keysym.sym == SDLK_h && !(e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
                    host_.requestHint();
                } else if (auto control = controlKeyFor(e.key.keysym)) {
                    host_.controlKey(*control);
                } else if (auto key = deviceKeyFor(e.key.keysym.sym)) {
                    host_.keyDown(*key);
                }
                break;
            case SDL_DISPLAYEVENT:
            case SDL_RENDER_TARGETS_RESET: display_.invalidate(); break;
            case SDL_RENDER_DEVICE_RESET: display_.resetDevice(); break;
            default: break;
        }
    }

    AppHost& host_;
    SDL_Window* window_;
    SdlDisplay& display_;
    SdlSystem& system_;
    ConfiguredDevice& device_;
    bool screenFollowsWindow_;
    ILogSink& log_;
    FullScreen fullScreen_;
    RealTime time_;
    bool quit_ = false;
    // The window comes to the front when it opens, as a phone app does at launch.
    bool active_ = false;
    bool firstFrameLogged_ = false;
    bool replayable_ = false;
    std::optional<SDL_FingerID> finger_;
};

}  // namespace

namespace {

// The log a window writes when --log names none: beside the stores of a data folder given on the
// command line, else in the desktop's state folder; empty when neither can be named.
std::filesystem::path defaultLogFile(const Options& options) {
    if (!options.dataDir.empty()) return std::filesystem::path(options.dataDir) / "pellimore.log";
    std::string state = xdgStateHome();
    if (state.empty()) return {};
    return std::filesystem::path(state) / "pellimore" / "pellimore.log";
}

}  // namespace

int runWindow(const Options& options, const char* argv0) {
    // Rasterised pictures are megabytes each and freed right after upload; above glibc's sliding
    // threshold they would stay in the heap of the thread that made them.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    // A plain start shows the player only what concerns them; the rest goes to the log file.
    ConsoleLog log(options.verbose             ? ConsoleLog::Terminal::Everything
                   : options.logFile.empty() ? ConsoleLog::Terminal::PlayerLines
                                             : ConsoleLog::Terminal::Nothing);
    if (!options.logFile.empty()) {
        std::string why;
        if (!log.appendTo(options.logFile, why)) {
            log.setTerminal(ConsoleLog::Terminal::Everything);
            log.write("Error Log:\tcannot open log file " + options.logFile + " (" + why + "); logging to standard error ");
        }
    }
    // The reason the game cannot run at all reaches the person who started it, even with --log.
    auto fatal = [&](const std::string& why) {
        log.fatal(why);
        return 1;
    };
    std::filesystem::path assetsRoot = findAssetsRoot(argv0);
    if (std::string problem = assetsProblem(assetsRoot); !problem.empty()) return fatal(problem);
    std::filesystem::path dataDir = options.dataDir;
    if (dataDir.empty() && xdgDataHomeIgnored()) {
        // SDL would take an empty XDG_DATA_HOME as a folder and put the stores at the root.
        std::string base = xdgDataHome();
        if (base.empty()) return fatal("no preference folder: neither XDG_DATA_HOME nor HOME names one");
        dataDir = std::filesystem::path(base) / "Pellimore" / "pellimore";
    } else if (dataDir.empty()) {
        char* pref = SDL_GetPrefPath("Pellimore", "pellimore");
        if (!pref) return fatal(std::string("no preference folder: ") + SDL_GetError());
        dataDir = pref;
        SDL_free(pref);
    }
    std::filesystem::path logFile = options.logFile.empty() ? defaultLogFile(options) : std::filesystem::path(options.logFile);
    // A recording that cannot be written ends the run before anything starts, as an unreadable script does.
    RecordFile record;
    if (!options.recordFile.empty()) {
        std::string why = recordRefusal(options.recordFile, "", logFile.string(), dataDir);
        if (!why.empty() || !record.open(options.recordFile, why)) {
            std::cerr << "pellimore: cannot record to " << options.recordFile << ": " << why << "\n";
            return 2;
        }
    }
    // One game at a time on a data folder: a second one would save over the first one's progress.
    DataFolderLock lock(dataDir);
    if (lock.busy()) return fatal(lock.why());
    // Only the game that holds the folder starts its log afresh: a refused second one would empty the first one's.
    if (options.logFile.empty() && !logFile.empty()) {
        std::string why;
        if (!log.startAfresh(logFile, why)) log.write("Error Log:\tcannot write the log file " + logFile.string() + ": " + why + " ");
    }
    SdlLibraries libraries(log);
    if (!libraries.ok()) return fatal(libraries.error());

    bool sized = options.windowWidth > 0 && options.windowHeight > 0;
    std::unique_ptr<SDL_Window, WindowDeleter> window(
        createGameWindow("Pellimore", sized ? options.windowWidth : kWindowWidth,
                         sized ? options.windowHeight : kWindowHeight, sized ? WindowSize::Exact : WindowSize::FitDesktop));
    if (!window) return fatal(std::string("no display could be opened: no window: ") + SDL_GetError());
    setWindowIcon(window.get(), assetsRoot, log);

    FileAssets assets(assetsRoot);
    SdlDisplay display(window.get(), assets, log);
    SdlAudio audio(assets, log);

    FileStores stores(dataDir, log);
    SettingsMove moved = placeSettings(stores, options);
    if (moved.outcome == SettingsMove::Outcome::Moved) log.notice(moved.text);
    if (moved.outcome == SettingsMove::Outcome::Failed) log.write("Error Log:\t" + moved.text + " ");
    if (moved.outcome == SettingsMove::Outcome::LeftBehind) log.write("Traced Log:\t" + moved.text + " ");

    int pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSizeInPixels(window.get(), &pixelsW, &pixelsH);
    ConfiguredDevice device(options, languageFromLocale(systemLocale()), pixelsW, pixelsH);
    SdlSystem system(log);
    DesktopServices desktop(options, stores, assets, log, DesktopServices::Own{display, audio, system, device});
    // The phones stretch the canvas unevenly over the screen; a desktop window keeps its shape.
    display.setFit(options.device == "desktop" ? CanvasFit::Letterbox : CanvasFit::Stretch);

    std::unique_ptr<SessionRecorder> recorder;
    if (record.isOpen()) {
        recorder = std::make_unique<SessionRecorder>([&](const std::string& line) { return record.writeLine(line); });
        // The stores as start-up will find them, before it writes any.
        recorder->header(recordingHeader(options, LibConsts::app_version, device.language(), device.screenWidth(),
                                         device.screenHeight(), stores.dir(), stores.elsewhere()));
    }

    AppHost host(desktop.services(), options.settings);
    if (recorder) {
        host.setInputListener([&](Clock::Units at, const std::string& command, const std::string& about) {
            recorder->input(at, command, about);
        });
    }
    // The command line's choice holds for this run; the stored one stays as the player left it.
    if (options.screenMode != Options::Screen::Stored) display.setFullScreen(options.screenMode == Options::Screen::Full);
    // The first frame's pictures rasterise on the background threads while the renderer starts.
    display.prefetch(host.displayList());
    if (!display.start()) return 1;
    WindowLoop loop(host, window.get(), display, system, device, options.screenWidth <= 0, log);
    if (recorder) loop.keepClockReplayable();
    loop.run();
    if (recorder) {
        recorder->finish(host.clock().nowUnits(), host);
        if (!recorder->ok()) {
            log.write("Error Log:\tthe recording to " + options.recordFile +
                      " is incomplete: a line could not be written ");
        }
    }
    return 0;
}

}  // namespace pm
