// The hint engine: its tiers and texts, the way it marks from another scene, what it does with a
// malformed chain, and the conditions chains are written in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/hints/Hints.h"
#include "game/engine/SceneDirector.h"
#include "game/hints/SolutionChain.h"
#include "platform/Services.h"
#include "programs/headless/HeadlessRun.h"

namespace pm::test {
namespace {

namespace fs = std::filesystem;

// Each test calls start() itself, so it can choose the language and device, or start several runs
// in turn. Until then run is null, and d(), hints() and the other helpers dereference it
// unchecked.
class HintsTest : public ::testing::Test {
protected:
    // The run is destroyed before its folder goes, because its data folder and log file are inside
    // root.
    void TearDown() override {
        run.reset();
        fs::remove_all(root);
    }

    // Can be called more than once in a test. The folder name is made of the test's name and the
    // process id, so a second call gets the same folder again; the old run has to be gone before
    // that folder is wiped. The process id keeps test processes running side by side apart.
    void start(const std::string& lang = "en", const std::string& device = "desktop") {
        run.reset();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The data folder and the log in one folder, which goes with the test.
        root = fs::temp_directory_path() / ("pm-hints-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        // Clears what an earlier start() in the same test left, so that no run begins with
        // another's data.
        fs::remove_all(root);
        fs::create_directories(root);
        dataDir = root / "data";
        Options options;
        options.headless = true;
        options.dataDir = dataDir.string();
        options.lang = lang;
        options.device = device;
        options.logFile = (root / "game.log").string();
        run = std::make_unique<HeadlessRun>(options, nullptr);
        // Five seconds on the run's own clock, not real waiting, bring the game to the title,
        // scene 2, where enterLevel1() begins.
        run->clock().advanceMs(5000);
    }

    SceneDirector& d() { return run->director(); }
    HintEngine& hints() { return run->host().hints(); }
    // Goes by object name, and checks that the object exists and can be tapped before tapping it,
    // so a wrong path fails at the tap that broke it. An ASSERT here leaves only this helper: the
    // calling test records the failure and runs on.
    void tap(const std::string& name) {
        SceneObject* o = d().obj(name);
        ASSERT_NE(o, nullptr) << name << " on scene " << d().scene();
        ASSERT_EQ(d().whyNotTappable(*o), "") << name;
        d().tapObject(*o);
    }
    // Level 1's first room, from the title.
    void enterLevel1() {
        tap("playnupp");
        tap("le1");
        ASSERT_EQ(d().scene(), 5);
    }
    // Searches only the lines since the log's last mark(), so call mark() just before the action
    // whose message is expected. Part of a line is enough to match.
    bool logged(const std::string& text) {
        for (const auto& line : run->log().sinceMark()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    fs::path root;
    fs::path dataDir;
    std::unique_ptr<HeadlessRun> run;
};

TEST_F(HintsTest, TiersRiseWithinAStepAndStartAgainOnTheNext) {
    start();
    enterLevel1();
    // Each request on an unfinished step raises the tier by one: 1 names the area, 2 the thing
    // itself, 3 adds the clue and a mark.
    Hint first = run->host().requestHint();
    EXPECT_EQ(first.tier, 1);
    EXPECT_EQ(first.text, "Look around the cabinet.");
    EXPECT_EQ(first.marked, "");
    EXPECT_EQ(run->host().requestHint().text, "Have a look at the locked drawer of the cabinet.");
    // Tier 3 of a code names its clue; from the room it marks the way to the cabinet.
    Hint third = run->host().requestHint();
    EXPECT_EQ(third.tier, 3);
    EXPECT_EQ(third.text, "Have a look at the locked drawer of the cabinet. Its clue is the note on the cabinet.");
    EXPECT_EQ(third.marked, "zoom2Fr5");
    EXPECT_EQ(hints().marked(), "zoom2Fr5");
    // A fourth request stays at tier 3, the highest.
    EXPECT_EQ(run->host().requestHint().tier, 3);

    // On the step's own scene tier 3 marks the step's object.
    tap("zoom2Fr5");
    EXPECT_EQ(hints().marked(), "") << "a scene change takes the mark away";
    // The scene change took the mark but not the tier, so this one request is enough to get a tier
    // 3 mark again, now on the object itself.
    EXPECT_EQ(run->host().requestHint().marked, "zoom2Fr6");

    // Enters the drawer's code: pad 1 is tapped twice, pad 2 once, pad 3 three times and pad 4
    // four times, then enterFr6 confirms. That finishes the step, so the next request belongs to a
    // new one.
    for (const char* name : {"zoom2Fr6", "sahtpad1", "sahtpad1", "sahtpad2", "sahtpad3", "sahtpad3", "sahtpad3",
                             "sahtpad4", "sahtpad4", "sahtpad4", "sahtpad4", "enterFr6"}) {
        tap(name);
    }
    Hint next = run->host().requestHint();
    // Stops the test here if no step came back, since the next line dereferences it.
    ASSERT_NE(next.step, nullptr);
    EXPECT_EQ(next.step->id, "take-torch");
    EXPECT_EQ(next.tier, 1);
    // Spends tier 2 unchecked, so that the following request is the tier 3 one that marks the
    // torch.
    run->host().requestHint();
    EXPECT_EQ(run->host().requestHint().marked, "get_i_1");
}

TEST_F(HintsTest, ItemStepsSayToTryAnItemAndMarkTheWayFromFarOff) {
    start();
    enterLevel1();
    // Opens the drawer with the same code, takes the torch with get_i_1, returns to the room and
    // goes into a different close-up, scene 8. The step is now to use the torch at the fireplace,
    // which is on scene 9.
    for (const char* name : {"zoom2Fr5", "zoom2Fr6", "sahtpad1", "sahtpad1", "sahtpad2", "sahtpad3", "sahtpad3",
                             "sahtpad3", "sahtpad4", "sahtpad4", "sahtpad4", "sahtpad4", "enterFr6", "get_i_1",
                             "backFr7", "zoom1Fr5"}) {
        tap(name);
    }
    ASSERT_EQ(d().scene(), 8);
    run->host().requestHint();
    Hint second = run->host().requestHint();
    // The text leaves open which item to try; only the tier 3 mark gives it away, by ringing the
    // slot.
    EXPECT_EQ(second.text, "Try an item from your inventory on the dark fireplace.");
    // Two scenes away: back to the room first.
    EXPECT_EQ(run->host().requestHint().marked, "backFr8");
    // On the fireplace's scene the torch's slot is ringed first, then, once it is selected, the fireplace.
    tap("backFr8");
    tap("zoom3Fr5");
    ASSERT_EQ(d().scene(), 9);
    // Still the same step and so still tier 3, but the mark is worked out afresh at each request
    // from the scene and the selected item: slot asi1 while the torch is unselected, useFlash1
    // after the tap selects it.
    EXPECT_EQ(run->host().requestHint().marked, "asi1");
    tap("asi1");
    EXPECT_EQ(run->host().requestHint().marked, "useFlash1");
}

TEST_F(HintsTest, TextGoesAfterAWhileAndBothGoOnATap) {
    start();
    enterLevel1();
    run->host().requestHint();
    run->host().requestHint();
    run->host().requestHint();
    EXPECT_NE(hints().shownText(), "");
    // Steps 100 ms past the display time, so the check does not sit on the exact limit.
    run->clock().advanceMs(HintEngine::kTextShownMs + 100);
    EXPECT_EQ(hints().shownText(), "");
    EXPECT_EQ(hints().marked(), "zoom2Fr5") << "the mark stays until a tap or a scene change";
    // A click on bare canvas still answers the hint, as a tap there does.
    run->host().pointerDown({60, 300});
    run->host().pointerUp({60, 300});
    EXPECT_EQ(hints().marked(), "");
    // Puts the mark back first. Without this request the check after tapAt would pass on the mark
    // the click had already cleared.
    run->host().requestHint();
    run->host().tapAt({60, 300});
    EXPECT_EQ(hints().marked(), "");
    // Neither the click nor the tap led anywhere, which shows that the point really is bare canvas
    // in this room.
    EXPECT_EQ(d().scene(), 5);
}

TEST_F(HintsTest, OutsideARoomThereIsNothingToFind) {
    start();
    ASSERT_EQ(d().scene(), 2);
    Hint hint = run->host().requestHint();
    EXPECT_EQ(hint.outcome, Hint::Outcome::NothingHere);
    EXPECT_EQ(hint.text, "There is nothing to find here.");
    EXPECT_EQ(hint.marked, "");
}

TEST_F(HintsTest, TheDesktopButtonAsksAndPhonesHaveNone) {
    start();
    // A point 20 units inside the button's top left corner. The rectangle is static and needs no
    // run, so the same point serves the phone run below, where it must do nothing.
    Point button{AppHost::hintButtonRect().x + 20, AppHost::hintButtonRect().y + 20};
    enterLevel1();
    // With a scene object under the point, the tap could be answered by that object and the test
    // would not be about the button alone.
    ASSERT_EQ(d().objectAt(button), nullptr) << "the button covers a hotspot";
    run->host().tapAt(button);
    EXPECT_EQ(hints().shownText(), "Look around the cabinet.");
    bool drawn = false;
    for (const DrawItem& item : run->host().displayList().items) drawn |= item.source == "pictures/shell/hint_button.svg";
    EXPECT_TRUE(drawn);

    // Replaces the desktop run with a phone one in the same test, so the level has to be entered
    // again.
    start("en", "android");
    enterLevel1();
    EXPECT_FALSE(run->host().hintButtonShown());
    run->host().tapAt(button);
    EXPECT_EQ(hints().shownText(), "");
}

// Each language's sentences with the room's own names in them; a language the game lacks gets English.
TEST_F(HintsTest, TextsComeInEveryLanguage) {
    struct Case {
        const char* lang;
        const char* tier1;
        const char* tier2;
    };
    const Case cases[] = {
        {"en", "Look around the cabinet.", "Have a look at the locked drawer of the cabinet."},
        {"zh-CN", "在柜子周围找找看。", "仔细看看柜子上锁的抽屉。"},
        {"zh-TW", "在櫃子周圍找找看。", "仔細看看櫃子上鎖的抽屜。"},
        {"ru", "Осмотритесь здесь: шкафчик.", "Присмотритесь: запертый ящик шкафчика."},
        {"it", "Guardati intorno: l'armadietto.", "Dai un'occhiata: il cassetto chiuso dell'armadietto."},
        {"de", "Look around the cabinet.", "Have a look at the locked drawer of the cabinet."},
    };
    for (const Case& c : cases) {
        // A new run for each language also starts the tiers again. In a shared run the second
        // language's first request would come at tier 3 instead of tier 1.
        start(c.lang);
        enterLevel1();
        EXPECT_EQ(run->host().requestHint().text, c.tier1) << c.lang;
        EXPECT_EQ(run->host().requestHint().text, c.tier2) << c.lang;
    }
}

TEST_F(HintsTest, AMalformedChainIsLoggedAndItsLevelOffersNoHints) {
    start();
    std::string good;
    // The game's own chain for level 1 is the base; most cases below spoil it in one place and
    // leave the rest valid, so the logged reason can only come from that place.
    ASSERT_TRUE(services().assets->readText("hints/level01.json", good));
    struct Case {
        const char* what;
        std::string text;
        const char* logged;
    };
    // Changes the first occurrence only. If the chain no longer contains the searched text, find()
    // gives npos and replace() throws, so a reworded chain file stops the test instead of leaving
    // a case that spoils nothing.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string out = good;
        out.replace(out.find(from), from.size(), to);
        return out;
    };
    // The last column is part of the expected log line, so each case must fail for its own reason
    // and not merely fail. The 200 brackets are balanced, which makes that case a matter of
    // nesting and not of a missing bracket.
    const Case cases[] = {
        {"not JSON", "{\"level\": 1, \"steps\": [", "is malformed"},
        {"nested too deep", std::string(200, '[') + std::string(200, ']'), "is malformed"},
        {"another level", replaced("\"level\": 1", "\"level\": 2"), "declares level 2"},
        {"an unknown kind", replaced("\"kind\": \"code\"", "\"kind\": \"grab\""), "step open-drawer has no kind"},
        {"a mixed condition", replaced("\"done\": \"sahtel1Avatud == 1\"", "\"done\": \"a == 1 && b == 1 || c == 2\""),
         "mixes && and ||"},
        {"a name missing a language", replaced("\"ru\": \"фонарик в ящике\", ", ""), "step take-torch has no ru name"},
        {"an unknown area", replaced("\"area\": \"fireplace\"", "\"area\": \"attic\""), "names no declared area"},
        // The chain and the level's rows disagree.
        {"an item no row of the level gives", replaced("\"take\": 1,", "\"take\": 3,"),
         "step take-torch takes item 3, which no row of the level gives"},
        {"a use where the item has none", replaced("\"use\": 2,", "\"use\": 2, \"at\": \"zoom1Fr5\","),
         "step unlock-door uses item 2 at zoom1Fr5, which no row of the level uses there"},
        {"the row's object written again", replaced("\"take\": 1,", "\"take\": 1, \"object\": \"get_i_1\","),
         "step take-torch has its object from its row"},
        {"another scene than the row's", replaced("\"take\": 1,", "\"take\": 1, \"scene\": 8,"),
         "step take-torch names a scene, but its row is on scene 7"},
        {"a done that cannot join the row's", replaced("\"done\": \"gotItem2 == 1\"", "\"done\": \"gotItem2 == 1 && scene == 9\""),
         "step light-fireplace: done adds to its row's with || only"},
    };
    for (const Case& c : cases) {
        // Loads the good chain before each bad one, so a null chain(1) afterwards proves that a
        // failed load drops the chain already there. The mark comes after this load, which keeps
        // its log lines out of the search.
        ASSERT_TRUE(hints().loadChain(1, good, "hints/level01.json"));
        run->log().mark();
        EXPECT_FALSE(hints().loadChain(1, c.text, "hints/level01.json")) << c.what;
        EXPECT_TRUE(logged("hints/level01.json")) << c.what;
        EXPECT_TRUE(logged(c.logged)) << c.what;
        EXPECT_EQ(hints().chain(1), nullptr) << c.what;
    }
    // The last bad load left level 1 without a chain, and the room must still answer a request,
    // with NoChain and no mark.
    enterLevel1();
    Hint hint = run->host().requestHint();
    EXPECT_EQ(hint.outcome, Hint::Outcome::NoChain);
    EXPECT_EQ(hint.marked, "");
}

// A chain of one area whose steps are `steps`, each a JSON object without its area and name.
std::string chainOf(const std::vector<std::string>& steps) {
    // One name for the area and every step, in all five languages, because a chain lacking one of
    // them is refused.
    const std::string name = R"("name": {"en": "n", "zh-CN": "n", "zh-TW": "n", "ru": "n", "it": "n"})";
    std::string text = R"({"level": 3, "areas": [{"id": "a", "scenes": [1], )" + name + "}], \"steps\": [";
    for (size_t i = 0; i < steps.size(); ++i) {
        // Cuts the step's closing brace, adds the area and name and closes it again: {"id": "t",
        // "take": 8} becomes {"id": "t", "take": 8, "area": "a", "name": {...}}. A step must
        // therefore end exactly in its brace and hold at least one member.
        text += (i ? ", " : "") + steps[i].substr(0, steps[i].size() - 1) + R"(, "area": "a", )" + name + "}";
    }
    return text + "]}";
}

// Builds a row from conditions written as text; an empty text leaves that condition without terms.
// The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
ItemRow row(ItemRow::Kind kind, int item, const std::string& object, std::vector<int> scenes, const std::string& needs,
            const std::string& done) {
    ItemRow r{kind, item, object, std::move(scenes), {}, {}};
    std::string error;
    if (!needs.empty()) {
        EXPECT_TRUE(Condition::parse(needs, r.needs, error)) << error;
    }
    if (!done.empty()) {
        EXPECT_TRUE(Condition::parse(done, r.done, error)) << error;
    }
    return r;
}

TEST(HintChainRows, AStepTakesWhatItsRowSaysAndAddsItsOwn) {
    using K = ItemRow::Kind;
    // Each row sets up a different derivation: item 8 is both taken and used, item 16 has two
    // places to choose from, item 51's row has no scene, and item 6's row has no done.
    const std::vector<ItemRow> rows = {
        row(K::Take, 8, "get_i_8", {45}, "", "gotItem8 == 1"),
        row(K::Use, 8, "avaMuna", {33}, "gotItem8 == 1", "munaLev3 == 1"),
        row(K::Use, 16, "useKey", {55}, "gotItem16 == 1", "lahti == 1"),
        row(K::Use, 16, "zoom1Fr57", {57}, "gotItem16 == 1", "lahti == 1"),
        row(K::Use, 51, "asi52", {}, "gotItem52 == 1", "look:asi56 == 2"),
        row(K::Use, 6, "threeD1", {24}, "gotItem6 == 1", ""),
    };
    SolutionChain chain;
    std::string error;
    ASSERT_TRUE(SolutionChain::parse(chainOf({R"({"id": "t", "take": 8})",
                                              R"({"id": "u", "use": 8, "needs": "x == 1", "done": "y == 1"})",
                                              R"({"id": "k", "use": 16, "at": "zoom1Fr57"})",
                                              R"({"id": "s", "use": 51, "scene": 190})",
                                              R"({"id": "p", "use": 6, "done": "ruut == 1"})"}),
                                     chain, error))
        << error;
    // parse() reads only what the chain says; derive() then fills in scene, object, selected item
    // and conditions from the rows.
    ASSERT_TRUE(chain.derive(rows, error)) << error;
    struct Expected {
        HintStep::Kind kind;
        int scene;
        const char* object;
        int select;
        size_t needs;
        size_t done;
    };
    // Step u shows the counting: its needs are the row's gotItem8 == 1 and its own x == 1, so 2,
    // and its done is munaLev3 == 1 or y == 1, also 2. Step k picks the second row of item 16
    // through its at, hence scene 57. A take selects nothing, so its select is 0.
    const Expected expected[] = {
        {HintStep::Kind::Take, 45, "get_i_8", 0, 0, 1}, {HintStep::Kind::Use, 33, "avaMuna", 8, 2, 2},
        {HintStep::Kind::Use, 57, "zoom1Fr57", 16, 1, 1}, {HintStep::Kind::Use, 190, "asi52", 51, 1, 1},
        {HintStep::Kind::Use, 24, "threeD1", 6, 1, 1},
    };
    // The chain sets the number of rounds, so a step added above needs its entry in expected at
    // the same position.
    for (size_t i = 0; i < chain.steps.size(); ++i) {
        const HintStep& step = chain.steps[i];
        EXPECT_EQ(step.kind, expected[i].kind) << step.id;
        EXPECT_EQ(step.scene, expected[i].scene) << step.id;
        EXPECT_EQ(step.object, expected[i].object) << step.id;
        EXPECT_EQ(step.select, expected[i].select) << step.id;
        EXPECT_EQ(step.actions, std::vector<std::string>{"tap " + step.object}) << step.id;
        EXPECT_EQ(step.needs.terms.size(), expected[i].needs) << step.id;
        // Joined needs must all hold, so any stays false even for the step with two terms.
        EXPECT_FALSE(step.needs.any) << step.id;
        EXPECT_EQ(step.done.terms.size(), expected[i].done) << step.id;
    }
    EXPECT_TRUE(chain.steps[1].done.any) << "the step's own done is one more way to be done";

    struct Case {
        const char* step;
        const char* error;
    };
    // These steps parse and fail only in derive(). In the last, a condition has a single joining
    // word for all its terms, so x == 1 || z == 1 cannot also be joined by && to the row's
    // gotItem8 == 1.
    const Case cases[] = {
        {R"({"id": "k", "use": 16})", "item 16 has rows on useKey and zoom1Fr57; name one with at"},
        {R"({"id": "s", "use": 51})", "its row is on no scene; name the scene to hint at"},
        {R"({"id": "p", "use": 6})", "its row leaves nothing a condition sees; give it a done"},
        {R"({"id": "u", "use": 8, "needs": "x == 1 || z == 1"})", "needs adds to its row's with && only"},
    };
    for (const Case& c : cases) {
        SolutionChain broken;
        ASSERT_TRUE(SolutionChain::parse(chainOf({c.step}), broken, error)) << error;
        // Empties the text first, so what is searched below was written by derive().
        error.clear();
        EXPECT_FALSE(broken.derive(rows, error)) << c.step;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.step << ": " << error;
    }
}

TEST(HintCondition, ParsesTheChainsForm) {
    struct Case {
        const char* text;
        bool parses;
        size_t terms;
        bool any;
    };
    // any tells how the terms are joined: true for ||, false for && and for a single term. Mixing
    // the two, a lone =, a word as value, a dangling && and an empty text are all refused.
    const Case cases[] = {
        {"gotItem1 == 1", true, 1, false},
        {"a >= 2 && b != 0 && c < 3", true, 3, false},
        {"scene == 11 || scene == 12", true, 2, true},
        {"look:sahtpad4 > 4", true, 1, false},
        {"shown:asi48 == 1 || gotItem49 == 1", true, 2, true},
        {"a == 1 && b == 2 || c == 3", false, 0, false},
        {"a = 1", false, 0, false},
        {"a == one", false, 0, false},
        {"a == 1 &&", false, 0, false},
        {"a == 1 and b == 2", false, 0, false},
        {"", false, 0, false},
    };
    for (const Case& c : cases) {
        Condition condition;
        std::string error;
        EXPECT_EQ(Condition::parse(c.text, condition, error), c.parses) << c.text << ": " << error;
        // After a refusal the condition is not looked at, so the 0 and false in those rows are
        // only fillers.
        if (!c.parses) continue;
        EXPECT_EQ(condition.terms.size(), c.terms) << c.text;
        EXPECT_EQ(condition.any, c.any) << c.text;
    }
}

TEST_F(HintsTest, ConditionsReadTheLevelStateTheSceneAndLooks) {
    start();
    enterLevel1();
    // A text that does not parse is reported as a failure here, but the result is still computed
    // from whatever c then holds.
    auto holds = [this](const std::string& text) {
        Condition c;
        std::string error;
        EXPECT_TRUE(Condition::parse(text, c, error)) << error;
        return hints().holds(c);
    };
    EXPECT_TRUE(holds("scene == 5 && sahtel1Avatud == 0 && gotItem1 == 0"));
    EXPECT_TRUE(holds("kasInstallitud1 == 1"));
    // The unknown variable makes its own term false, even against 0, and the scene term alone
    // carries the ||.
    EXPECT_TRUE(holds("noSuchVariable == 0 || scene == 5"));
    EXPECT_FALSE(holds("noSuchVariable == 0")) << "an unknown variable holds nothing";
    EXPECT_FALSE(holds("look:sahtpad1 == 1")) << "a look of an object elsewhere is unknown";
    tap("zoom2Fr5");
    // The same condition that failed in the room holds now, because the pad is on the current
    // scene and shows its first look.
    EXPECT_TRUE(holds("look:sahtpad1 == 1"));
    // Slots of the level count from every scene; one moved out of sight is not shown.
    EXPECT_TRUE(holds("shown:asi1 == 1"));
    // An object that does not exist counts as not shown, so comparing with 0 holds. This differs
    // from an unknown variable or look, whose term is false whatever it is compared with.
    EXPECT_TRUE(holds("shown:asi57 == 0 && shown:noSuchObject == 0"));
}

}  // namespace
}  // namespace pm::test
