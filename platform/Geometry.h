#pragma once

namespace pm {

// The design canvas every scene is laid out on; the platform stretches it to the screen.
inline constexpr float kCanvasWidth = 800.0f;
inline constexpr float kCanvasHeight = 485.0f;
// A finger's target (44 CSS pixels) in canvas units, on the smallest screen the game is held on:
// a 740x360 landscape phone, where the canvas is drawn at 360/485 of its size.
inline constexpr float kFingerSize = 60.0f;

struct Point {
    float x = 0;
    float y = 0;
};

struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    // True when the two rectangles share some area.
    bool overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    // True when the rectangle overlaps the 800x485 canvas at all.
    bool touchesCanvas() const { return x + w > 0 && y + h > 0 && x < kCanvasWidth && y < kCanvasHeight; }
};

}  // namespace pm
