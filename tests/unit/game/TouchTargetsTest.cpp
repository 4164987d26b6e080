#include <algorithm>
#include <map>
#include <set>

#include "tests/fakes/GameFixture.h"
#include "tests/fakes/ScriptedGame.h"

namespace pm::test {

namespace {

// The longest run of canvas units, along one row or column through the target, that a tap
// resolves to the target itself. A target placed on it on purpose (a latch over the pieces it
// opens) takes its own picture and is not counted against it.
float longestRun(SceneDirector& d, SceneObject& o, Rect area, bool across) {
    Rect r = o.canvasRect();
    float at = across ? std::clamp(r.y + r.h / 2, area.y, area.y + area.h - 0.5f)
                      : std::clamp(r.x + r.w / 2, area.x, area.x + area.w - 0.5f);
    float from = across ? area.x : area.y, to = across ? area.x + area.w : area.y + area.h;
    float best = 0, run = 0;
    for (float v = from + 0.5f; v < to; v += 1.0f) {
        Point p = across ? Point{v, at} : Point{at, v};
        SceneObject* hit = d.objectAt(p);
        bool stacked = hit && hit->armed() && hit->canvasRect().overlaps(o.canvasRect()) && hit->canvasRect().contains(p);
        run = hit == &o || stacked ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// Every target of the scene on show below a finger's size, and every pair of targets whose grown
// areas overlap where their pictures do not.
void checkTouchTargets(SceneDirector& d, const std::string& when, std::map<std::string, std::string>& faults) {
    std::vector<SceneObject*> targets = d.touchTargets();
    std::string where = "scene " + std::to_string(d.scene()) + ": ";
    // Each fault is listed once, with the first state that shows it.
    auto fault = [&](const std::string& text) { faults.emplace(where + text, when); };
    std::vector<SceneObject*> all = d.allObjects();
    // A panel open over the room is where the player looks; what peeks out beside it is the room
    // behind, measured once the panel is closed.
    auto underPanel = [&](SceneObject* o) {
        auto it = std::find(all.begin(), all.end(), o);
        return std::any_of(it + 1, all.end(), [&](SceneObject* above) {
            return above->entry().kind == ObjectKind::Panel && above->shownChain() &&
                   above->canvasRect().overlaps(o->canvasRect());
        });
    };
    for (SceneObject* o : targets) {
        if (underPanel(o)) continue;
        Rect area = SceneDirector::touchArea(*o);
        float w = longestRun(d, *o, area, true), h = longestRun(d, *o, area, false);
        if (w < kFingerSize || h < kFingerSize) {
            fault(o->name() + " takes taps over only " + std::to_string(static_cast<int>(w)) + "x" +
                          std::to_string(static_cast<int>(h)));
        }
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        for (size_t j = i + 1; j < targets.size(); ++j) {
            Rect a = SceneDirector::touchArea(*targets[i]), b = SceneDirector::touchArea(*targets[j]);
            if (a.overlaps(b) && !targets[i]->canvasRect().overlaps(targets[j]->canvasRect())) {
                fault(targets[i]->name() + " and " + targets[j]->name() + " grow over each other");
            }
        }
    }
}

}  // namespace

class TouchTargets : public GameFixture {};

// Off a picture, a tap goes to the nearest target whose grown area holds it; on one, to it alone.
TEST_F(TouchTargets, GrownAreasTakeTapsOffThePictures) {
    ASSERT_TRUE(d().addLayout(R"({"scenes": {"4": {"objects": [
        {"name": "small", "kind": "hotspot", "rect": [100, 100, 20, 20]},
        {"name": "near", "kind": "hotspot", "rect": [150, 100, 20, 20]},
        {"name": "idle", "kind": "hotspot", "rect": [400, 100, 20, 20]},
        {"name": "edge", "kind": "hotspot", "rect": [790, 470, 10, 15]},
        {"name": "panel", "kind": "panel", "rect": [200, 250, 200, 100], "children": [
            {"name": "close", "kind": "button", "rect": [120, 10, 40, 30]}]}]}}})"));
    d().handler("touched", [] {});
    d().go(4);
    for (const char* name : {"small", "near", "edge", "close"}) d().arm(name, "touched");
    struct Case {
        Point p;
        const char* hit;
    } cases[] = {
        {{110, 110}, "small"},  // on the picture
        {{81, 81}, "small"},    // the corner of its grown area
        {{130, 110}, "small"},  // between the two, nearer the first
        {{140, 110}, "near"},   // and nearer the second
        {{79, 110}, ""},        // beyond the grown area
        {{410, 110}, "idle"},    // an unarmed hotspot still takes its own picture
        {{410, 90}, ""} ,        // but grows no area
        {{315, 300}, "close"},  // a panel gives way to its close button
        {{300, 330}, "panel"},  // and takes the rest of its taps
        {{745, 430}, "edge"},   // against the corner it grows inwards
    };
    for (const Case& c : cases) {
        SceneObject* o = d().objectAt(c.p);
        EXPECT_EQ(o ? o->name() : "", c.hit) << "at " << c.p.x << "," << c.p.y;
    }
    Rect edge = SceneDirector::touchArea(*d().objectAt({795, 480}));
    EXPECT_EQ(edge.w, kFingerSize);
    EXPECT_EQ(edge.h, kFingerSize);
    EXPECT_EQ(edge.x + edge.w, kCanvasWidth);
}

// Every scene as it is entered, and every state the playthroughs pass through.
TEST_F(TouchTargets, EveryArmedTargetTakesAFingerAndNoneGrowsOverAnother) {
    std::map<std::string, std::string> faults;
    toTitle();
    std::set<int> scenes;
    for (const auto& use : d().declaredUses()) scenes.insert(use.scene);
    for (int scene : scenes) {
        int level = SceneDirector::levelOf(scene);
        if (level) d().go(SceneDirector::firstSceneOf(level));
        d().go(scene);
        checkTouchTargets(d(), "entered", faults);
    }
    // One game at a time holds the platform's services.
    run.reset();
    for (int level = 1; level <= 10; ++level) {
        ScriptedGame game("touch" + std::to_string(level));
        std::vector<std::string> lines = game.readScript(playthroughOf(level));
        game.start();
        std::string printed;
        for (size_t n = 0; n < lines.size(); ++n) {
            game.line(lines[n], printed);
            checkTouchTargets(game.d(), "level " + std::to_string(level) + " playthrough line " + std::to_string(n + 1), faults);
        }
    }
    for (const auto& [fault, when] : faults) ADD_FAILURE() << fault << " (" << when << ")";
}

}  // namespace pm::test
