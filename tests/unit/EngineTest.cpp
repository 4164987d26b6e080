/*
 * Exercises the scene engine through the shared game fixture: start-up, arming and disarming of
 * handlers, scene changes, tick actions and hit testing. Tests register named handlers, arm them
 * on objects, tap those objects or advance the fixture's clock, and then read back the scene, the
 * object state or the recorded calls.
 */
#include <string>
#include <vector>

#include "Fixture.h"

namespace pm::test {

using Engine = GameFixture;

TEST_F(Engine, StartShowsSceneOneThenTheTitleOnTheNextTick) {
    EXPECT_EQ(d().scene(), 0);
    run->clock().advanceOneTick();
    EXPECT_EQ(d().scene(), 1);
    run->clock().advanceOneTick();
    EXPECT_EQ(d().scene(), 2);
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
    // The size is read before the push, so the text tells how many calls came earlier: 1 after
    // "first", 0 once that has disarmed itself.
    d().handler("second", [&] { calls.push_back("second saw first " + std::to_string(calls.size())); });
    d().disarmAll("playnupp");
    d().arm("playnupp", "first");
    d().arm("playnupp", "second");
    // The repeated arming must neither add a second run nor move "first" behind "second".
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
    d().showLook("mySoundButton", 2);
    d().tapObject(*d().obj("backFr3"));  // moved off the canvas, but the handler itself still runs
    ASSERT_EQ(d().scene(), 2);
    d().tapObject(*d().obj("playnupp"));
    ASSERT_EQ(d().scene(), 3);
    SceneObject* back = d().obj("backFr3");
    // Position and arming are back at their layout values, while the persistent sound button below
    // keeps look 2.
    EXPECT_EQ(back->canvasPos().x, 16);
    EXPECT_TRUE(back->armed());
    EXPECT_EQ(d().look("mySoundButton"), 2);
    EXPECT_TRUE(d().obj("menuNupp")->armed());
}

TEST_F(Engine, EntryScriptRunsBeforeTheRestOfTheHandlerThatChangedScene) {
    toTitle();
    std::vector<std::string> steps;
    d().entryScript(12, [&] { steps.push_back("entry " + std::to_string(d().scene())); });
    d().handler("leadsOn", [&] {
        steps.push_back("before");
        // The change is complete when go returns: the entry script has run and the old objects are
        // gone, so pointers to them must not be used afterwards.
        d().go(12);
        steps.push_back("after, object of old scene " + std::string(d().obj("playnupp") ? "kept" : "gone"));
    });
    d().arm("playnupp", "leadsOn");
    d().disarm("playnupp", "minelevelitesse");
    d().tapObject(*d().obj("playnupp"));
    EXPECT_EQ(steps, (std::vector<std::string>{"before", "entry 12", "after, object of old scene gone"}));
}

TEST_F(Engine, SceneWithoutContentIsLoggedAndNotEntered) {
    toTitle();
    mark();
    d().go(140);
    EXPECT_EQ(d().scene(), 2);
    EXPECT_TRUE(logged("scene 140 has no content yet"));
}

TEST_F(Engine, TickActionsRunOnceEachTickAndStopWhenTheSceneIsLeft) {
    toTitle();
    int runs = 0;
    d().startTick("check", [&] { ++runs; });
    // A name that is already running keeps its first action; a replacement would add 100 per tick.
    d().startTick("check", [&] { runs += 100; });
    run->clock().advanceMs(1000);
    // One second is 24 ticks.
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

}  // namespace pm::test
