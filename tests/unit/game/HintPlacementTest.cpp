#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Hints.h"
#include "game/SceneDirector.h"
#include "game/SceneObject.h"
#include "tests/fakes/ScriptedGame.h"

namespace pm::test {
namespace {

bool onCanvas(Rect r) { return r.x >= 0 && r.y >= 0 && r.x + r.w <= kCanvasWidth && r.y + r.h <= kCanvasHeight; }

// The hint's text box goes to the side that leaves what it is about in sight; the rects are the
// rooms' own (the ring round level 5's picture frame, level 9's blackboard, level 8's 6594 panel).
TEST(HintPlacement, TheTextBoxKeepsClearOfWhatTheHintIsAbout) {
    const struct {
        const char* what;
        std::vector<Rect> keepClear;
        bool atTop;
    } cases[] = {
        {"nothing to keep clear", {}, true},
        {"level 5: ring round the picture frame", {HintEngine::ringRect({30, 76, 160, 200})}, false},
        {"level 9: the blackboard named as the clue", {{156, 46, 84, 78}}, false},
        {"level 8: the 6594 panel in scene 134", {{232, 60, 228, 100}}, false},
        {"a ring at the bottom", {HintEngine::ringRect({236, 396, 190, 62})}, true},
        {"a ring at the bottom, a smaller clue at the top: the side that hides less", {{236, 420, 190, 50}, {232, 20, 228, 30}}, true},
        {"covered either way: the top", {{300, 0, 100, 485}}, true},
    };
    for (const auto& c : cases) {
        Rect box = HintEngine::bubbleRect(534, 68, c.keepClear);
        EXPECT_EQ(box.y < kCanvasHeight / 2, c.atTop) << c.what;
        EXPECT_TRUE(onCanvas(box)) << c.what;
        if (c.keepClear.size() == 1 && c.keepClear[0].h < 200) {
            EXPECT_FALSE(box.overlaps(c.keepClear[0])) << c.what;
        }
    }
}

TEST(HintPlacement, RingsStayInsideTheCanvas) {
    const Rect objects[] = {{-10, 104, 200, 242}, {700, 400, 100, 85}, {0, 0, 800, 485}, {300, 200, 40, 40}};
    for (const Rect& o : objects) {
        Rect ring = HintEngine::ringRect(o);
        EXPECT_TRUE(onCanvas(ring)) << o.x << "," << o.y;
        // Wherever there is room, the margin is kept.
        if (o.x >= 10) {
            EXPECT_FLOAT_EQ(ring.x, o.x - 10);
        }
        if (o.y + o.h <= kCanvasHeight - 10) {
            EXPECT_FLOAT_EQ(ring.y + ring.h, o.y + o.h + 10);
        }
    }
}

// The drawn text box, found by its colour.
Rect drawnBubble(const DisplayList& list) {
    for (const DrawItem& item : list.items) {
        if (item.kind == DrawItem::Kind::Fill && item.color == 0x1B2630E8) return item.rect;
    }
    return {};
}

// In the rooms themselves: the third hint at the start of levels 5 and 9 rings the way on and, in
// level 9, names the blackboard on the same wall; the text box covers neither.
TEST(HintPlacement, InTheRoomsTheTextLeavesTheRingAndTheClueInSight) {
    const struct {
        int level;
        const char* clue;  // the clue the hint names on this view, "" for none
    } cases[] = {{5, ""}, {9, "zoom1Fr154_7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ScriptedGame game("hint-place-" + std::to_string(c.level));
        game.store("pellimore_lek_so_123s", "{\"EscChaName\": " + std::to_string(c.level - 1) + "}");
        game.start();
        std::string printed;
        const std::vector<std::string> steps = {"wait 5000", "tap playnupp", "tap le" + std::to_string(c.level),
                                                "key hint", "key hint", "key hint"};
        for (const std::string& line : steps) {
            ASSERT_EQ(game.line(line, printed), 0) << line << ": " << printed;
        }
        SceneObject* ringed = game.d().obj(game.hints().marked());
        ASSERT_NE(ringed, nullptr);
        Rect box = drawnBubble(game.host().displayList());
        ASSERT_GT(box.w, 0);
        EXPECT_FALSE(box.overlaps(HintEngine::ringRect(ringed->canvasRect()))) << ringed->name();
        if (*c.clue) {
            ASSERT_NE(game.hints().shownText().find("blackboard"), std::string::npos);
            SceneObject* clue = game.d().obj(c.clue);
            ASSERT_NE(clue, nullptr);
            EXPECT_FALSE(box.overlaps(clue->canvasRect()));
        }
    }
}

}  // namespace
}  // namespace pm::test
