#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace pm {

class SceneDirector;
class DesktopControls;
enum class ControlKey;
class HintEngine;
struct Hint;

// What a platform drives: it owns the game for one run, feeds it input and time, and draws what it
// shows. The desktop window and the headless runner both go through this one class.
class AppHost {
public:
    // Installs `services` and constructs the game; start-up has run when this returns.
    // `settingOverrides` are the --setting pairs of the command line.
    AppHost(const Services& services, const std::map<std::string, std::string>& settingOverrides);
    ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    // Pointer input in canvas units. A release over the object that was pressed taps it.
    void pointerDown(Point p);
    void pointerUp(Point p);
    // A whole tap at a canvas point.
    void tapAt(Point p);
    // A device key; the back key's default (leaving the app) applies unless the game prevents it.
    void keyDown(DeviceKey key);
    void activate();
    void deactivate();

    // Every input of the entry points here passes through noteInput first, as the script command
    // that gives it again ("pointer down 412 300", "key back") with the app clock's time, so that a
    // recording holds every kind of input: a new entry point notes its own command. An input given
    // while another one is being handled (the tap of Enter) belongs to that one and is not noted.
    // `about` is a word for a person reading the recording (what lies under a pointer).
    using InputListener =
        std::function<void(Clock::Units at, const std::string& command, const std::string& about)>;
    void setInputListener(InputListener listener);
    void noteInput(const std::string& command, const std::string& about = "");
    // A press that ends off the canvas (on a window's bar): it ends like a release that taps nothing.
    void pointerCancel();

    // Handles the downloads that have ended, on the game thread.
    void pumpEvents();
    // Runs time forward to `units` of the app clock (timers and 24 ticks a second).
    void advanceTo(Clock::Units units);
    Clock& clock();

    // What to draw now; its revision changes whenever anything visible does.
    const DisplayList& displayList();
    // Pictures the current and the neighbouring scenes use, for the display to rasterise ahead.
    std::vector<std::string> picturesInUse() const;

    SceneDirector& director();

    // Keyboard play and the hotspot reveal (host/DesktopControls.h): one of their keys, and the
    // pointer moving while pressed (a press held still on empty canvas reveals).
    void controlKey(ControlKey key);
    void pointerMove(Point p);
    DesktopControls& controls();

    // Hints: the player asks for the next one (the H key, the desktop's hint button).
    Hint requestHint();
    HintEngine& hints();
    // The desktop's hint button: shown on the desktop device only, outside the splash.
    bool hintButtonShown() const;
    static Rect hintButtonRect();

    // The button of the open dialog that a tap at `p` presses, by the display's text metrics; -1 for none.
    int dialogButtonAt(Point p);

private:
    // Moves the promotion strip to where it belongs on the current scene.
    void placeStrip();
    // Tells the player, once a run, that what they do now may not be kept.
    void noticeStoresNotKept();

    InputListener inputListener_;
    int inputDepth_ = 0;        // inputs being handled now
    bool pointerHeld_ = false;  // a press has begun and not ended
    std::unique_ptr<SceneDirector> director_;
    Services services_;
    DisplayList list_;
    std::string pressed_;  // the object under a pointer held down
    std::unique_ptr<DesktopControls> controls_;
    // The layers' revisions the list was last built from.
    std::array<uint64_t, 7> builtLayers_{};
    std::unique_ptr<HintEngine> hints_;
    uint64_t builtHints_ = 0;
};

}  // namespace pm
