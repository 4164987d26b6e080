#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/fakes/GameFixture.h"
#include "game/engine/Puzzles.h"
#include "game/engine/SceneTable.h"

namespace pm::test {

using Engine = GameFixture;

TEST_F(Engine, StartShowsSceneOneThenTheTitleOnTheNextTick) {
    EXPECT_EQ(d().scene(), 0);
    run->clock().advanceOneTick();
    EXPECT_EQ(d().scene(), 1);
    run->clock().advanceOneTick();
    EXPECT_EQ(d().scene(), 2);
    // The title must not lead on by itself, so it has to survive two more seconds of ticks.
    run->clock().advanceMs(2000);
    EXPECT_EQ(d().scene(), 2);
}

TEST_F(Engine, ArmingTwiceRunsOnceAndTwoHandlersRunInArmingOrder) {
    toTitle();
    std::vector<std::string> calls;
    d().handler("first", [&] {
        calls.push_back("first");
        // Disarming itself must not keep the second handler from running.
        d().disarm("playnupp", "first");
    });
    // The size tells how many handlers ran before this one: 1 on the first tap, and 0 on the
    // second, when "first" has disarmed itself.
    d().handler("second", [&] { calls.push_back("second saw first " + std::to_string(calls.size())); });
    // Takes the button's own handlers off, so that the taps below run the two of this test and do
    // not change the scene.
    d().disarmAll("playnupp");
    d().arm("playnupp", "first");
    d().arm("playnupp", "second");
    // "first" is armed already, so this must neither add a second run nor move it behind "second".
    d().arm("playnupp", "first");
    d().tapObject(*d().obj("playnupp"));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second saw first 1"}));
    calls.clear();
    d().tapObject(*d().obj("playnupp"));
    EXPECT_EQ(calls, (std::vector<std::string>{"second saw first 0"}));
}

TEST_F(Engine, SceneObjectsAreCreatedAfreshWhilePersistentOnesKeepTheirState) {
    toTitle();
    d().tapObject(*d().obj("playnupp"));
    ASSERT_EQ(d().scene(), 3);
    d().moveTo("backFr3", 1745, 249);
    // The sound button is persistent while backFr3 belongs to scene 3. After leaving and coming
    // back, the button must keep look 2 and backFr3 must stand at x 16 again, armed as its table
    // says.
    d().showLook("mySoundButton", 2);
    d().tapObject(*d().obj("backFr3"));  // moved off the canvas, but the handler itself still runs
    ASSERT_EQ(d().scene(), 2);
    d().tapObject(*d().obj("playnupp"));
    ASSERT_EQ(d().scene(), 3);
    // Fetched only after the return, because a pointer taken before the scene change would belong
    // to the earlier object.
    SceneObject* back = d().obj("backFr3");
    EXPECT_EQ(back->canvasPos().x, 16);
    EXPECT_TRUE(back->armed());
    EXPECT_EQ(d().look("mySoundButton"), 2);
    EXPECT_TRUE(d().obj("menuNupp")->armed());
}

TEST_F(Engine, EntryScriptRunsBeforeTheRestOfTheHandlerThatChangedScene) {
    toTitle();
    std::vector<std::string> steps;
    // go() works at once, inside the handler that calls it: the script sees scene 12 as current
    // before the handler continues. By then the old scene's objects are gone, so a handler must
    // not use an object it looked up before go().
    d().entryScript(12, [&] { steps.push_back("entry " + std::to_string(d().scene())); });
    d().handler("leadsOn", [&] {
        steps.push_back("before");
        d().go(12);
        steps.push_back("after, object of old scene " + std::string(d().obj("playnupp") ? "kept" : "gone"));
    });
    d().arm("playnupp", "leadsOn");
    // Otherwise the button's own handler would run on the same tap and change the scene as well.
    d().disarm("playnupp", "minelevelitesse");
    d().tapObject(*d().obj("playnupp"));
    EXPECT_EQ(steps, (std::vector<std::string>{"before", "entry 12", "after, object of old scene gone"}));
}

TEST_F(Engine, SceneWithoutContentIsLoggedAndNotEntered) {
    toTitle();
    mark();
    d().go(4);
    EXPECT_EQ(d().scene(), 2);
    EXPECT_TRUE(logged("scene 4 has no content yet"));
}

TEST_F(Engine, TickActionsRunOnceEachTickAndStopWhenTheSceneIsLeft) {
    toTitle();
    int runs = 0;
    d().startTick("check", [&] { ++runs; });
    // A second start under a name already running is ignored. If it replaced or joined the first,
    // runs would grow by 100 or more a tick; instead 1000 ms at 24 ticks a second give exactly 24.
    d().startTick("check", [&] { runs += 100; });
    run->clock().advanceMs(1000);
    EXPECT_EQ(runs, 24);
    d().go(3);
    run->clock().advanceMs(1000);
    EXPECT_EQ(runs, 24);
}

TEST_F(Engine, TapAtHitsTheTopmostTappableObject) {
    toTitle();
    EXPECT_EQ(d().objectAt({400, 342}), d().obj("playnupp"));
    EXPECT_EQ(d().objectAt({400, 140}), nullptr);  // the title text is not tappable
    run->host().tapAt({400, 342});
    EXPECT_EQ(d().scene(), 3);
}

// A clip that starts on entry, inside a container, with actions at given looks: a sound at look 58
// and a scene change at look 100; its tracked child moves and fades between key looks.
TEST_F(Engine, ClipsStartedOnEntryRunTheirActionsAtTheirLooks) {
    toTitle();
    ASSERT_TRUE(d().addLayout(R"({"scenes": {
        "4": {"objects": [{"name": "holder", "rect": [100, 100, 200, 200], "children": [
            {"name": "anim", "kind": "clip", "rect": [10, 10, 100, 100], "looks": ["a.svg"], "frames": 100,
             "autoplay": true, "children": [
                {"name": "lid", "rect": [0, 0, 50, 10], "looks": ["lid.svg"],
                 "track": [[1, 0, 0, 1], [51, 40, -20, 0]]}]}]}]}}})"));
    std::vector<std::string> steps;
    SceneTable table(d());
    table.scene(4)
        .atLook("anim", 58, "animAt58", [&] { steps.push_back("58 at tick " + std::to_string(d().look("anim"))); })
        .clipLeads("anim", 100, "animAt100", 3);
    d().go(4);
    EXPECT_EQ(d().look("anim"), 1);
    run->clock().advanceOneTick();
    EXPECT_EQ(d().look("anim"), 2);
    // Halfway through its track the lid is halfway moved and half faded.
    while (d().look("anim") < 26) run->clock().advanceOneTick();
    SceneObject* lid = d().obj("lid");
    EXPECT_FLOAT_EQ(lid->canvasPos().x, 100 + 10 + 20);
    EXPECT_FLOAT_EQ(lid->canvasPos().y, 100 + 10 - 10);
    EXPECT_FLOAT_EQ(lid->trackAlpha(), 0.5f);
    for (int i = 0; i < 120 && d().scene() == 4; ++i) run->clock().advanceOneTick();
    EXPECT_EQ(steps, (std::vector<std::string>{"58 at tick 58"}));
    EXPECT_EQ(d().scene(), 3);
    EXPECT_TRUE(d().contentFaults().empty());
}

// Every scene change a handler makes is declared: the preloader rasterises what it leads to, and
// an undeclared change is a content fault.
TEST_F(Engine, SceneChangesAreDeclared) {
    toTitle();
    ASSERT_TRUE(d().addLayout(R"({"scenes": {
        "4": {"objects": [{"name": "door", "kind": "hotspot", "rect": [200, 100, 100, 100]},
                          {"name": "sneak", "kind": "hotspot", "rect": [400, 100, 100, 100]}]}}})"));
    SceneTable table(d());
    table.scene(4).nav("door", 3, {.handler = "openDoor"});
    d().handler("sneakIn", [&] { d().go(12); });
    d().go(4);
    std::vector<std::string> around = d().picturesAroundCurrent();
    const std::string levelSelect = d().layouts().scene(3)->background;
    EXPECT_NE(std::find(around.begin(), around.end(), levelSelect), around.end());
    d().arm("sneak", "sneakIn");
    d().tapObject(*d().obj("sneak"));
    ASSERT_EQ(d().contentFaults().size(), 1u);
    EXPECT_EQ(d().contentFaults()[0], "scene 4 goes to scene 12, which its table does not declare");
    d().go(4);
    d().tapObject(*d().obj("door"));
    EXPECT_EQ(d().scene(), 3);
    EXPECT_EQ(d().contentFaults().size(), 1u);
}

// A handler that goes where only another row of its scene leads is a wrong exit, not a declared one:
// a closure that does something in place cannot borrow the exit of the row beside it.
TEST_F(Engine, AnExitIsDeclaredByTheRowThatTakesIt) {
    toTitle();
    ASSERT_TRUE(d().addLayout(R"({"scenes": {
        "4": {"objects": [{"name": "door", "kind": "hotspot", "rect": [200, 100, 100, 100]},
                          {"name": "hatch", "kind": "hotspot", "rect": [400, 100, 100, 100]}]}}})"));
    SceneTable table(d());
    table.scene(4)
        .nav("door", 3, {.handler = "openDoor"})
        .hotspot("hatch", "openHatch", [&] { d().go(3); });
    d().go(4);
    d().tapObject(*d().obj("hatch"));
    ASSERT_EQ(d().contentFaults().size(), 1u);
    EXPECT_EQ(d().contentFaults()[0], "scene 4: openHatch goes to scene 3, which only another row declares");
}

// A scene's own lead is its row's alone: one declared beside the rows is a fault and leads nowhere.
TEST_F(Engine, ALeadDeclaredBesideTheRowsIsAFault) {
    toTitle();
    ASSERT_TRUE(d().addLayout(R"({"scenes": {"4": {"objects": []}}})"));
    d().declareUse({4, "", "", 12});
    ASSERT_EQ(d().contentFaults().size(), 1u);
    EXPECT_EQ(d().contentFaults()[0], "scene 4 declares a lead to 12 beside its rows");
    std::vector<int> leads = d().leadsFrom(4);
    EXPECT_EQ(std::find(leads.begin(), leads.end(), 12), leads.end());
}

// A tap reaches an object only where nothing tappable lies above it.
TEST_F(Engine, AFreePointIsOneWhereTheObjectItselfIsHit) {
    toTitle();
    ASSERT_TRUE(d().addLayout(R"({"scenes": {"13": {"objects": [
        {"name": "lid", "kind": "hotspot", "rect": [100, 100, 100, 100]},
        {"name": "hand", "kind": "hotspot", "rect": [90, 90, 120, 120]},
        {"name": "box", "kind": "hotspot", "rect": [300, 100, 100, 100]},
        {"name": "strap", "kind": "hotspot", "rect": [300, 100, 97, 100]},
        {"name": "shade", "rect": [300, 100, 100, 100], "looks": ["x.svg"]}]}}})"));
    d().go(13);
    EXPECT_FALSE(d().freePointOf(*d().obj("lid")));
    std::optional<Point> p = d().freePointOf(*d().obj("box"));
    ASSERT_TRUE(p);  // a picture above takes no taps; the strip right of the strap is free
    EXPECT_GT(p->x, 397);
    EXPECT_EQ(d().objectAt(*p), d().obj("box"));
    EXPECT_FALSE(d().freePointOf(*d().obj("shade")));
}

// Each thing a scene draws is drawn in a state that holds, by the topmost picture naming it.
TEST_F(Engine, ViewsAreHeldToTheThingsTheyDraw) {
    toTitle();
    ASSERT_TRUE(d().addLayout(R"({
        "things": {"testDrawer": {"shut": "sahtel2Avatud == 0", "open": "sahtel2Avatud != 0"}},
        "pictures": {"room.svg": {"testDrawer": "shut"}, "drawer_open.svg": {"testDrawer": "open"},
                     "drawer_shut.svg": {"testDrawer": "shut"}},
        "scenes": {
        "13": {"background": "room.svg", "objects": [
            {"name": "drawerSeen", "rect": [300, 300, 50, 50], "looks": ["", "drawer_open.svg"],
             "lookWhen": [["sahtel2Avatud", 2]]}]},
        "14": {"background": "room.svg", "objects": [
            {"name": "drawerStale", "rect": [300, 300, 50, 50], "looks": ["drawer_open.svg", "drawer_shut.svg"],
             "lookWhen": [["sahtel2Avatud", 2]]}]}}})"));
    // Replacing two of level 1's scenes breaks its own rows: only the drawer's faults count here.
    auto drawerFaults = [this] {
        std::vector<std::string> out;
        for (const std::string& f : d().contentFaults()) {
            if (f.find("testDrawer") != std::string::npos) out.push_back(f);
        }
        return out;
    };
    d().checkContent();
    ASSERT_TRUE(drawerFaults().empty()) << drawerFaults()[0];
    d().go(13);
    d().vars().write("sahtel2Avatud", 1);
    d().go(13);
    EXPECT_TRUE(drawerFaults().empty());
    // Its two pictures swapped: open while shut, and the other way round.
    d().go(14);
    d().vars().write("sahtel2Avatud", 0);
    d().go(14);
    std::vector<std::string> want = {
        "scene 14 draws testDrawer shut (drawer_shut.svg) while it is open",
        "scene 14 draws testDrawer open (drawer_open.svg) while it is shut",
    };
    EXPECT_EQ(drawerFaults(), want);
}

// Declarations that could never be held to anything are faults of the content.
TEST_F(Engine, ThingDeclarationsAreChecked) {
    toTitle();
    ASSERT_TRUE(d().addLayout(R"({
        "things": {"lamp": {"lit": "noSuchFlag == 1", "dark": "scene == 3", "odd": "sahtel2Avatud ="},
                   "egg": {"there": "gotItem3 == 0", "gone": "gotItem3 == 1"}},
        "pictures": {"a.svg": {"lamp": "lit", "egg": "there"}, "b.svg": {"cat": "asleep"},
                     "c.svg": {"egg": "broken"}, "unused.svg": {"egg": "gone"}},
        "scenes": {"13": {"background": "a.svg", "objects": [
            {"name": "x", "rect": [0, 0, 10, 10], "looks": ["b.svg", "c.svg"]}]}}})"));
    d().checkContent();
    std::vector<std::string> faults = d().contentFaults();
    auto has = [&faults](const std::string& text) {
        return std::find(faults.begin(), faults.end(), text) != faults.end();
    };
    EXPECT_TRUE(has("thing lamp state lit reads noSuchFlag, which is no level variable"));
    EXPECT_TRUE(has("thing lamp state dark depends on more than the level variables"));
    EXPECT_TRUE(has("picture b.svg draws cat, which is no thing"));
    EXPECT_TRUE(has("picture c.svg draws egg broken, which is no state of it"));
    EXPECT_TRUE(has("picture unused.svg is declared but no layout draws it"));
    EXPECT_TRUE(has("scene 13 draws egg but has no picture of it gone"));
    EXPECT_TRUE(std::any_of(faults.begin(), faults.end(),
                            [](const std::string& f) { return f.rfind("thing lamp state odd:", 0) == 0; }));
}

// The checks that fail the layout test for content that would break quietly in play.
TEST_F(Engine, ContentChecksCatchBrokenDialsTwiceNamedHandlersAndUnknownVariables) {
    toTitle();
    ASSERT_TRUE(d().contentFaults().empty());
    ASSERT_TRUE(d().addLayout(R"({"scenes": {"4": {"objects": [
        {"name": "pad1", "kind": "dial", "rect": [0, 0, 50, 50], "looks": ["1", "2", "3"]},
        {"name": "pad2", "kind": "dial", "rect": [60, 0, 50, 50], "looks": ["1", "2", "3", "4"]},
        {"name": "gauge", "rect": [0, 100, 50, 50], "looks": ["1", "2"], "lookWhen": [["noSuchFlag", 2]]},
        {"name": "eyes", "kind": "hotspot", "rect": [300, 100, 40, 40]},
        {"name": "keyhole", "kind": "hotspot", "rect": [420, 120, 20, 20]},
        {"name": "case", "kind": "hotspot", "rect": [290, 90, 200, 100]},
        {"name": "lock", "kind": "hotspot", "rect": [460, 110, 20, 20], "within": "case"},
        {"name": "stray", "kind": "hotspot", "rect": [440, 150, 20, 20]}]}}})"));
    d().puzzles().defineDials({.dials = {"pad1", "pad2"}, .handlers = {"pad1Tap", "pad2Tap"}, .wrap = 4});
    d().handler("back6", [] {});
    // The eyes lie under the case and are never reached; the keyhole is not armed; the lock lies on
    // the case as a keyhole on a door, and says so; the stray one lies on it too without a word.
    SceneTable table(d());
    table.scene(4)
        .hotspot("eyes", "eyesTap", [] {})
        .hotspot("case", "caseTap", [] {})
        .hotspot("lock", "lockTap", [] {})
        .hotspot("stray", "strayTap", [] {});
    d().checkContent();
    std::vector<std::string> faults = d().contentFaults();
    std::vector<std::string> want = {
        "handler back6 is registered twice",
        "dial pad1 has 3 looks but wraps at 4",
        "scene 4: gauge follows noSuchFlag, which is no level variable",
        "scene 4: hotspot eyes lies wholly under hotspot case",
        "scene 4: hotspot stray lies wholly inside hotspot case without saying it is within it",
    };
    EXPECT_EQ(faults, want);
}

// Pictures that follow the level state change with it, on entry and after the event that set it.
TEST_F(Engine, PicturesFollowTheLevelState) {
    toTitle();
    ASSERT_TRUE(d().addLayout(R"({"scenes": {"13": {"objects": [
        {"name": "drawerSeen", "rect": [300, 300, 50, 50], "looks": ["shut", "open", "empty"],
         "lookWhen": [["sahtel2Avatud", 2], ["gotItem3", 3]]},
        {"name": "stickSeen", "rect": [60, 0, 50, 50], "looks": ["1", "2", "3", "4", "5"], "lookFrom": "pulgaM2lu"},
        {"name": "lever", "kind": "hotspot", "rect": [200, 0, 100, 100]}]}}})"));
    d().handler("pull", [&] { d().vars().write("sahtel2Avatud", 1); });
    d().go(13);
    EXPECT_EQ(d().look("drawerSeen"), 1);
    EXPECT_EQ(d().look("stickSeen"), 1);
    EXPECT_EQ(d().objectAt({310, 310}), nullptr);  // never tappable
    d().arm("lever", "pull");
    // Content loaded and checked while on the scene leaves its pictures following.
    ASSERT_TRUE(d().addLayout(R"({"scenes": {"4": {"objects": [
        {"name": "gauge", "rect": [0, 0, 50, 50], "looks": ["1", "2"], "lookFrom": "pulgaM2lu"}]}}})"));
    d().checkContent();
    d().tapObject(*d().obj("lever"));
    EXPECT_EQ(d().look("drawerSeen"), 2);
    d().shell().gotItem[3] = 1;
    d().vars().write("pulgaM2lu", 4);
    d().go(13);
    EXPECT_EQ(d().look("drawerSeen"), 3);
    EXPECT_EQ(d().look("stickSeen"), 4);
}

}  // namespace pm::test
