#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "host/AppHost.h"
#include "platform/Services.h"
#include "platform/SharePanel.h"
#include "support/model/LibConsts.h"
#include "support/model/promotion/PromotionUtil_IOS.h"
#include "tests/fakes/GameFixture.h"
#include "tests/fakes/ScriptedGame.h"

namespace pm::test {

namespace {

// What a finger's tap at `p` reaches: nothing where a layer of the host takes it first (the
// share panel, the promotion strip, the desktop's hint button).
SceneObject* reached(SceneDirector& d, AppHost& host, Point p) {
    if (host.hintButtonShown() && AppHost::hintButtonRect().contains(p)) return nullptr;
    if (services().sharePanel && services().sharePanel->covers(p)) return nullptr;
    if (LibConsts::promotion && LibConsts::promotion->hits(p)) return nullptr;
    return d.objectAt(p);
}

// The side of the largest square of canvas units, inside the target's grown area, whose every
// tap reaches the target; found early once it holds a finger.
int freeSquare(SceneDirector& d, AppHost& host, SceneObject& o) {
    Rect area = d.touchArea(o);
    int x0 = static_cast<int>(std::floor(area.x)), y0 = static_cast<int>(std::floor(area.y));
    int w = static_cast<int>(std::ceil(area.x + area.w)) - x0, h = static_cast<int>(std::ceil(area.y + area.h)) - y0;
    auto hits = [&](int x, int y) { return reached(d, host, {x + 0.5f, y + 0.5f}) == &o; };
    const int finger = static_cast<int>(kFingerSize);
    // Where a player aims first: a finger's square about the picture's centre.
    Rect r = o.tapRect().onCanvas();
    int cx = std::clamp(static_cast<int>(r.x + r.w / 2) - finger / 2, x0, std::max(x0, x0 + w - finger));
    int cy = std::clamp(static_cast<int>(r.y + r.h / 2) - finger / 2, y0, std::max(y0, y0 + h - finger));
    bool whole = w >= finger && h >= finger;
    for (int y = cy; whole && y < cy + finger; ++y) {
        for (int x = cx; whole && x < cx + finger; ++x) whole = hits(x, y);
    }
    if (whole) return finger;
    // Else the largest square anywhere in the area, row by row.
    std::vector<int> above(w + 1, 0), row(w + 1, 0);
    int best = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            row[x + 1] = hits(x0 + x, y0 + y) ? 1 + std::min({above[x], above[x + 1], row[x]}) : 0;
            best = std::max(best, row[x + 1]);
        }
        if (best >= finger) return best;
        std::swap(above, row);
    }
    return best;
}

// What the check looks at in a state: the same state is measured once.
std::string stateKey(SceneDirector& d) {
    std::ostringstream key;
    key << d.scene() << (services().dialog->isOpen() ? " dialog" : "")
        << (services().sharePanel && services().sharePanel->isOpen() ? " share" : "");
    if (LibConsts::promotion && LibConsts::promotion->isShown()) key << " strip " << LibConsts::promotion->y();
    for (SceneObject* o : d.allObjects()) {
        if (!o->entry().tappable() || !o->shownChain()) continue;
        Rect r = o->canvasRect();
        key << "|" << o->name() << " " << r.x << " " << r.y << " " << r.w << " " << r.h << (o->armed() ? " armed" : "");
    }
    return key.str();
}

// Every target of the scene on show that a finger cannot reach over a finger's square, and every
// pair of targets whose grown areas share a point that the one drawn on top claims beyond its
// picture but does not get (the part of a stacked picture drawn over another is the top one's own).
void checkTouchTargets(SceneDirector& d, AppHost& host, const std::string& when, std::set<std::string>& seen,
                       std::map<std::string, std::string>& faults) {
    if (!seen.insert(stateKey(d)).second) return;
    std::vector<SceneObject*> targets = d.touchTargets();
    std::string where = "scene " + std::to_string(d.scene()) + ": ";
    // Each fault is listed once, with the first state that shows it.
    auto fault = [&](const std::string& text) { faults.emplace(where + text, when); };
    for (SceneObject* o : targets) {
        // A target wholly under what is drawn over it (a panel, the share panel, the dial that
        // replaced it) is out of every pointer's reach while that is there, and no fault; what
        // peeks out beside it is measured like any target.
        int side = freeSquare(d, host, *o);
        if (side > 0 && side < kFingerSize) {
            fault(o->name() + " takes taps over a square of only " + std::to_string(side));
        }
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        Rect a = d.touchArea(*targets[i]);
        for (size_t j = i + 1; j < targets.size(); ++j) {
            Rect b = d.touchArea(*targets[j]), top = targets[j]->tapRect();
            if (!a.overlaps(b)) continue;
            bool lost = false;
            for (float y = std::max(a.y, b.y) + 0.5f; !lost && y < std::min(a.y + a.h, b.y + b.h); y += 1) {
                for (float x = std::max(a.x, b.x) + 0.5f; !lost && x < std::min(a.x + a.w, b.x + b.w); x += 1) {
                    lost = !top.contains({x, y}) && reached(d, host, {x, y}) != targets[j];
                }
            }
            if (lost) fault(targets[i]->name() + " and " + targets[j]->name() + " grow over each other");
        }
    }
}

}  // namespace

class TouchTargets : public GameFixture {};

// Off a picture, a tap goes to the target whose grown area holds it; on one, to it alone.
TEST_F(TouchTargets, GrownAreasTakeTapsOffThePictures) {
    ASSERT_TRUE(d().addLayout(R"({"scenes": {"4": {"objects": [
        {"name": "small", "kind": "hotspot", "rect": [100, 100, 20, 20]},
        {"name": "near", "kind": "hotspot", "rect": [150, 100, 20, 20]},
        {"name": "below", "kind": "hotspot", "rect": [125, 130, 20, 20]},
        {"name": "idle", "kind": "hotspot", "rect": [400, 100, 20, 20]},
        {"name": "edge", "kind": "hotspot", "rect": [790, 470, 10, 15]},
        {"name": "door", "kind": "hotspot", "rect": [500, 100, 200, 200]},
        {"name": "keyhole", "kind": "hotspot", "rect": [590, 190, 20, 20]},
        {"name": "latch", "kind": "hotspot", "rect": [300, 380, 126, 76], "hit": [0, 7, 126, 60]},
        {"name": "panel", "kind": "panel", "rect": [200, 250, 200, 100], "children": [
            {"name": "close", "kind": "button", "rect": [120, 10, 40, 30]}]},
        {"name": "cover", "kind": "panel", "rect": [0, 0, 800, 485], "visible": false}]}}})"));
    // A hit area is a part of the rect: one that reaches beyond it is refused.
    EXPECT_FALSE(d().addLayout(R"({"scenes": {"4": {"objects": [
        {"name": "wide", "kind": "hotspot", "rect": [0, 0, 100, 50], "hit": [0, 0, 120, 50]}]}}})"));
    d().handler("touched", [] {});
    toTitle();
    d().go(4);
    for (const char* name : {"small", "near", "below", "edge", "door", "keyhole", "latch", "close"}) d().arm(name, "touched");
    struct Case {
        Point p;
        const char* hit;
    } cases[] = {
        {{110, 110}, "small"},    // on the picture
        {{81, 81}, "small"},      // the corner of its grown area
        {{134, 110}, "small"},    // two grown areas part at the midline between the pictures
        {{136, 110}, "near"},     //
        {{133, 124}, "small"},    // diagonal neighbours part across the wider gap
        {{133, 126}, "below"},    //
        {{79, 110}, ""},          // beyond the grown area
        {{410, 110}, "idle"},     // an unarmed hotspot still takes its own picture
        {{410, 90}, ""},          // but grows no area
        {{315, 300}, "close"},    // a panel gives way to its close button
        {{300, 330}, "panel"},    // and takes the rest of its taps
        {{745, 430}, "edge"},     // against the corner it grows inwards
        {{600, 200}, "keyhole"},  // a picture drawn over another takes its own
        {{585, 200}, "door"},     // but grows only into free canvas
        {{310, 383}, ""},         // a picture's box beyond its hit area takes nothing
        {{310, 390}, "latch"},    //
    };
    for (const Case& c : cases) {
        SceneObject* o = d().objectAt(c.p);
        EXPECT_EQ(o ? o->name() : "", c.hit) << "at " << c.p.x << "," << c.p.y;
    }
    Rect edge = d().touchArea(*d().objectAt({795, 480}));
    EXPECT_EQ(edge.w, kFingerSize);
    EXPECT_EQ(edge.h, kFingerSize);
    EXPECT_EQ(edge.x + edge.w, kCanvasWidth);
    EXPECT_EQ(d().touchArea(*d().obj("small")).x + d().touchArea(*d().obj("small")).w, 135);
    // A panel over the whole canvas takes every tap: nothing drawn before it is a target.
    d().show("cover");
    std::vector<SceneObject*> targets = d().touchTargets();
    EXPECT_TRUE(std::none_of(targets.begin(), targets.end(), [](SceneObject* o) { return o->entry().kind == ObjectKind::Hotspot; }));
}

// The check itself: what it lists on a small room with every kind of fault, and what it lets be.
TEST_F(TouchTargets, TheCheckListsTargetsBelowAFingerAndGrowthThatIsNotTaken) {
    ASSERT_TRUE(d().addLayout(R"({"scenes": {"4": {"objects": [
        {"name": "door", "kind": "hotspot", "rect": [500, 100, 150, 200]},
        {"name": "keyhole", "kind": "hotspot", "rect": [565, 190, 20, 20]},
        {"name": "shelf", "kind": "hotspot", "rect": [100, 300, 100, 100]},
        {"name": "box", "kind": "hotspot", "rect": [300, 340, 70, 70]},
        {"name": "lid", "kind": "hotspot", "rect": [300, 280, 70, 40]},
        {"name": "note", "kind": "panel", "rect": [90, 330, 300, 150]}]}}})"));
    d().handler("touched", [] {});
    toTitle();
    d().go(4);
    for (const char* name : {"door", "keyhole", "shelf", "box", "lid"}) d().arm(name, "touched");
    std::map<std::string, std::string> faults;
    std::set<std::string> seen;
    checkTouchTargets(d(), run->host(), "fixture", seen, faults);
    std::set<std::string> listed;
    for (const auto& [text, when] : faults) listed.insert(text);
    // The box lies wholly under the note: out of reach while it is open, and no fault. The lid
    // drawn over it keeps a finger's square of its own.
    EXPECT_EQ(listed, (std::set<std::string>{
                          "scene 4: keyhole takes taps over a square of only 20",
                          "scene 4: door and keyhole grow over each other",
                          "scene 4: shelf takes taps over a square of only 30",
                      }));
}

// Every scene as it is entered, and every state the playthroughs, the edge cases of the rooms and
// the settings scripts pass through.
TEST_F(TouchTargets, EveryArmedTargetTakesAFingerAndNoneGrowsOverAnother) {
    std::map<std::string, std::string> faults;
    std::set<std::string> seen;
    toTitle();
    std::set<int> scenes;
    for (const auto& use : d().declaredUses()) scenes.insert(use.scene);
    for (int scene : scenes) {
        int level = SceneDirector::levelOf(scene);
        if (level) d().go(SceneDirector::firstSceneOf(level));
        d().go(scene);
        checkTouchTargets(d(), run->host(), "entered", seen, faults);
    }
    // One game at a time holds the platform's services.
    run.reset();
    std::vector<fs::path> scripts;
    for (int level = 1; level <= 10; ++level) scripts.push_back(playthroughOf(level));
    // The settings panel, opened on the title and from a room.
    for (const char* name : {"settings_screen", "settings_from_a_level"}) {
        scripts.push_back(playthroughOf(1).parent_path() / (std::string(name) + ".script"));
    }
    for (int level = 1; level <= 10; ++level) scripts.push_back(playthroughOf(1).parent_path() / ("level" + std::to_string(level) + "_edges.script"));
    for (const fs::path& script : scripts) {
        ScriptedGame game("touch-" + script.stem().string());
        std::vector<std::string> lines = game.readScript(script);
        game.start();
        std::string printed;
        std::pair<uint64_t, int> shareOffered{0, 0};
        for (size_t n = 0; n < lines.size(); ++n) {
            game.line(lines[n], printed);
            // The runner's tap reaches an object without the host, which closes the share panel
            // when a player's tap moves on to another scene: so does the walk.
            if (SharePanel* share = services().sharePanel; share && share->isOpen()) {
                if (shareOffered.first != share->revision()) shareOffered = {share->revision(), game.d().scene()};
                else if (shareOffered.second != game.d().scene()) share->close();
            }
            checkTouchTargets(game.d(), game.host(), script.filename().string() + " line " + std::to_string(n + 1), seen, faults);
        }
    }
    for (const auto& [fault, when] : faults) ADD_FAILURE() << fault << " (" << when << ")";
}

}  // namespace pm::test
