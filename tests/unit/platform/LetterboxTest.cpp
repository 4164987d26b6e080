#include <gtest/gtest.h>

#include <cmath>

#include "platform/common/Letterbox.h"

namespace pm {

// Windows wider and taller than the canvas, and of its shape; a click on a bar hits nothing.
TEST(Letterbox, TheCanvasKeepsItsShapeAndBarsTakeNoClicks) {
    struct Case {
        int w, h;
        Rect area;
        Point window;                  // a click
        std::optional<Point> canvas;   // where it lands
    };
    const Case cases[] = {
        {800, 485, {0, 0, 800, 485}, {400, 242}, Point{400, 242}},
        {1600, 970, {0, 0, 1600, 970}, {1599, 969}, Point{799.5f, 484.5f}},
        // Wider: bars left and right.
        {1280, 720, {46, 0, 1188, 720}, {46 + 594, 360}, Point{400, 242.5f}},
        {1280, 720, {46, 0, 1188, 720}, {20, 360}, std::nullopt},
        {1280, 720, {46, 0, 1188, 720}, {1240, 100}, std::nullopt},
        {1280, 720, {46, 0, 1188, 720}, {46, 0}, Point{0, 0}},
        {1280, 720, {46, 0, 1188, 720}, {1234, 0}, std::nullopt},
        // Taller: bars above and below.
        {800, 800, {0, 157, 800, 485}, {400, 100}, std::nullopt},
        {800, 800, {0, 157, 800, 485}, {400, 700}, std::nullopt},
        {800, 800, {0, 157, 800, 485}, {400, 157}, Point{400, 0}},
        {600, 1000, {0, 318, 600, 364}, {300, 500}, Point{400, (500 - 318) * 485.0f / 364}},
    };
    for (const Case& c : cases) {
        Rect area = canvasArea(c.w, c.h, CanvasFit::Letterbox);
        EXPECT_EQ(area.x, c.area.x) << c.w << "x" << c.h;
        EXPECT_EQ(area.y, c.area.y) << c.w << "x" << c.h;
        EXPECT_EQ(area.w, c.area.w) << c.w << "x" << c.h;
        EXPECT_EQ(area.h, c.area.h) << c.w << "x" << c.h;
        // The shape within a pixel of rounding.
        EXPECT_NEAR(area.w / area.h, 800.0 / 485.0, 2.0 / area.h) << c.w << "x" << c.h;
        std::optional<Point> got = windowToCanvas(c.window.x, c.window.y, area, CanvasFit::Letterbox);
        ASSERT_EQ(got.has_value(), c.canvas.has_value())
            << c.w << "x" << c.h << " at " << c.window.x << "," << c.window.y;
        if (got) {
            EXPECT_NEAR(got->x, c.canvas->x, 1e-3) << c.w << "x" << c.h;
            EXPECT_NEAR(got->y, c.canvas->y, 1e-3) << c.w << "x" << c.h;
        }
    }
}

// The phones stretch unevenly over the whole screen, and every point maps as it always did.
TEST(Letterbox, APhoneStretchesOverTheWholeScreen) {
    Rect area = canvasArea(1280, 720, CanvasFit::Stretch);
    EXPECT_EQ(area.w, 1280);
    EXPECT_EQ(area.h, 720);
    std::optional<Point> p = windowToCanvas(640, 360, area, CanvasFit::Stretch);
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->x, 400);
    EXPECT_FLOAT_EQ(p->y, 242.5f);
    std::optional<Point> outside = windowToCanvas(1300, 10, area, CanvasFit::Stretch);
    ASSERT_TRUE(outside);
    EXPECT_GT(outside->x, 800);
}

}  // namespace pm
