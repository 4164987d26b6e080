#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hints/Hints.h"
#include "game/engine/SceneDirector.h"
#include "game/engine/SceneObject.h"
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
        // Another clue of the view only decides where the named ones leave a tie.
        if (c.keepClear.empty()) {
            EXPECT_GT(HintEngine::bubbleRect(534, 68, {}, {{232, 60, 230, 106}}).y, kCanvasHeight / 2);
            EXPECT_LT(HintEngine::bubbleRect(534, 68, {{232, 420, 228, 30}}, {{232, 20, 230, 60}}).y, kCanvasHeight / 2);
        }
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

// In the rooms themselves the third hint rings the way on and names the code's clue: at the start
// of level 5 (the picture frame ringed), at the start of level 9 (the blackboard on the same wall
// named) and in level 8 with the digit lock next, on the view of the left wall that shows its 6594
// panel (scene 134). The text box covers neither the ring nor the clue.
TEST(HintPlacement, InTheRoomsTheTextLeavesTheRingAndTheClueInSight) {
    const struct {
        int level;
        int playedTo;      // the playthrough's lines played before, 0 for none
        int scene;         // the view to ask on, 0 for the level's first
        const char* clue;  // a clue the text must leave in sight, "" for none
    } cases[] = {{5, 0, 0, ""}, {9, 0, 0, "zoom1Fr154_7"}, {8, 116, 134, "codeFr134"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ScriptedGame game("hint-place-" + std::to_string(c.level));
        game.store("pellimore_lek_so_123s", "{\"EscChaName\": " + std::to_string(c.level - 1) + "}");
        std::vector<std::string> played = game.readScript(playthroughOf(c.level));
        game.start();
        std::string printed;
        std::vector<std::string> steps = {"wait 5000", "tap playnupp", "tap le" + std::to_string(c.level)};
        if (c.playedTo) steps.assign(played.begin(), played.begin() + c.playedTo);
        for (const std::string& line : steps) {
            ASSERT_EQ(game.line(line, printed), 0) << line << ": " << printed;
        }
        if (c.scene) game.d().go(c.scene);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(game.line("key hint", printed), 0);
        // The hint is about the code whose clue this view shows.
        if (*c.clue) {
            ASSERT_NE(game.hints().shownText().find("clue"), std::string::npos) << game.hints().shownText();
        }
        SceneObject* ringed = game.d().obj(game.hints().marked());
        ASSERT_NE(ringed, nullptr);
        Rect box = drawnBubble(game.host().displayList());
        ASSERT_GT(box.w, 0);
        EXPECT_FALSE(box.overlaps(HintEngine::ringRect(ringed->canvasRect()))) << ringed->name();
        if (*c.clue) {
            SceneObject* clue = game.d().obj(c.clue);
            ASSERT_NE(clue, nullptr);
            EXPECT_FALSE(box.overlaps(clue->canvasRect())) << game.hints().shownText();
        }
    }
}

}  // namespace
}  // namespace pm::test
