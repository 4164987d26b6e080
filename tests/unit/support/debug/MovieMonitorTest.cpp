/*
 * Tests the on-screen monitor for frame rate, memory and stage size, first alone and then in the
 * headless game. frame() takes a time in milliseconds and a child count; it counts frames and
 * renews the shown values once more than 1000 ms have passed, except the time per frame, which
 * from then on follows every frame. appendTo() turns the values into draw items. In the game the
 * monitor is one shared object, made by the first press of the menu key in debug mode.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/fakes/GameFixture.h"
#include "support/debug/MovieMonitor.h"
#include "support/model/LibConsts.h"
#include "tests/fakes/TestPlatform.h"

namespace pm::test {
namespace {

constexpr uint64_t kMiB = 1048576;

class Monitor : public ::testing::Test {
protected:
    // Halves and quarters of a MiB are exact in binary, so the three-decimal texts can be compared
    // exactly. frameRate supplies the second figure in "4 / 24".
    void SetUp() override {
        LibConsts::frameRate = 24;
        system.figures = ISystem::Memory{5 * kMiB, 40 * kMiB + kMiB / 2, kMiB / 4};
    }

    // `frames` frames from `startMs`, one millisecond apart.
    void burst(int64_t startMs, int frames) {
        for (int i = 0; i < frames; ++i) monitor.frame(startMs + i, 7);
    }

    TestPlatform platform{false};
    RecordingSystem& system = platform.system;
    MovieMonitor monitor;
};

// The label is also the key for value(), so its colon and trailing spaces must match exactly.
const char* const kValueLabels[] = {"FPS: ",   "Minute average: ", "ms per frame: ", "Direct: ", "Max direct: ",
                                    "Total: ", "Garbage: ",        "Width: ",        "Height: ", "Children: "};

// A gap of exactly 1000 ms is not enough; 1001 is. The four earlier frames make the count 4, and
// the frame that causes the refresh belongs to the next count. The time per frame is 1001 - 1000 =
// 1.
TEST_F(Monitor, EveryValueIsADashUntilMoreThanASecondHasPassed) {
    for (int64_t t : {0, 16, 500, 1000}) {
        monitor.frame(t, 7);
        for (const char* label : kValueLabels) EXPECT_EQ(monitor.value(label), "-") << label << " at " << t;
    }
    monitor.frame(1001, 7);
    EXPECT_EQ(monitor.value("FPS: "), "4 / 24");
    EXPECT_EQ(monitor.value("Minute average: "), "4");
    EXPECT_EQ(monitor.value("ms per frame: "), "1");
    EXPECT_EQ(monitor.value("Direct: "), "5.000");
    EXPECT_EQ(monitor.value("Max direct: "), "5.000");
    EXPECT_EQ(monitor.value("Total: "), "40.500");
    EXPECT_EQ(monitor.value("Garbage: "), "0.250");
    // The content is the 800x485 canvas; the fake screen it is stretched to is 1600x970.
    EXPECT_EQ(monitor.value("Width: "), "800 / 1600");
    EXPECT_EQ(monitor.value("Height: "), "485 / 970");
    EXPECT_EQ(monitor.value("Children: "), "7");
}

// The last refresh was at 1001, so 2001 is exactly 1000 ms later and changes nothing, while 2002
// refreshes. The frames at 1001, 1043 and 2001 give the count of 3, and 1043 - 1001 gives 42 ms.
TEST_F(Monitor, RefreshesAtMostOncePerSecondButTimesEveryFrame) {
    monitor.frame(1001, 7);
    monitor.frame(1043, 9);
    EXPECT_EQ(monitor.value("ms per frame: "), "42");
    EXPECT_EQ(monitor.value("Children: "), "7");
    monitor.frame(2001, 9);
    EXPECT_EQ(monitor.value("Children: "), "7");
    monitor.frame(2002, 9);
    EXPECT_EQ(monitor.value("Children: "), "9");
    EXPECT_EQ(monitor.value("FPS: "), "3 / 24");
}

TEST_F(Monitor, MaxDirectKeepsTheHighestFigure) {
    monitor.frame(1001, 7);
    // 1234 / 1048576 is about 0.0012, so the figure reads 2.001 while the maximum stays at the
    // earlier 5.
    system.figures->inUse = 2 * kMiB + 1234;
    monitor.frame(2002, 7);
    EXPECT_EQ(monitor.value("Direct: "), "2.001");
    EXPECT_EQ(monitor.value("Max direct: "), "5.000");
}

TEST_F(Monitor, MinuteAverageCoversOnlyTheLastSixtyCounts) {
    // Bursts 2 s apart: each burst's first frame stores the count of the burst before it.
    // 60 counts of 1, then 30 of 2: the last 60 average 1.5 (shown 2); 61 or more would show 1.
    for (int second = 0; second < 90; ++second) burst(second * 2000, second < 60 ? 1 : 2);
    // One more frame is needed to close the last burst, whose count of 2 would otherwise not be
    // stored. That is also the FPS shown.
    burst(90 * 2000, 1);
    EXPECT_EQ(monitor.value("Minute average: "), "2");
    EXPECT_EQ(monitor.value("FPS: "), "2 / 24");
}

// Counting from zero would refresh at 10500 already. Measured from its creation at 10000, the
// first refresh is due after 11000, so 11001 shows the one frame before it.
TEST_F(Monitor, AMonitorMadeLateCountsFromItsOwnStart) {
    platform.clock.advanceMs(10000);
    MovieMonitor late;
    late.frame(10500, 1);
    EXPECT_EQ(late.value("FPS: "), "-");
    late.frame(11001, 1);
    EXPECT_EQ(late.value("FPS: "), "1 / 24");
}

TEST_F(Monitor, DrawnAsColouredLinesOnADarkBackdropAtTheTopLeft) {
    monitor.frame(1001, 7);
    HeadlessDisplay display;
    DisplayList list;
    monitor.appendTo(list, display);
    ASSERT_FALSE(list.items.empty());
    // The backdrop must be the first item, because later items are drawn over it.
    const DrawItem& backdrop = list.items[0];
    EXPECT_EQ(backdrop.kind, DrawItem::Kind::Fill);
    // The mask keeps red, green and blue and drops the lowest byte; the opacity is checked
    // separately through alpha.
    EXPECT_EQ(backdrop.color & 0xFFFFFF00, 0u);
    EXPECT_FLOAT_EQ(backdrop.alpha, 0.8f);
    EXPECT_EQ(backdrop.rect.x, 0);
    EXPECT_EQ(backdrop.rect.y, 0);
    // Returns a pointer into list.items, valid only while the list is unchanged, or null when no
    // text item matches.
    auto find = [&](const std::string& text) -> const DrawItem* {
        for (const DrawItem& item : list.items) {
            if (item.kind == DrawItem::Kind::Text && item.source == text) return &item;
        }
        return nullptr;
    };
    for (const char* title : {"FPS MONITOR", "MEMORY MONITOR", "STAGE MONITOR"}) {
        ASSERT_NE(find(title), nullptr) << title;
        EXPECT_EQ(find(title)->color, 0xFFAA00FFu);
    }
    const DrawItem* label = find("Width: ");
    const DrawItem* value = find("800 / 1600");
    ASSERT_TRUE(label && value);
    EXPECT_EQ(label->color, 0xCCCCCCFFu);
    EXPECT_EQ(value->color, 0xFFFFFFFFu);
    EXPECT_EQ(label->rect.y, value->rect.y);
    // The value starts where its label ends; one unit of overlap is allowed. The bounds below
    // leave the same slack for text at the backdrop's edge.
    EXPECT_GE(value->rect.x, label->rect.x + label->rect.w - 1);
    for (const DrawItem& item : list.items) {
        if (item.kind != DrawItem::Kind::Text) continue;
        EXPECT_GE(item.fontSize, 10);
        EXPECT_LE(item.fontSize, 11);
        EXPECT_LE(item.rect.x + item.rect.w, backdrop.rect.w + 1);
        EXPECT_LE(item.rect.y + item.rect.h, backdrop.rect.h + 1);
    }
}

// The menu key in the whole headless game.
class MonitorInGame : public GameFixture {
protected:
    void startWith(bool debug) {
        // The old run must be gone before the new one is built. Assignment alone would create the
        // new run while the old one was still alive.
        run.reset();
        Options options;
        options.headless = true;
        options.dataDir = dataDir.string();
        options.settings["is_debug"] = debug ? "true" : "false";
        run = std::make_unique<HeadlessRun>(options, nullptr);
        toTitle();
    }
    // The title serves as the sign, as it is present whenever the monitor is drawn.
    bool drawn() {
        for (const DrawItem& item : run->host().displayList().items) {
            if (item.source == "FPS MONITOR") return true;
        }
        return false;
    }
};

// The monitor does not exist until the first press. Later presses only switch visible, so the
// hidden monitor is kept.
TEST_F(MonitorInGame, MenuKeyShowsAndHidesItWhenDebugging) {
    startWith(true);
    EXPECT_EQ(MovieMonitor::shared(), nullptr);
    EXPECT_FALSE(drawn());
    run->host().keyDown(DeviceKey::Menu);
    ASSERT_NE(MovieMonitor::shared(), nullptr);
    EXPECT_TRUE(MovieMonitor::shared()->visible);
    EXPECT_TRUE(drawn());
    const DisplayList& list = run->host().displayList();
    // The monitor lies on top of everything, so its last value ends the list; it is still a dash
    // because no second has passed.
    EXPECT_EQ(list.items.back().source, "-");
    run->host().keyDown(DeviceKey::Menu);
    EXPECT_FALSE(MovieMonitor::shared()->visible);
    EXPECT_FALSE(drawn());
    run->host().keyDown(DeviceKey::Menu);
    EXPECT_TRUE(drawn());
}

// Without debug mode the key must not even create the shared monitor.
TEST_F(MonitorInGame, MenuKeyDoesNothingOtherwise) {
    startWith(false);
    run->host().keyDown(DeviceKey::Menu);
    EXPECT_EQ(MovieMonitor::shared(), nullptr);
    EXPECT_FALSE(drawn());
}

TEST_F(MonitorInGame, EachDisplayedFrameRefreshesIt) {
    startWith(true);
    run->host().keyDown(DeviceKey::Menu);
    uint64_t before = run->host().displayList().revision;
    // Asking for the list again gives a new revision even though no time has passed, because the
    // visible monitor changes it.
    EXPECT_NE(run->host().displayList().revision, before);
    for (int i = 0; i < 60; ++i) {
        run->host().advanceTo(run->clock().nowUnits() + Clock::kTickUnits);
        // The result is not needed; asking for the list is what counts as displaying a frame and
        // feeds the monitor.
        run->host().displayList();
    }
    MovieMonitor* monitor = MovieMonitor::shared();
    // At 24 frames a second the 25th frame is the first more than 1000 ms after a refresh.
    EXPECT_EQ(monitor->value("FPS: "), "25 / 24");
    // A frame at 24 per second lasts 1000 / 24 = 41.67 ms, shown rounded as 42.
    EXPECT_EQ(monitor->value("ms per frame: "), "42");
    EXPECT_NE(monitor->value("Children: "), "-");
    EXPECT_EQ(monitor->value("Width: "), "800 / 1600");
    EXPECT_EQ(monitor->value("Height: "), "485 / 970");
}

}  // namespace
}  // namespace pm::test
