#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/Display.h"

namespace pm {

// The on-screen performance monitor of development builds: frame rate, memory and display figures,
// drawn over everything at the top-left of the canvas. Refreshed once per displayed frame.
class MovieMonitor {
public:
    // One label and its value, in drawing order; a label without a value is a section title.
    struct Line {
        std::string label;
        std::string value;
        bool title = false;
    };

    // Starts counting from the app clock's now; every value shows "-" until the first refresh.
    MovieMonitor();

    // The menu key: creates the monitor hidden on the first press, then flips its visibility.
    static void toggleShared();
    static MovieMonitor* shared();
    static void resetShared();

    // One displayed frame at `nowMs`; `children` is the number of objects drawn under the monitor.
    void frame(int64_t nowMs, int children);
    // The monitor's backdrop and text, appended over what is already in `list`.
    void appendTo(DisplayList& list, IDisplay& display) const;
    // The three sections with their current values.
    std::vector<Line> lines() const;
    // The value shown beside `label` ("FPS: ", "Minute average: " ...), or "" for an unknown label.
    std::string value(const std::string& label) const;

    bool visible = false;

private:
    int fps_ = 0;
    int64_t ms_ = 0;
    int64_t lastTimeCheck_ = 0;
    double maxMemory_ = 0;
    int childrenCount_ = 0;
    std::deque<int> fpsVector_;
    bool refreshed_ = false;

    std::string framesPerSecond_ = "-";
    std::string averageFPS_ = "-";
    std::string msFrame_ = "-";
    std::string directMemory_ = "-";
    std::string directMemoryMax_ = "-";
    std::string veryTotalMemory_ = "-";
    std::string garbageMemory_ = "-";
    std::string widthPx_ = "-";
    std::string heightPx_ = "-";
    std::string nChildren_ = "-";
};

}  // namespace pm
