// The rows a room is written with: gates, code locks and their exits, clips that lead on.
#include <nlohmann/json.hpp>

#include "tests/fakes/GameFixture.h"
#include "game/engine/Inventory.h"
#include "game/engine/Puzzles.h"
#include "game/engine/SceneTable.h"

namespace pm::test {

namespace {

// Scene 4, which the game leaves empty, holds two dials, a button, a gate, a back button, a hidden
// way on and a clip; the level select (3) and the title (2) stand for where they lead.
std::string rowsFixture() {
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 1; i <= 2; ++i) {
        objects.push_back({{"name", "pad" + std::to_string(i)}, {"kind", "dial"}, {"rect", {4.0 * i, 4, 60, 60}},
                           {"looks", {"1", "2", "3"}}});
    }
    for (const char* name : {"enterFr4", "zoom1Fr4", "backFr4"}) {
        objects.push_back({{"name", name}, {"kind", "hotspot"}, {"rect", {4, 200, 40, 40}}});
    }
    objects.push_back(
        {{"name", "zoom2Fr4"}, {"kind", "hotspot"}, {"rect", {1300, 300, 40, 40}}, {"showAt", {300, 300}}});
    objects.push_back({{"name", "film"}, {"kind", "clip"}, {"rect", {0, 0, 10, 10}}, {"looks", {"a", "b", "c"}}});
    return nlohmann::json({{"scenes", {{"4", {{"objects", objects}}}}}}).dump();
}

}  // namespace

class SceneTableTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        toTitle();
        ASSERT_TRUE(d().addLayout(rowsFixture()));
    }
    // Taps as a player would: the handlers armed now, in one event.
    void tap(const std::string& name) { d().tapObject(*d().obj(name)); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) run->clock().advanceOneTick();
    }
    SceneScript scene() { return SceneTable(d()).scene(4); }
    DialFamily pads(int* mirrors) {
        DialFamily family{.dials = {"pad1", "pad2"}, .handlers = {"pad1Tap", "pad2Tap"}, .wrap = 3};
        if (mirrors) family.mirrors = {&mirrors[0], &mirrors[1]};
        d().puzzles().defineDials(family);
        return family;
    }
};

// A gate that sets a flag, once that flag is 1: tested again, led through silently, or led through
// silently only when its test fails.
TEST_F(SceneTableTest, AGateOnceOpenTestsAgainOrLeadsOnAsItSays) {
    struct Case {
        OnceOpen onceOpen;
        bool holds;       // the condition on the tap after the gate was opened
        int scene;        // where that tap leads
        int musa5;        // and how often the sound plays
    };
    const Case cases[] = {
        {OnceOpen::Retested, true, 3, 1},         {OnceOpen::Retested, false, 4, 0},
        {OnceOpen::LeadsOn, true, 3, 0},          {OnceOpen::LeadsOn, false, 3, 0},
        {OnceOpen::LeadsOnWhenWrong, true, 3, 1}, {OnceOpen::LeadsOnWhenWrong, false, 3, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        int key = 0;
        int open = 0;
        // Each case registers its own handler on a scene of its own: the scene numbers repeat.
        d().entryScript(4, [] {});
        SceneTable(d()).scene(4).gate("zoom1Fr4", isSet(key), 3,
                                        {.handler = "gate" + std::to_string(n++), .sets = {&open},
                                         .sound = Sound::musa5, .onceOpen = c.onceOpen});
        d().go(4);
        tap("zoom1Fr4");
        EXPECT_EQ(d().scene(), 4) << "a shut gate stays";
        EXPECT_TRUE(d().obj("zoom1Fr4")->armed()) << "and stays armed";
        key = 1;
        tap("zoom1Fr4");
        ASSERT_EQ(d().scene(), 3);
        EXPECT_EQ(open, 1);
        key = c.holds ? 1 : 0;
        d().go(4);
        mark();
        tap("zoom1Fr4");
        EXPECT_EQ(d().scene(), c.scene);
        EXPECT_EQ(played("musa5"), c.musa5);
    }
    EXPECT_TRUE(d().contentFaults().empty()) << d().contentFaults().front();
}

TEST_F(SceneTableTest, TheFirstWayWhoseConditionHoldsIsTaken) {
    int unlocked = 0;
    int lidUp = 0;
    scene().navFirst("zoom1Fr4", {{isUnset(unlocked), 3}, {isUnset(lidUp), 2, Sound::musa3}, {When{}, 4}});
    struct Case {
        int unlocked, lidUp, scene, musa3;
    };
    for (Case c : {Case{0, 0, 3, 0}, Case{1, 0, 2, 1}, Case{1, 1, 4, 0}}) {
        unlocked = c.unlocked;
        lidUp = c.lidUp;
        d().go(4);
        mark();
        tap("zoom1Fr4");
        EXPECT_EQ(d().scene(), c.scene) << c.unlocked << c.lidUp;
        EXPECT_EQ(played("musa3"), c.musa3);
    }
}

// A lock that opens by itself: its dials come back as their mirrors hold, the check opens it at the
// first tick they read the code, and its exits stop the check.
TEST_F(SceneTableTest, ALockThatOpensByItselfAndItsExits) {
    int mirrors[2] = {1, 1};
    int opened = 0;
    DialFamily family = pads(mirrors);
    scene().codeLock({.dials = family, .code = {2, 3}, .check = "padCheck", .opens = 3,
                      .leave = {.sets = {&opened}, .sound = Sound::musa3}},
                     {{"backFr4", 2}});
    d().go(4);
    tap("pad1");
    ticks(2);
    EXPECT_EQ(d().scene(), 4);
    tap("backFr4");
    EXPECT_EQ(d().scene(), 2);
    EXPECT_FALSE(d().tickRunning("padCheck"));

    d().go(4);
    EXPECT_EQ(d().look("pad1"), 2);
    tap("pad2");
    tap("pad2");
    mark();
    ticks(1);
    EXPECT_EQ(d().scene(), 3);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(played("musa3"), 1);
    // Solved, it passes on at the first tick of a later visit.
    d().go(4);
    ticks(1);
    EXPECT_EQ(d().scene(), 3);
    EXPECT_TRUE(d().contentFaults().empty()) << d().contentFaults().front();
}

// A lock that stays when solved brings its way on onto the canvas and keeps its dials turning.
TEST_F(SceneTableTest, ALockThatStaysRevealsItsWayOn) {
    int mirrors[2] = {1, 1};
    int solved = 0;
    DialFamily family = pads(mirrors);
    scene().codeLock({.dials = family, .code = {1, 2}, .check = "padCheck", .reveals = "zoom2Fr4",
                      .leave = {.sets = {&solved}}},
                     {{"backFr4", 2}, {"zoom2Fr4", 3, Sound::musa5}});
    d().go(4);
    EXPECT_FALSE(d().obj("zoom2Fr4")->onCanvas());
    tap("pad2");
    ticks(1);
    EXPECT_EQ(d().scene(), 4);
    EXPECT_EQ(solved, 1);
    EXPECT_TRUE(d().obj("zoom2Fr4")->onCanvas());
    tap("pad1");
    EXPECT_EQ(d().look("pad1"), 2);
    mark();
    tap("zoom2Fr4");
    EXPECT_EQ(d().scene(), 3);
    EXPECT_EQ(played("musa5"), 1);
}

// An enter lock tests the dials on screen at its button; a wrong code does nothing at all.
TEST_F(SceneTableTest, AnEnterLockOpensOnItsButtonOnly) {
    DialFamily family = pads(nullptr);
    int opened = 0;
    scene().codeLock({.dials = family, .code = {3, 1}, .button = "enterFr4", .opens = 3,
                      .leave = {.handler = "entFr4", .sets = {&opened}, .sound = Sound::musa5}},
                     {{"backFr4", 2}});
    d().go(4);
    tap("pad1");
    mark();
    tap("enterFr4");
    EXPECT_EQ(d().scene(), 4);
    EXPECT_TRUE(run->audio().startedSinceMark().empty());
    tap("pad1");
    ticks(3);
    EXPECT_EQ(d().scene(), 4) << "no check runs by itself";
    tap("enterFr4");
    EXPECT_EQ(d().scene(), 3);
    EXPECT_EQ(opened, 1);
    // Dials without mirrors forget their settings.
    d().go(4);
    EXPECT_EQ(d().look("pad1"), 1);
}

TEST_F(SceneTableTest, AClipLeadsOnWhenItReachesItsLook) {
    scene().clipLeads("film", 3, "filmEnds", 3).step([this] { d().playFrom("film", 1); });
    d().go(4);
    ticks(1);
    EXPECT_EQ(d().scene(), 4);
    ticks(1);
    EXPECT_EQ(d().scene(), 3);
    EXPECT_EQ(d().exitsTaken().count({4, "filmEnds", 3}), 1u);
    EXPECT_TRUE(d().contentFaults().empty()) << d().contentFaults().front();
}

// A use row arms the hotspot the use's definition names; one no use defines is a content fault.
TEST_F(SceneTableTest, AUseRowArmsTheHotspotItsDefinitionNames) {
    d().inventory().defineUse({.item = 3, .hotspot = "zoom1Fr4", .handler = "tryKey3"});
    scene().use(3, "tryKey3").use(58);
    d().go(4);
    EXPECT_TRUE(d().obj("zoom1Fr4")->hasHandler("tryKey3"));
    ASSERT_EQ(d().contentFaults().size(), 1u);
    EXPECT_EQ(d().contentFaults()[0], "scene 4 arms useitem58, which no use defines");
}

}  // namespace pm::test
