#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/engine/SceneDirector.h"
#include "host/DesktopControls.h"
#include "platform/AlertDialog.h"
#include "support/utils/RateUtil.h"
#include "tests/fakes/GameFixture.h"

namespace pm::test {

namespace {

// A room of its own on scene 58 (whose table arms only its back button): `cover` is a panel with
// no handler that hides `under` wholly and `front` in part, centre included.
constexpr const char* kRoom = R"({"scenes": {"58": {"objects": [
    {"name": "b", "kind": "hotspot", "rect": [50, 10, 40, 40]},
    {"name": "a", "kind": "hotspot", "rect": [400, 10, 40, 40]},
    {"name": "front", "kind": "hotspot", "rect": [100, 100, 200, 100]},
    {"name": "under", "kind": "hotspot", "rect": [120, 120, 60, 60]},
    {"name": "cover", "kind": "panel", "rect": [110, 110, 100, 100]},
    {"name": "idle", "kind": "hotspot", "rect": [500, 300, 50, 50]},
    {"name": "gone", "kind": "hotspot", "rect": [600, 300, 50, 50]},
    {"name": "off", "kind": "hotspot", "rect": [900, 100, 50, 50]},
    {"name": "backFr58", "kind": "button", "rect": [16, 405, 64, 64]}]}}})";

class Controls : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        toTitle();
        ASSERT_TRUE(d().addLayout(kRoom));
        for (const char* name : {"b", "a", "front", "under", "gone", "off"}) {
            d().handler(std::string("tapped_") + name, [this, name] { ++taps[name]; });
        }
        d().go(58);
        for (const char* name : {"b", "a", "front", "under", "gone", "off"}) d().arm(name, std::string("tapped_") + name);
        d().hide("gone");
        // The persistent buttons stand where the room's objects are read; they are tested in play.
        d().hide("menuNupp");
        d().hide("mySoundButton");
    }

    AppHost& host() { return run->host(); }
    DesktopControls& controls() { return host().controls(); }
    std::vector<std::string> names(const std::vector<SceneObject*>& objects) {
        std::vector<std::string> out;
        for (SceneObject* o : objects) out.push_back(o->name());
        return out;
    }
    // Everything a reveal must leave alone: every object's look, place, visibility and handlers.
    std::vector<std::string> snapshot() {
        std::vector<std::string> out;
        for (SceneObject* o : d().allObjects()) {
            std::string handlers;
            for (const Handler& h : o->handlers) handlers += h.name + ",";
            Point p = o->canvasPos();
            out.push_back(o->name() + " " + std::to_string(o->look) + " " + std::to_string(p.x) + " " +
                          std::to_string(p.y) + " " + (o->visible ? "shown " : "hidden ") + handlers);
        }
        return out;
    }

    std::map<std::string, int> taps;
};

}  // namespace

TEST_F(Controls, TabVisitsWhatAClickWouldTapInReadingOrderAndWrapsRound) {
    // Hidden, unarmed, off the canvas and wholly covered objects are left out; `front` is in though
    // its centre is covered.
    std::vector<std::string> order = {"b", "a", "front", "backFr58"};
    EXPECT_EQ(names(controls().tappableObjects()), order);
    std::vector<std::string> visited;
    for (size_t i = 0; i < order.size() + 1; ++i) {
        host().controlKey(ControlKey::Tab);
        visited.push_back(controls().focused());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"b", "a", "front", "backFr58", "b"}));
    host().controlKey(ControlKey::ShiftTab);
    EXPECT_EQ(controls().focused(), "backFr58");
    host().controlKey(ControlKey::ShiftTab);
    EXPECT_EQ(controls().focused(), "front");
}

TEST_F(Controls, EnterTapsTheFocusedObjectWhereAClickWouldReachIt) {
    for (SceneObject* o : controls().tappableObjects()) {
        std::optional<Point> p = controls().clickPoint(*o);
        ASSERT_TRUE(p) << o->name();
        EXPECT_EQ(d().objectAt(*p), o) << o->name();
    }
    host().controlKey(ControlKey::Enter);
    EXPECT_TRUE(taps.empty()) << "Enter with nothing focused";
    host().controlKey(ControlKey::Tab);
    host().controlKey(ControlKey::Tab);
    host().controlKey(ControlKey::Tab);
    ASSERT_EQ(controls().focused(), "front");
    host().controlKey(ControlKey::Enter);
    host().controlKey(ControlKey::Enter);
    EXPECT_EQ(taps, (std::map<std::string, int>{{"front", 2}}));
    // A press of the pointer hides the ring; Enter then taps nothing.
    host().pointerDown({600, 150});
    host().pointerUp({600, 150});
    EXPECT_EQ(controls().focused(), "");
    host().controlKey(ControlKey::Enter);
    EXPECT_EQ(taps["front"], 2);
}

// A click the keyboard makes lands where the host's layers let it reach the scene: never on the
// share panel lying over part of an object, where the panel would take it.
TEST_F(Controls, AClickPointIsNeverOnALayerOverTheScene) {
    run->sharePanel().show("A boast");
    SceneObject* front = d().obj("front");
    ASSERT_NE(front, nullptr);
    std::optional<Point> p = controls().clickPoint(*front);
    ASSERT_TRUE(p);
    EXPECT_FALSE(SharePanel::panelRect().contains(*p)) << p->x << "," << p->y;
    EXPECT_EQ(d().objectAt(*p), front);
    host().tapAt(*p);
    EXPECT_EQ(taps, (std::map<std::string, int>{{"front", 1}}));
}

TEST_F(Controls, AFocusThatGoesAwayGoesOnFromItsPlaceAndASceneChangeForgetsIt) {
    host().controlKey(ControlKey::Tab);
    host().controlKey(ControlKey::Tab);
    ASSERT_EQ(controls().focused(), "a");
    d().hide("a");
    EXPECT_EQ(controls().focused(), "");
    host().controlKey(ControlKey::Tab);
    EXPECT_EQ(controls().focused(), "front");
    d().show("a");
    host().controlKey(ControlKey::ShiftTab);
    EXPECT_EQ(controls().focused(), "a");
    d().go(52);
    EXPECT_EQ(controls().focused(), "");
    host().controlKey(ControlKey::Tab);
    EXPECT_EQ(controls().focused(), controls().focusOrder().front()->name());
}

TEST_F(Controls, TheRevealOutlinesTheTappableObjectsAndChangesNothing) {
    std::vector<std::string> before = snapshot();
    size_t plain = host().displayList().items.size();
    EXPECT_TRUE(controls().revealedObjects().empty());
    host().controlKey(ControlKey::Reveal);
    EXPECT_EQ(names(controls().revealedObjects()), (std::vector<std::string>{"b", "a", "front", "backFr58"}));
    const DisplayList& list = host().displayList();
    EXPECT_GT(list.items.size(), plain + 4);
    for (size_t i = plain; i < list.items.size(); ++i) {
        const Rect& r = list.items[i].rect;
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= kCanvasWidth + 0.01f && r.y + r.h <= kCanvasHeight + 0.01f)
            << "outline part " << i << " leaves the canvas";
    }
    run->clock().advanceMs(1000);
    host().controlKey(ControlKey::Unreveal);
    EXPECT_TRUE(controls().revealedObjects().empty());
    EXPECT_EQ(host().displayList().items.size(), plain);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(taps.empty());
}

TEST_F(Controls, OutlinesStayOnTheCanvasAndAreNeverSmallerThanTheirCorners) {
    const Rect cases[] = {
        {0, 0, 40, 40},        // in the corner: the outline cannot go round outside it
        {780, 470, 60, 60},    // partly off the canvas
        {300, 200, 4, 4},      // smaller than the rounded corners
        {797, 100, 2, 2},      // tiny and against the edge
    };
    for (const OutlineStyle& style : {kRevealOutline, kFocusOutline}) {
        for (const Rect& around : cases) {
            DisplayList list;
            appendOutline(list, around, style);
            ASSERT_FALSE(list.items.empty());
            float x0 = kCanvasWidth, y0 = kCanvasHeight, x1 = 0, y1 = 0;
            for (const DrawItem& item : list.items) {
                x0 = std::min(x0, item.rect.x);
                y0 = std::min(y0, item.rect.y);
                x1 = std::max(x1, item.rect.x + item.rect.w);
                y1 = std::max(y1, item.rect.y + item.rect.h);
            }
            std::string at = std::to_string(around.x) + "," + std::to_string(around.y) + " weight " +
                             std::to_string(style.weight);
            EXPECT_GE(x0, 0) << at;
            EXPECT_GE(y0, 0) << at;
            EXPECT_LE(x1, kCanvasWidth) << at;
            EXPECT_LE(y1, kCanvasHeight) << at;
            EXPECT_GE(x1 - x0, 16 * style.weight) << at;
            EXPECT_GE(y1 - y0, 16 * style.weight) << at;
        }
    }
}

TEST_F(Controls, APressHeldStillOnEmptyCanvasRevealsAndItsReleaseTapsNothing) {
    struct Case {
        const char* what;
        Point down;
        Point moveTo;
        int heldMs;
        bool reveals;
        int tapsOfB;
    };
    const Case cases[] = {
        {"held still", {600, 150}, {603, 154}, 600, true, 0},
        {"let go too soon", {600, 150}, {600, 150}, 550, false, 0},
        {"moved away", {600, 150}, {560, 150}, 800, false, 0},
        {"held on an object", {70, 30}, {70, 30}, 1000, false, 1},
    };
    for (const Case& c : cases) {
        taps.clear();
        host().pointerDown(c.down);
        run->clock().advanceMs(100);
        host().pointerMove(c.moveTo);
        run->clock().advanceMs(c.heldMs - 100);
        EXPECT_EQ(controls().revealed(), c.reveals) << c.what;
        // A release over another object never taps; over the pressed one it does, as before.
        host().pointerUp(c.down);
        EXPECT_FALSE(controls().revealed()) << c.what;
        EXPECT_EQ(taps["b"], c.tapsOfB) << c.what;
        EXPECT_EQ(d().scene(), 58) << c.what;
    }
    // While a press reveals, a dialog that opens does not take the release as a tap on its button.
    host().pointerDown({600, 150});
    run->clock().advanceMs(700);
    int answered = -1;
    run->dialog().show("t", "m", {"No", "Yes"}, [&](int i) { answered = i; });
    host().displayList();
    // A twin of the dialog, laid out the same, finds a point on one of its buttons.
    int twinPressed = -1;
    AlertDialog twin;
    twin.show("t", "m", {"No", "Yes"}, [&](int i) { twinPressed = i; });
    DisplayList scratch;
    twin.appendTo(scratch, *services().display);
    std::optional<Point> onButton;
    for (float y = 0; y < kCanvasHeight && !onButton; y += 5) {
        for (float x = 0; x < kCanvasWidth && !onButton; x += 5) {
            twin.tapAt({x, y});
            if (twinPressed >= 0) onButton = Point{x, y};
        }
    }
    ASSERT_TRUE(onButton);
    host().pointerMove(*onButton);
    host().pointerUp(*onButton);
    EXPECT_TRUE(run->dialog().isOpen());
    EXPECT_EQ(answered, -1);
}

TEST_F(Controls, EscapeAnswersAnOpenDialogWithItsDecliningButton) {
    struct Case {
        std::vector<std::string> buttons;
        int declining;
    };
    const Case cases[] = {
        {{"No", "Yes"}, 0},
        {{"More Games", "Yes", "No"}, 2},
        {{"OK"}, 0},
        // The rate prompt: a back key decides nothing, as "Ask Me Later" does.
        {{RateUtil::rateButtonLabel, RateUtil::remindButtonLabel, RateUtil::cancelButtonLabel}, 1},
    };
    ASSERT_FALSE(RateUtil::remindButtonLabel.empty());
    for (const Case& c : cases) {
        int answered = -1;
        run->dialog().show("t", "m", c.buttons, [&](int i) { answered = i; });
        host().controlKey(ControlKey::Escape);
        EXPECT_FALSE(run->dialog().isOpen()) << c.buttons.front();
        EXPECT_EQ(answered, c.declining) << c.buttons.front();
    }
    // With no dialog, Escape is the back key: the quit dialog, the game where it was.
    host().controlKey(ControlKey::Escape);
    ASSERT_TRUE(run->dialog().isOpen());
    EXPECT_EQ(run->dialog().buttons().size(), 3u);
    EXPECT_FALSE(run->system().exitRequested());
    EXPECT_EQ(d().scene(), 58);
}

// Every arrow the rooms draw is in the table of turn buttons with the side it points to, and the
// table names nothing else.
TEST_F(Controls, TheTurnButtonsAreTheRoomsTurnArrows) {
    std::map<std::string, TurnSide> drawn;
    for (const auto& [number, scene] : d().layouts().scenes()) {
        for (const ObjectLayout& o : scene.objects) {
            for (const std::string& look : o.looks) {
                if (look.find("btn_turn_left") != std::string::npos) drawn[o.name] = TurnSide::Left;
                if (look.find("btn_turn_right") != std::string::npos) drawn[o.name] = TurnSide::Right;
            }
        }
    }
    std::map<std::string, TurnSide> table;
    for (const TurnButton& b : turnButtons()) table[b.object] = b.side;
    EXPECT_EQ(table, drawn);
    EXPECT_GE(table.size(), 6u);
}

}  // namespace pm::test
