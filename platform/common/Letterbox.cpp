/*
 * Places the canvas in a window and maps window points back onto it. The area from the first
 * function is what the second one expects, with the same fit.
 */
#include "platform/common/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace pm {

Rect canvasArea(int w, int h, CanvasFit fit) {
    // A window of size 0 counts as 1, which keeps the scale above zero and the clamp bounds below
    // in order.
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (fit == CanvasFit::Stretch) return {0, 0, static_cast<float>(w), static_cast<float>(h)};
    double scale = std::min(w / static_cast<double>(kCanvasWidth), h / static_cast<double>(kCanvasHeight));
    // The side that fills the window keeps its full length; only the other one is rounded.
    int aw = std::clamp(static_cast<int>(std::lround(kCanvasWidth * scale)), 1, w);
    int ah = std::clamp(static_cast<int>(std::lround(kCanvasHeight * scale)), 1, h);
    // Integer halving puts an odd spare unit after the canvas: 5 spare units leave 2 before it and
    // 3 behind.
    return {static_cast<float>((w - aw) / 2), static_cast<float>((h - ah) / 2), static_cast<float>(aw),
            static_cast<float>(ah)};
}

std::optional<Point> windowToCanvas(float x, float y, Rect area, CanvasFit fit) {
    if (area.w <= 0 || area.h <= 0) return std::nullopt;
    if (fit == CanvasFit::Letterbox && !area.contains({x, y})) return std::nullopt;
    return Point{(x - area.x) * kCanvasWidth / area.w, (y - area.y) * kCanvasHeight / area.h};
}

}  // namespace pm
