#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace pm {

class SceneDirector;
class SceneObject;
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

    // What to draw now: every layer of the stack, bottom first. Its revision changes whenever
    // anything visible does. The first list of a newly entered scene also hands the display the
    // pictures to keep ready: those of this scene and of the scenes it leads to.
    const DisplayList& displayList();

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
    // What the player sees, as one stack of layers, bottom first: the scene, the promotion strip,
    // the hint with its button, the keyboard's outlines, the share panel, the splash, adverts, a
    // toast, the dialog, the performance monitor. Drawing walks it up from the topmost opaque layer;
    // input walks it down, and the first layer that is modal or holds the point takes it.
    enum class LayerId { Scene, Strip, Hint, Controls, SharePanel, Splash, Adverts, Toast, Dialog, Monitor };
    struct Layer {
        LayerId id;
        const char* name;  // for a person reading a recording
        // Changes whenever what it draws does.
        std::function<uint64_t()> revision;
        std::function<void(DisplayList&)> draw;
        // Covers the whole canvas: the layers under it are not drawn.
        std::function<bool()> opaque;
        // Takes every input while true, wherever it falls.
        std::function<bool()> modal;
        // A press or a tap at the point is its own.
        std::function<bool(Point)> holds;
        // Handles a tap it took.
        std::function<void(Point)> tap;
    };
    // Where an input at a point lands: the layer that takes it and, on the scene, the object there.
    struct Landing {
        const Layer* layer;
        SceneObject* object = nullptr;
        bool modal() const { return layer->modal && layer->modal(); }
    };
    void buildLayers();
    // The topmost layer that is modal or holds `p`.
    const Layer& layerAt(Point p);
    Landing landingAt(Point p);
    // The scene's words for a recording: the scene, and what took the input there.
    std::string aboutLanding(const Landing& at) const;
    // Hands a tap to the layer it landed on.
    void take(const Landing& at, Point p);
    // A tap that reached the scene layer: it answers the hint and taps the object there.
    void tapScene(SceneObject* object);
    // Presses the open dialog's button at `p`, noted by the button's index.
    void answerDialog(Point p);
    // Moves the promotion strip to where it belongs on the current scene.
    void placeStrip();
    // Tells the player, once a run, that what they do now may not be kept.
    void noticeStoresNotKept();
    // Hands the display the pictures around the scene, once for each scene entry.
    void handPicturesAhead();

    InputListener inputListener_;
    int inputDepth_ = 0;        // inputs being handled now
    bool pointerHeld_ = false;  // a press has begun and not ended
    std::unique_ptr<SceneDirector> director_;
    Services services_;
    DisplayList list_;
    std::string pressed_;  // the object under a pointer held down
    std::unique_ptr<DesktopControls> controls_;
    std::unique_ptr<HintEngine> hints_;
    std::vector<Layer> layers_;
    // The layers' revisions the list was last built from, bottom first.
    std::vector<uint64_t> builtLayers_;
    uint64_t monitorFrames_ = 0;  // frames the shown monitor was drawn in
    // The scene entry whose pictures the display was last handed.
    std::optional<uint64_t> picturesAheadEntry_;
};

}  // namespace pm
