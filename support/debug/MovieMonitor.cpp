/*
 * Counts displayed frames and, a little more than a second apart, turns the count, the memory
 * figures and the display sizes into ready-made strings. frame() is what changes these figures;
 * lines() lays them out as a table, from which value() looks up one entry and appendTo() draws the
 * whole. A single shared monitor sits in slot(): toggleShared() creates it, and shared() gives
 * null until then.
 */
#include "support/debug/MovieMonitor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "support/model/LibConsts.h"
#include "platform/Geometry.h"
#include "platform/Services.h"
#include "support/utils/ProcessState.h"

namespace pm {

namespace {

const ResetAtRestart kReset{&MovieMonitor::resetShared};


// One entry is added per refresh, so 60 entries cover about a minute, which is what "Minute
// average" shows.
constexpr size_t kMaxCounts = 60;
constexpr int64_t kRefreshMs = 1000;
// The phone's 9px text is unreadable on the 800x485 canvas; this is the smallest that reads.
constexpr float kFontSize = 10.5f;
constexpr float kLineHeight = 13;
constexpr float kPadding = 4;
constexpr uint32_t kTitleColour = 0xFFAA00FF;
constexpr uint32_t kLabelColour = 0xCCCCCCFF;
constexpr uint32_t kValueColour = 0xFFFFFFFF;
constexpr uint32_t kBackdrop = 0x000000FF;
constexpr float kBackdropAlpha = 0.8f;

std::unique_ptr<MovieMonitor>& slot() {
    static std::unique_ptr<MovieMonitor> monitor;
    return monitor;
}

std::string mebibytes(double bytes) {
    char text[32];
    // Three decimals: 1572864 bytes read "1.500".
    std::snprintf(text, sizeof text, "%.3f", bytes / 1048576.0);
    return text;
}

int64_t clockNow() { return services().clock ? services().clock->nowMs() : 0; }

}  // namespace

// Counting starts when the monitor does, so a monitor made late does not begin with a second of
// no frames in its average.
MovieMonitor::MovieMonitor() : ms_(clockNow()), lastTimeCheck_(clockNow()) {}

void MovieMonitor::toggleShared() {
    if (!slot()) slot() = std::make_unique<MovieMonitor>();
    // A new monitor starts hidden, so the first press already shows it. Later presses keep the
    // same object, with its averages and memory peak.
    slot()->visible = !slot()->visible;
}

MovieMonitor* MovieMonitor::shared() { return slot().get(); }
// Destroys the monitor, so a pointer taken from shared() earlier must not be used afterwards.
void MovieMonitor::resetShared() { slot().reset(); }

void MovieMonitor::frame(int64_t nowMs, int children) {
    // The test comes before this frame is counted. With the last check at 0 and frames every 100
    // ms, the frame at 1000 does not refresh yet; the one at 1100 records 10 and then counts as
    // the first of the next interval.
    if (nowMs - kRefreshMs > lastTimeCheck_) {
        fpsVector_.push_back(fps_);
        while (fpsVector_.size() > kMaxCounts) fpsVector_.pop_front();
        // The count was pushed just above, so the size is never zero here. Counts of 28, 30 and 31
        // average 29.67 and show as "30".
        double sum = std::accumulate(fpsVector_.begin(), fpsVector_.end(), 0.0);
        averageFPS_ = std::to_string(static_cast<int64_t>(std::lround(sum / fpsVector_.size())));

        ISystem::Memory memory = services().system ? services().system->memory() : ISystem::Memory{};
        double direct = static_cast<double>(memory.inUse);
        // The peak is sampled at refreshes only, so a short rise between two of them is not seen.
        maxMemory_ = std::max(maxMemory_, direct);
        directMemory_ = mebibytes(direct);
        directMemoryMax_ = mebibytes(maxMemory_);
        veryTotalMemory_ = mebibytes(static_cast<double>(memory.privateBytes));
        garbageMemory_ = mebibytes(static_cast<double>(memory.freeHeld));

        framesPerSecond_ = std::to_string(fps_) + " / " + std::to_string(LibConsts::frameRate);
        // Content first, in the canvas units it is laid out in, then the screen it is stretched to:
        // the pair shows the stretch at a glance.
        int width = services().device ? services().device->screenWidth() : 0;
        int height = services().device ? services().device->screenHeight() : 0;
        widthPx_ = std::to_string(static_cast<int>(kCanvasWidth)) + " / " + std::to_string(width);
        heightPx_ = std::to_string(static_cast<int>(kCanvasHeight)) + " / " + std::to_string(height);
        childrenCount_ = children;
        nChildren_ = std::to_string(childrenCount_);

        fps_ = 0;
        // Taken from this frame rather than moved on by 1000, so a long stall leads to one refresh
        // and not to a burst of them.
        lastTimeCheck_ = nowMs;
        refreshed_ = true;
    }
    ++fps_;
    // Shown only from the first refresh on, so that every value reads "-" until then.
    if (refreshed_) msFrame_ = std::to_string(nowMs - ms_);
    // Updated on every frame, also while "-" is still shown, so the first figure displayed is the
    // gap between two frames and not the time since the monitor was made.
    ms_ = nowMs;
}

std::vector<MovieMonitor::Line> MovieMonitor::lines() const {
    // The label texts, with their colon and space, are also the keys that value() compares
    // exactly.
    return {
        {"FPS MONITOR", "", true},
        {"FPS: ", framesPerSecond_},
        {"Minute average: ", averageFPS_},
        {"ms per frame: ", msFrame_},
        {"MEMORY MONITOR", "", true},
        {"Direct: ", directMemory_},
        {"Max direct: ", directMemoryMax_},
        {"Total: ", veryTotalMemory_},
        {"Garbage: ", garbageMemory_},
        {"STAGE MONITOR", "", true},
        {"Width: ", widthPx_},
        {"Height: ", heightPx_},
        {"Children: ", nChildren_},
    };
}

std::string MovieMonitor::value(const std::string& label) const {
    for (const Line& line : lines()) {
        if (!line.title && line.label == label) return line.value;
    }
    return "";
}

void MovieMonitor::appendTo(DisplayList& list, IDisplay& display) const {
    // A first pass finds the widest line, because the backdrop needs its size and has to enter the
    // list before the text that lies over it.
    std::vector<Line> shown = lines();
    float width = 0;
    for (const Line& line : shown) {
        width = std::max(width, display.measureText(line.label + line.value, kFontSize));
    }
    // The 13 lines of 13 units and a padding of 4 above and below make a height of 177.
    Rect backdrop{0, 0, std::ceil(width) + 2 * kPadding, shown.size() * kLineHeight + 2 * kPadding};
    list.items.push_back(DrawItem::fill(backdrop, kBackdrop, kBackdropAlpha));

    float y = kPadding;
    for (const Line& line : shown) {
        float labelWidth = display.measureText(line.label, kFontSize);
        list.items.push_back(DrawItem::text(line.label, {kPadding, y, labelWidth + 1, kLineHeight},
                                            {.size = kFontSize,
                                             .color = line.title ? kTitleColour : kLabelColour,
                                             .bold = line.title}));
        if (!line.title) {
            // The value starts where its own label ends, so values do not form a column. A title
            // has no value and adds a single item.
            Rect value{kPadding + labelWidth, y, display.measureText(line.value, kFontSize) + 1, kLineHeight};
            list.items.push_back(DrawItem::text(line.value, value, {.size = kFontSize, .color = kValueColour}));
        }
        y += kLineHeight;
    }
}

}  // namespace pm
