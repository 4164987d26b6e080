#pragma once

namespace pm {

// The design canvas every scene is laid out on; the platform stretches it to the screen.
inline constexpr float kCanvasWidth = 800.0f;
inline constexpr float kCanvasHeight = 485.0f;
// A finger's target (44 CSS pixels) in canvas units, on the smallest screen the game is held on:
// a 740x360 landscape phone. Stretched there, the canvas is drawn at 740/800 across and 360/485
// down, so 44 pixels are 48 units across and 59.3 down; letterboxed, 59.3 both ways.
inline constexpr float kFingerSize = 60.0f;
static_assert(kFingerSize >= 44.0f * kCanvasHeight / 360.0f && kFingerSize >= 44.0f * kCanvasWidth / 740.0f);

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
    // True when `o` lies wholly inside this one.
    bool containsRect(const Rect& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
    // The part of the rectangle on the 800x485 canvas (empty when none is).
    Rect onCanvas() const {
        float x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
        float x1 = x + w > kCanvasWidth ? kCanvasWidth : x + w, y1 = y + h > kCanvasHeight ? kCanvasHeight : y + h;
        return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
    }
    // True when the rectangle overlaps the 800x485 canvas at all.
    bool touchesCanvas() const { return x + w > 0 && y + h > 0 && x < kCanvasWidth && y < kCanvasHeight; }
};

}  // namespace pm
