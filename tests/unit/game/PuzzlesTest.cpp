/*
 * Drives the puzzle helpers (dial families, tick checks, play-once clips, step counters and
 * look-only copies) on a small layout built in code. Scenes 100 and 101 hold the same objects, so
 * a test can leave the one for the other and come back to see what a new visit keeps. Handlers are
 * defined before objects are armed with them; then the test taps or advances the clock and reads
 * the looks, the callback counters and the mirrors, which are plain ints that live outside the
 * scene.
 */
#include <nlohmann/json.hpp>

#include "tests/fakes/GameFixture.h"
#include "game/engine/Puzzles.h"

namespace pm::test {

namespace {

// The look counts fit the tests: eleven for the largest wrap tried, seven for a cord that starts
// at look 1 and takes six pulls, and four for a clip told to stop at 3, so that stopping there
// differs from running to the end.
std::string dialFixture() {
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 1; i <= 3; ++i) {
        nlohmann::json looks = nlohmann::json::array();
        for (int k = 0; k < 11; ++k) looks.push_back("d.svg");
        objects.push_back({{"name", "dial" + std::to_string(i)}, {"kind", "dial"}, {"rect", {100.0 * i, 100, 60, 60}},
                           {"looks", looks}});
    }
    objects.push_back({{"name", "clip"}, {"kind", "clip"}, {"rect", {0, 0, 10, 10}},
                       {"looks", {"a", "b", "c", "d"}}, {"stopAt", 3}});
    objects.push_back({{"name", "cord"}, {"kind", "hotspot"}, {"rect", {0, 200, 10, 10}},
                       {"looks", {"1", "2", "3", "4", "5", "6", "7"}}});
    objects.push_back({{"name", "lock"}, {"kind", "hotspot"}, {"rect", {0, 300, 10, 10}}, {"looks", {"shut", "open"}}});
    return nlohmann::json({{"scenes", {{"100", {{"objects", objects}}}, {"101", {{"objects", objects}}}}}}).dump();
}

}  // namespace

class PuzzlesTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        toTitle();
        ASSERT_TRUE(d().addLayout(dialFixture()));
        // The fixture's scenes stand in for two of a room's: that room's entry steps stay out.
        for (int scene : {100, 101}) d().entryScript(scene, [] {});
        // Entered last, once the layout and the empty entry scripts are in place.
        d().go(100);
    }
    void tap(const std::string& name) { d().tapObject(*d().obj(name)); }
    Puzzles& puzzles() { return d().puzzles(); }
};

TEST_F(PuzzlesTest, DialsStepWrapAndMirror) {
    struct Case {
        int wrap;
        int taps;
        int look;
    };
    for (Case c : {Case{11, 10, 11}, Case{11, 11, 1}, Case{11, 12, 2}, Case{2, 1, 2}, Case{2, 2, 1}, Case{5, 5, 1}}) {
        // Entering the scene again puts the dial back at look 1, so the look after the taps is
        // taps modulo wrap, plus 1: 12 taps with wrap 11 give look 2. The dial has eleven looks in
        // each case, so with wrap 2 or 5 it is the family's wrap that turns it back.
        d().go(100);
        int mirror = 1;
        DialFamily family{.dials = {"dial1"}, .handlers = {"turn1"}, .wrap = c.wrap, .mirrors = {&mirror}};
        puzzles().defineDials(family);
        puzzles().armDials(family);
        mark();
        for (int i = 0; i < c.taps; ++i) tap("dial1");
        EXPECT_EQ(d().look("dial1"), c.look) << c.wrap << " looks, " << c.taps << " taps";
        EXPECT_EQ(mirror, c.look);
        EXPECT_EQ(played("musa4"), c.taps);
    }
}

TEST_F(PuzzlesTest, MirroredFamiliesComeBackAsLeftOthersAtLookOne) {
    int m1 = 1, m2 = 1, m3 = 1;
    DialFamily mirrored{.dials = {"dial1", "dial2", "dial3"}, .handlers = {"t1", "t2", "t3"}, .mirrors = {&m1, &m2, &m3}};
    puzzles().defineDials(mirrored);
    puzzles().armDials(mirrored);
    tap("dial1");
    tap("dial3");
    tap("dial3");
    EXPECT_TRUE(puzzles().dialsShow(mirrored, {2, 1, 3}));
    d().go(101);
    d().go(100);
    // A new visit shows look 1 on each dial although the mirrors still hold 2, 1, 3. The settings
    // return to the screen only with restoreDials(), so a room with mirrored dials has to call it
    // on entry.
    EXPECT_TRUE(puzzles().dialsShow(mirrored, {1, 1, 1}));
    puzzles().restoreDials(mirrored);
    EXPECT_TRUE(puzzles().dialsShow(mirrored, {2, 1, 3}));
    // mirrorsHold() is static and gets only the family, so it judges the mirrors and not the dials
    // on screen.
    EXPECT_TRUE(Puzzles::mirrorsHold(mirrored, {2, 1, 3}));
    EXPECT_FALSE(Puzzles::mirrorsHold(mirrored, {2, 1, 4}));
}

TEST_F(PuzzlesTest, TickCheckPassesOnceAndStopsWhenTheSceneIsLeft) {
    DialFamily family{.dials = {"dial1"}, .handlers = {"t1"}};
    puzzles().defineDials(family);
    puzzles().armDials(family);
    int opened = 0;
    // The dial is at look 1 for the first 500 ms, so nothing opens. Two taps bring it to 3, where
    // it stays for the next 500 ms, yet the callback runs once because the check ends when it
    // passes.
    puzzles().startTickCheck("check", [&] { return puzzles().dialsShow(family, {3}); }, [&] { ++opened; });
    run->clock().advanceMs(500);
    tap("dial1");
    tap("dial1");
    run->clock().advanceMs(500);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(d().tickRunning("check"));

    // This condition never holds, so only leaving the scene can stop the check.
    puzzles().startTickCheck("check", [] { return false; }, [&] { ++opened; });
    d().go(101);
    EXPECT_FALSE(d().tickRunning("check"));
}

TEST_F(PuzzlesTest, PlayOnceClipPlaysFromLookTwoToItsStop) {
    puzzles().definePlayOnce("clip", "playClip");
    d().arm("clip", "playClip");
    tap("clip");
    // The tap itself moves the clip to look 2, before the clock advances; the ticks then take it
    // to its stop at 3.
    EXPECT_EQ(d().look("clip"), 2);
    run->clock().advanceMs(1000);
    EXPECT_EQ(d().look("clip"), 3);
    tap("clip");  // not at look 1: nothing
    run->clock().advanceMs(1000);
    EXPECT_EQ(d().look("clip"), 3);
}

TEST_F(PuzzlesTest, StepCounterCompletesOnceAtItsLimit) {
    int completed = 0;
    puzzles().defineStepCounter("cord", "pull", 6, [&] { ++completed; });
    d().arm("cord", "pull");
    mark();
    // Five pulls take the cord from look 1 to look 6 without a sound. The sixth reaches look 7,
    // runs the callback and disarms the cord, so the tap after it counts for nothing.
    for (int i = 0; i < 5; ++i) tap("cord");
    EXPECT_EQ(d().look("cord"), 6);
    EXPECT_TRUE(run->audio().startedSinceMark().empty());
    EXPECT_EQ(completed, 0);
    tap("cord");
    EXPECT_EQ(d().look("cord"), 7);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(d().obj("cord")->armed());
    d().tapObject(*d().obj("cord"));
    EXPECT_EQ(completed, 1);
    d().go(101);
    d().go(100);
    EXPECT_EQ(d().look("cord"), 1);  // a count not finished starts again on the next visit
}

TEST_F(PuzzlesTest, LookOnlyCopiesFollowTheMirrors) {
    int m1 = 4, m2 = 2;
    puzzles().showCopies({"dial1", "dial2"}, {&m1, &m2});
    EXPECT_EQ(d().look("dial1"), 4);
    EXPECT_EQ(d().look("dial2"), 2);
}

// A gated hotspot on the object an item's use changes carries both handlers: one tap uses the item
// and leads on, since the second handler sees the look the first one set.
TEST_F(PuzzlesTest, LookGatedSecondHandlerSeesTheFirstOnesChange) {
    int ledOn = 0;
    d().handler("unlock", [&] { d().showLook("lock", 2); });
    d().handler("goThrough", [&] {
        if (d().look("lock") == 2) ++ledOn;
    });
    // The order of arming matters: with goThrough first, it would still see look 1 and ledOn would
    // stay 0.
    d().arm("lock", "unlock");
    d().arm("lock", "goThrough");
    tap("lock");
    EXPECT_EQ(ledOn, 1);
}

}  // namespace pm::test
