// Every level's solution chain against the game itself: played step by step it finishes the level,
// and the level's playthrough never passes a state where the hint has nothing to offer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/hints/Hints.h"
#include "game/engine/Inventory.h"
#include "game/engine/Puzzles.h"
#include "game/engine/SceneDirector.h"
#include "programs/headless/HeadlessRun.h"
#include "programs/headless/ScriptRunner.h"
#include "tests/fakes/ScriptedGame.h"

namespace pm::test {
namespace {

namespace fs = std::filesystem;

// Pads with a zero to match the chain files' names: 7 gives "07", 10 stays "10".
std::string twoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

fs::path chainFile(int level) {
    return fs::path(PELLIMORE_TEST_ASSETS) / "hints" / ("level" + twoDigits(level) + ".json");
}

// The scene that ends a level, when it has a layout.
int completeSceneOf(SceneDirector& d, int level) {
    // The number is looked up among the loaded layouts instead of being returned straight away, so
    // a closing scene without a layout gives 0.
    for (const auto& [number, layout] : d.layouts().scenes()) {
        if (number == SceneDirector::levelCompleteScene(level)) return number;
    }
    return 0;
}

// The parameter is the level number; both tests below run once for each level.
class HintsChain : public ::testing::TestWithParam<int> {};

// Walks to `target` by the hints' own way finding, selecting the item a use needs on the way.
::testing::AssertionResult walkTo(ScriptedGame& g, int target, const std::string& stepId) {
    // The limit ends a walk that keeps changing scenes without arriving, such as one circling
    // between two rooms.
    for (int taps = 0; taps < 40; ++taps) {
        int here = g.d().scene();
        if (here == target) return ::testing::AssertionSuccess();
        // The way is asked for again after each tap, so every pass takes only the next move from
        // the scene the game is really on.
        std::optional<HintEngine::Way> way = g.hints().wayTo(target);
        if (!way) {
            return ::testing::AssertionFailure() << "step " << stepId << ": no way from scene " << here
                                                 << " to scene " << target;
        }
        std::string printed;
        // A handler named "useitem3" needs item 3: the digits after the seven letters are the item
        // number. Its slot is tapped only if the item is not selected yet. The result of that tap
        // is not checked here, as a use that fails shows up below as an unchanged scene.
        if (way->handler.rfind("useitem", 0) == 0) {
            int item = std::stoi(way->handler.substr(7));
            if (!g.inventory().selected(item)) g.line("tap " + Inventory::slot(item), printed);
        }
        g.line("tap " + way->object, printed);
        // Each move must leave the scene. Stopping at the first one that does not names the object
        // at fault, where repeating it would only use up the taps.
        if (g.d().scene() == here) {
            return ::testing::AssertionFailure() << "step " << stepId << ": on the way to scene " << target
                                                 << ", tapping " << way->object << " on scene " << here
                                                 << " (toward " << way->to << ") left the scene unchanged: "
                                                 << printed;
        }
    }
    return ::testing::AssertionFailure() << "step " << stepId << ": scene " << target
                                         << " not reached in 40 taps, ended on " << g.d().scene();
}

// The level as its chain tells it, from the level select.
TEST_P(HintsChain, PlayedStepByStepFinishesTheLevel) {
    int level = GetParam();
    if (!fs::exists(chainFile(level))) GTEST_SKIP() << "level " << level << " has no chain file yet";
    ScriptedGame g("steps" + std::to_string(level));
    // Progress is stored before the game starts, as one less than the level: 4 when level 5 is to
    // be played from the level select.
    g.store("pellimore_lek_so_123s", "{\"EscChaName\": " + std::to_string(level - 1) + "}");
    g.start();
    const SolutionChain* chain = g.hints().chain(level);
    ASSERT_NE(chain, nullptr) << "level " << level << ": " << chainFile(level) << " did not load (see the log line)";
    std::string printed;
    // These results go unchecked because the scene comparison below fails if any of the opening
    // taps went wrong.
    for (const char* text : {"wait 5000", "tap playnupp"}) g.line(text, printed);
    g.line("tap le" + std::to_string(level), printed);
    ASSERT_EQ(g.d().scene(), SceneDirector::firstSceneOf(level)) << printed;

    // The codes the rooms' clues show, by the step they belong to.
    std::map<std::string, std::vector<int>> clues;
    // Clues are keyed by step id and limited to this level's scenes. A clue sits either on an
    // object or on a whole scene, so both are gathered; for the same step the scene's values
    // replace the object's.
    g.d().layouts().forEachObject([&clues, level](int scene, const ObjectLayout& o) {
        if (!o.clueStep.empty() && SceneDirector::levelOf(scene) == level) clues[o.clueStep] = o.clueValues;
    });
    for (const auto& [number, layout] : g.d().layouts().scenes()) {
        if (!layout.clueStep.empty() && SceneDirector::levelOf(number) == level) clues[layout.clueStep] = layout.clueValues;
    }
    for (const HintStep& step : chain->steps) {
        // The hint engine judges by the state of the game, not by this loop's position, so asking
        // before each step proves that both agree on the order.
        const HintStep* offered = g.hints().nextStep(level);
        ASSERT_NE(offered, nullptr) << "before step " << step.id << " on scene " << g.d().scene()
                                    << ": the hint has nothing to offer";
        ASSERT_EQ(offered->id, step.id) << "the hint offers " << offered->id << " where the chain's next step is "
                                        << step.id << " (is an earlier step's done already true, or its needs false?)";
        ASSERT_TRUE(walkTo(g, step.scene, step.id));
        // A select of 0 means that the step needs no item.
        if (step.select && !g.inventory().selected(step.select)) {
            g.line("tap " + Inventory::slot(step.select), printed);
            ASSERT_TRUE(g.inventory().selected(step.select))
                << "step " << step.id << ": item " << step.select << " could not be selected: " << printed;
        }
        // The dials a code step sets, and the look each is left at.
        std::vector<std::string> dials;
        // The map keeps the last look of each dial, while the list keeps the order in which they
        // were first tapped.
        std::map<std::string, int> set;
        for (const std::string& action : step.actions) {
            int code = g.line(action, printed);
            ASSERT_EQ(code, 0) << "step " << step.id << ": \"" << action << "\" failed: " << printed;
            // A zero result alone is not taken as proof that the tap landed, so the printed text
            // is searched too.
            ASSERT_EQ(printed.find("not tappable"), std::string::npos)
                << "step " << step.id << " on scene " << g.d().scene() << ": " << printed;
            std::string tapped = action.rfind("tap ", 0) == 0 ? action.substr(4) : "";
            SceneObject* o = tapped.empty() ? nullptr : g.d().obj(tapped);
            if (o && o->entry().kind == ObjectKind::Dial) {
                if (!set.count(tapped)) dials.push_back(tapped);
                // The look is read right after each tap, since a later action may leave the scene
                // and take the dial with it.
                set[tapped] = o->look;
            }
        }
        if (step.kind == HintStep::Kind::Code) {
            // The whole family of the dials it set, untouched dials included, in the family's order.
            std::vector<int> solved;
            std::string looks;
            // The first dial tapped picks the family.
            for (const DialFamily& family : g.d().puzzles().families()) {
                if (dials.empty() ||
                    std::find(family.dials.begin(), family.dials.end(), dials.front()) == family.dials.end()) {
                    continue;
                }
                for (const std::string& dial : family.dials) {
                    // A recorded look comes first, then that of a dial still on the scene, then 1.
                    // With dials a, b and c, where a was left at 3, c at 2 and b is gone
                    // untouched, the code is 3 1 2.
                    int look = set.count(dial) ? set[dial] : g.d().obj(dial) ? g.d().obj(dial)->look : 1;
                    solved.push_back(look);
                    looks += " " + std::to_string(look);
                }
            }
            auto clue = clues.find(step.id);
            // This must stop the test, because the comparison below reads through the iterator.
            ASSERT_NE(clue, clues.end()) << "code step " << step.id
                                         << ": no object of the room carries its code as a clue (its dials end at looks"
                                         << looks << ")";
            EXPECT_EQ(clue->second, solved) << "code step " << step.id << ": its clue shows another code than the one that opens it";
        }
        // Later steps build on this one, so the test stops at the first step whose actions do not
        // bring about its done condition.
        ASSERT_TRUE(g.hints().holds(step.done))
            << "step " << step.id << ": its actions ran (now on scene " << g.d().scene()
            << ") but its done condition is still false";
    }
    EXPECT_EQ(g.d().scene(), completeSceneOf(g.d(), level)) << "every step is done but the level is not complete";
    EXPECT_TRUE(g.d().contentFaults().empty()) << g.d().contentFaults().front();
}

// After every line of the level's playthrough, until the level is complete, a step is on offer.
TEST_P(HintsChain, PlaythroughNeverLeavesTheHintEmpty) {
    int level = GetParam();
    if (!fs::exists(chainFile(level))) GTEST_SKIP() << "level " << level << " has no chain file yet";
    ASSERT_TRUE(fs::exists(playthroughOf(level))) << "no playthrough script " << playthroughOf(level);
    ScriptedGame g("script" + std::to_string(level));
    std::vector<std::string> lines = g.readScript(playthroughOf(level));
    g.start();
    ASSERT_NE(g.hints().chain(level), nullptr) << "level " << level << "'s chain file did not load";
    int complete = completeSceneOf(g.d(), level);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string printed;
        g.line(lines[i], printed);
        int scene = g.d().scene();
        if (scene == complete) break;
        // Lines played on the title, the level select or another level are passed over, as this
        // level's chain is only answerable for its own scenes.
        if (SceneDirector::levelOf(scene) != level) continue;
        // An expectation, not an assertion, so one run reports every line that leaves the hint
        // empty.
        EXPECT_NE(g.hints().nextStep(level), nullptr)
            << playthroughOf(level).filename().string() << " line " << i + 1 << " (" << lines[i] << "), scene "
            << scene << ": no step is on offer before the level is complete";
    }
}

// The end of the range is excluded, so levels 1 to 10 are run.
INSTANTIATE_TEST_SUITE_P(Levels, HintsChain, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& info) { return "level" + std::to_string(info.param); });

}  // namespace
}  // namespace pm::test
