#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace pm {

class SceneDirector;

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

private:
    std::unique_ptr<SceneDirector> director_;
    Services services_;
    DisplayList list_;
    std::string pressed_;  // the object under a pointer held down
    // The layers' revisions the list was last built from.
    std::array<uint64_t, 6> builtLayers_{};
};

}  // namespace pm
