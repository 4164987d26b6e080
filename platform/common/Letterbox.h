#pragma once

#include <optional>

#include "platform/Geometry.h"

namespace pm {

// How the canvas covers a window: the phones stretch it unevenly over the whole screen; a desktop
// window keeps its shape and leaves black bars.
enum class CanvasFit { Stretch, Letterbox };

// The window rectangle, in the window's own units, that shows the canvas in a window of `w` x `h`.
// A letterboxed rectangle has whole-unit edges so that the bars are whole pixels.
Rect canvasArea(int w, int h, CanvasFit fit);

// The canvas point under window point (x, y) of a canvas shown in `area`; nothing on a bar. A
// stretched canvas fills the window, so every point maps, outside points to outside the canvas.
std::optional<Point> windowToCanvas(float x, float y, Rect area, CanvasFit fit);

}  // namespace pm
