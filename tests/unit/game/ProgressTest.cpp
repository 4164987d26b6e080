/*
 * Checks the player's progress, a number kept in the progress store under EscChaName: how the
 * title reads it, how entering a level's end scene raises it, and how the level select shows it. A
 * test writes a value to the store, restarts the run so that it is read afresh, walks to the
 * title, and then jumps to scenes with go() or taps objects by name. The raw JSON,
 * storedProgress() and the alpha of the level buttons are compared as views of the same value. The
 * later tests follow the buttons of the level ends, the rating panel, the game's end and the menu.
 */
#include "tests/fakes/GameFixture.h"

#include <nlohmann/json.hpp>
#include "support/model/Settings.h"

namespace pm::test {

class Progress : public GameFixture {
protected:
    // The stored progress as it is in the store; null when there is none.
    nlohmann::json stored() {
        auto data = run->stores().load(Settings::get("progress_store"));
        return data.contains("EscChaName") ? data["EscChaName"] : nlohmann::json();
    }
    // The restart has to follow the save: the run reads the store at the title, so a run that has
    // already been there would keep its earlier copy.
    void seed(const nlohmann::json& progress) {
        run->stores().save(Settings::get("progress_store"), {{"EscChaName", progress}});
        run->restart();
        toTitle();
    }
    // The pointer is used unchecked, so the name must be that of an object the current scene
    // holds.
    void tap(const std::string& name) { d().tapObject(*d().obj(name)); }
};

TEST_F(Progress, TheTitleWritesZeroWhenNothingIsStored) {
    EXPECT_EQ(stored(), nullptr);
    toTitle();
    EXPECT_EQ(stored(), 0);
}

// Scene 51 ends level 3, so a stored 2 becomes 3 there while a stored 7 stays. Text that holds a
// number counts as that number: "4" at the end of level 5 becomes the number 5, but "5" at the end
// of level 1 stays text. "abc" and negative values count as below level 1, and 2.9 is still below
// 3. Scene 201 raises nothing; 10 is written at scene 92.
TEST_F(Progress, LevelEndsRaiseTheStoredValueButNeverLowerIt) {
    struct Case {
        nlohmann::json before;
        int scene;
        nlohmann::json after;
    };
    // An edited value that reads as the level or more stays as it was written.
    const Case cases[] = {
        {0, 12, 1},        {2, 51, 3},          {7, 51, 7},         {4, 91, 5},
        {9, 201, 9},       {9, 92, 10},         {"5", 12, "5"},     {"4", 91, 5},
        {1e308, 12, 1e308}, {9223372036854775807LL, 12, 9223372036854775807LL},
        {18446744073709551615u, 92, 18446744073709551615u},      {11, 92, 11},
        {-3, 12, 1},       {-1e308, 30, 2},     {"abc", 12, 1},     {2.9, 51, 3},
    };
    for (const Case& c : cases) {
        seed(c.before);
        d().go(c.scene);
        EXPECT_EQ(stored(), c.after) << "scene " << c.scene << " from " << c.before.dump();
    }
}

// Progress written to the store after this run read it at the title (another game on the same
// folder, a restore) is raised from what the store holds then, never lowered to this run's copy.
TEST_F(Progress, ALevelEndRaisesWhatTheStoreHoldsNow) {
    seed(0);
    // There is no restart after this save, so the run's copy is still 0 while the store holds 5. A
    // level end that went by the copy would write 4 over the 5.
    run->stores().save(Settings::get("progress_store"), {{"EscChaName", 5}});
    d().go(72);  // level 4 complete
    EXPECT_EQ(stored(), 5);
    d().go(91);  // level 5 complete
    EXPECT_EQ(stored(), 5);
    run->stores().save(Settings::get("progress_store"), {{"EscChaName", 2}});
    d().go(114);  // level 6 complete
    EXPECT_EQ(stored(), 6);
}

// The value read is a whole number from 0 to 10: 11 and 1e308 give 10, and -3 gives 0. Text must
// be a plain whole number, so " 5" and "5.5" give 0. The conversion is logged even where the
// number is unchanged, as with 2.0 read as 2.
TEST_F(Progress, TheTitleReadsEditedValuesAsNumbersAndLogsTheConversion) {
    struct Case {
        nlohmann::json stored;
        int progress;
        bool converted;
    };
    const Case cases[] = {
        {3, 3, false},     {10, 10, false},      {"5", 5, true},     {" 5", 0, true},
        {"5.5", 0, true},  {2.0, 2, true},       {1e308, 10, true},  {9223372036854775807LL, 10, true},
        {11, 10, true},    {-3, 0, true},        {"abc", 0, true},   {true, 1, true},
        {nlohmann::json::array({4}), 0, true},
    };
    for (const Case& c : cases) {
        run->stores().save(Settings::get("progress_store"), {{"EscChaName", c.stored}});
        run->restart();
        // Marked after the restart, so that the line looked for below comes from this case's title
        // and not from an earlier case.
        run->log().mark();
        toTitle();
        EXPECT_EQ(d().storedProgress(), c.progress) << c.stored.dump();
        // dump() keeps the quotes of a text value, so "5" is looked for as: EscChaName stored
        // value converted: "5" -> 5.
        EXPECT_EQ(logged("EscChaName stored value converted: " + c.stored.dump() + " -> " + std::to_string(c.progress)),
                  c.converted)
            << c.stored.dump();
        // The level select opens what the value read says, and the store keeps what was there.
        tap("playnupp");
        // One level beyond the finished ones is open. With progress 3, levels 2 to 4 are at full
        // alpha and 5 to 10 at 0.3.
        for (int level = 2; level <= 10; ++level) {
            EXPECT_EQ(d().alpha("le" + std::to_string(level)), level <= c.progress + 1 ? 1.0f : 0.3f)
                << c.stored.dump() << " level " << level;
        }
        EXPECT_EQ(stored(), c.stored);
    }
}

TEST_F(Progress, LevelEndStepsAndWhereTheContinueButtonsLead) {
    struct Case {
        int scene;
        const char* button;
        int levelEndSounds;
        int next;
    };
    const Case cases[] = {{12, "continue1", 1, 13}, {30, "continue2", 1, 31}, {72, "continue4", 1, 73},
                          {91, "continue5", 1, 93}, {173, "continue9", 1, 174}};
    for (const Case& c : cases) {
        toTitle();
        mark();
        d().go(c.scene);
        EXPECT_EQ(played("musa6"), c.levelEndSounds) << c.scene;
        EXPECT_TRUE(d().obj(c.button)->armed()) << c.scene;
        // A second mark, so that the sound and the ad line checked next belong to the tap and not
        // to entering the scene.
        mark();
        tap(c.button);
        EXPECT_EQ(played("musa7"), 1);
        EXPECT_TRUE(logged("showInterstitialAd")) << c.scene;
        // Rooms not built yet are logged and not entered; built ones are.
        EXPECT_TRUE(d().scene() == c.next || logged("scene " + std::to_string(c.next) + " has no content yet"))
            << c.scene;
        // After the tap the button is either gone with its scene or, where the next scene has no
        // content and this one stays, still there but disarmed, so a second tap cannot lead on
        // again.
        EXPECT_FALSE(d().obj(c.button) && d().obj(c.button)->armed());
    }
}

TEST_F(Progress, RatingPanelButtonsHideItWithAClick) {
    toTitle();
    for (const char* button : {"goMEOW1", "goMEOW2", "goMEOW3"}) {
        // Entering the scene again brings back the panel that the previous button hid.
        d().go(72);
        ASSERT_TRUE(d().obj("rateMEOW")->onCanvas());
        mark();
        tap(button);
        EXPECT_FALSE(d().obj("rateMEOW")->onCanvas()) << button;
        EXPECT_EQ(played("musa4"), 1);
        EXPECT_EQ(logged("rate"), std::string(button) == "goMEOW1") << button;
    }
}

TEST_F(Progress, GameCompleteStoresTenAndLeadsBackToTheLevelSelect) {
    toTitle();
    d().go(201);
    // Scene 201 itself stores nothing; the 10 is written when go10 leads to scene 92, which,
    // unlike the level ends in the table above, does not play musa6.
    EXPECT_EQ(stored(), 0);
    EXPECT_TRUE(d().obj("go10")->armed());
    mark();
    tap("go10");
    EXPECT_EQ(d().scene(), 92);
    EXPECT_EQ(stored(), 10);
    EXPECT_EQ(played("musa6"), 0);
    EXPECT_TRUE(logged("showInterstitialAd"));
    EXPECT_TRUE(logged("trySequel"));
    mark();
    tap("backFr92");
    EXPECT_EQ(d().scene(), 3);
    EXPECT_EQ(played("bgSound"), 1);
    for (int level = 2; level <= 10; ++level) EXPECT_EQ(d().alpha("le" + std::to_string(level)), 1.0f);
}

TEST_F(Progress, LevelsEnteredAfterTheGameCompleteSceneStartAfresh) {
    toTitle();
    tap("playnupp");
    tap("le1");
    // Makes sure level 1 has been entered once before the game's end, since otherwise the second
    // visit below would be a first one and prove nothing about starting afresh.
    ASSERT_TRUE(d().shell().kasInstallitud[1]);
    d().go(201);
    tap("go10");
    tap("backFr92");
    tap("le1");
    ASSERT_EQ(d().scene(), 5);
    EXPECT_TRUE(d().obj("asi1")->armed());
    EXPECT_TRUE(d().obj("tutoMC1")->visible);
}

TEST_F(Progress, MenuButtonLeadsToTheTitleAndResetsTheLevel) {
    toTitle();
    tap("playnupp");
    tap("le1");
    ASSERT_EQ(d().scene(), 5);
    tap("tutClose1");
    double closed = 0;
    bool isBool = false;
    d().vars().read("tuttKinni1", closed, isBool);
    EXPECT_EQ(closed, 1);
    mark();
    tap("menuNupp");
    EXPECT_EQ(d().scene(), 2);
    EXPECT_EQ(played("musa7"), 1);
    EXPECT_EQ(played("bgSound"), 0);
    EXPECT_TRUE(logged("showInterstitialAd"));
    // closed still holds 1 from the first read, so the 0 expected next can only come from this
    // call.
    d().vars().read("tuttKinni1", closed, isBool);
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(d().obj("menuNupp")->visible);
}

}  // namespace pm::test
