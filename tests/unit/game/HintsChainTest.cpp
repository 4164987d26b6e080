// Every level's solution chain against the game itself: played step by step it finishes the level,
// and the level's playthrough never passes a state where the hint has nothing to offer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/Hints.h"
#include "game/Inventory.h"
#include "game/SceneDirector.h"
#include "platform/headless/HeadlessRun.h"
#include "platform/headless/ScriptRunner.h"

namespace pm::test {
namespace {

namespace fs = std::filesystem;

// Chain files carry two digits, so level 1 gives level01.json and level 10 gives level10.json. The
// playthrough scripts use the bare number.
std::string twoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

fs::path chainFile(int level) {
    return fs::path(PELLIMORE_TEST_ASSETS) / "hints" / ("level" + twoDigits(level) + ".json");
}

// The scripts lie under the folder that holds the assets folder. The asset path must not end in a
// slash, because parent_path() would then drop only that slash.
fs::path playthrough(int level) {
    return fs::path(PELLIMORE_TEST_ASSETS).parent_path() / "tests" / "scripts" /
           ("level" + std::to_string(level) + "_playthrough.script");
}

// The scene that ends a level: the one of its range that hides the inventory.
int completeSceneOf(SceneDirector& d, int level) {
    for (const auto& [number, layout] : d.layouts().scenes()) {
        if (layout.hideSlots && SceneDirector::levelOf(number) == level) return number;
    }
    // 0 means that no scene of the level hides the inventory. The game stands on a real scene once
    // the steps are played, so the final check of that test then fails.
    return 0;
}

// A headless game driven by runner lines, on a data folder of its own.
class ChainGame {
public:
    explicit ChainGame(const std::string& tag) {
        // The tag keeps the games of one process apart and the process id keeps parallel runs
        // apart. A folder left by an earlier run with the same name is emptied first.
        dir_ = fs::temp_directory_path() / ("pm-hints-" + tag + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~ChainGame() {
        // The game has to end before the folder it works in is removed.
        runner_.reset();
        fs::remove_all(dir_);
    }

    // Writes a store before the game starts, as a script's "#! store" header does.
    void store(const std::string& name, const std::string& json) { std::ofstream(dir_ / (name + ".json")) << json; }

    // Any store must be written before this call. runner_ is null until here, so line() and the
    // accessors below may be used only afterwards.
    void start() {
        Options options;
        options.headless = true;
        options.dataDir = dir_.string();
        options.logFile = (dir_ / "game.log").string();
        runner_ = std::make_unique<ScriptRunner>(options, nullptr, out_);
    }

    // Runs one runner line; what it printed is in `printed`.
    int line(const std::string& text, std::string& printed) {
        // Drops the output of the line before, so that printed holds what this line alone wrote.
        out_.str("");
        std::istringstream in(text);
        int code = runner_->run(in);
        printed = out_.str();
        return code;
    }

    SceneDirector& d() { return runner_->game().director(); }
    HintEngine& hints() { return runner_->game().host().hints(); }
    Inventory& inventory() { return d().inventory(); }

private:
    fs::path dir_;
    std::ostringstream out_;
    // Declared after out_, which it writes to, so that it is destroyed first.
    std::unique_ptr<ScriptRunner> runner_;
};

// The parameter is the level number.
class HintsChain : public ::testing::TestWithParam<int> {};

// Walks to `target` by the hints' own way finding, selecting the item a use needs on the way.
::testing::AssertionResult walkTo(ChainGame& g, int target, const std::string& stepId) {
    // The way is worked out afresh from wherever the last tap led, and only its first tap is made.
    // The limit keeps a way that runs in circles from going on for good.
    for (int taps = 0; taps < 40; ++taps) {
        int here = g.d().scene();
        if (here == target) return ::testing::AssertionSuccess();
        std::optional<HintEngine::Way> way = g.hints().wayTo(target);
        if (!way) {
            return ::testing::AssertionFailure() << "step " << stepId << ": no way from scene " << here
                                                 << " to scene " << target;
        }
        std::string printed;
        // The item number follows the seven letters of the prefix, so useitem12 needs item 12. Its
        // slot is tapped only if the item is not selected yet, and before the object, since the
        // use works on the selected item.
        if (way->handler.rfind("useitem", 0) == 0) {
            int item = std::stoi(way->handler.substr(7));
            if (!g.inventory().selected(item)) g.line("tap " + Inventory::slot(item), printed);
        }
        g.line("tap " + way->object, printed);
        // On an unchanged scene the next round would find the same way and tap the same object, so
        // the failure is reported here with what the runner printed.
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
    ChainGame g("steps" + std::to_string(level));
    // The stored number is one below the level, 2 for level 3. Whether the level's button then
    // opens it is checked after the tap on it.
    g.store("pellimore_lek_so_123s", "{\"EscChaName\": " + std::to_string(level - 1) + "}");
    g.start();
    const SolutionChain* chain = g.hints().chain(level);
    ASSERT_NE(chain, nullptr) << "level " << level << ": " << chainFile(level) << " did not load (see the log line)";
    std::string printed;
    // 5000 ms is the length of the splash; the play button of the title then leads to the level
    // select.
    for (const char* text : {"wait 5000", "tap playnupp"}) g.line(text, printed);
    g.line("tap le" + std::to_string(level), printed);
    ASSERT_EQ(g.d().scene(), SceneDirector::firstSceneOf(level)) << printed;

    for (const HintStep& step : chain->steps) {
        // The hint engine picks its step from the state of the game, while this loop takes the
        // steps in file order. Comparing the two before each step catches a done condition that
        // became true too early, because the engine then offers a later step.
        const HintStep* offered = g.hints().nextStep(level);
        ASSERT_NE(offered, nullptr) << "before step " << step.id << " on scene " << g.d().scene()
                                    << ": the hint has nothing to offer";
        ASSERT_EQ(offered->id, step.id) << "the hint offers " << offered->id << " where the chain's next step is "
                                        << step.id << " (is an earlier step's done already true, or its needs false?)";
        ASSERT_TRUE(walkTo(g, step.scene, step.id));
        // A select of 0 means that the step needs no item. This comes after the walk, because the
        // walk may have selected another item on its way.
        if (step.select && !g.inventory().selected(step.select)) {
            g.line("tap " + Inventory::slot(step.select), printed);
            ASSERT_TRUE(g.inventory().selected(step.select))
                << "step " << step.id << ": item " << step.select << " could not be selected: " << printed;
        }
        for (const std::string& action : step.actions) {
            int code = g.line(action, printed);
            ASSERT_EQ(code, 0) << "step " << step.id << ": \"" << action << "\" failed: " << printed;
            // The runner's code alone is not relied on: the output is also searched for an object
            // that refused the tap.
            ASSERT_EQ(printed.find("not tappable"), std::string::npos)
                << "step " << step.id << " on scene " << g.d().scene() << ": " << printed;
        }
        // Read only after the last action, so a step may need several actions before it counts as
        // done.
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
    std::ifstream script(playthrough(level));
    ASSERT_TRUE(script) << "no playthrough script " << playthrough(level);
    std::vector<std::string> lines;
    ChainGame g("script" + std::to_string(level));
    // The whole script is read before the game starts, because its store headers must be on disk
    // by then. Header lines are kept in the list too, so that i + 1 in a failure message is the
    // line number in the script.
    for (std::string text; std::getline(script, text);) {
        if (text.rfind("#! store ", 0) == 0) {
            // Nine characters make up the prefix. The name runs to the next space and the rest is
            // the JSON, so "#! store a {}" writes {} to a.json.
            std::string rest = text.substr(9);
            g.store(rest.substr(0, rest.find(' ')), rest.substr(rest.find(' ') + 1));
        }
        lines.push_back(text);
    }
    g.start();
    ASSERT_NE(g.hints().chain(level), nullptr) << "level " << level << "'s chain file did not load";
    int complete = completeSceneOf(g.d(), level);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string printed;
        g.line(lines[i], printed);
        int scene = g.d().scene();
        if (scene == complete) break;
        // On the title, the level select or a scene of another level no step of this level is
        // expected.
        if (SceneDirector::levelOf(scene) != level) continue;
        EXPECT_NE(g.hints().nextStep(level), nullptr)
            << playthrough(level).filename().string() << " line " << i + 1 << " (" << lines[i] << "), scene "
            << scene << ": no step is on offer before the level is complete";
    }
}

// Range() leaves out its end, so this runs levels 1 to 10, under names such as level1.
INSTANTIATE_TEST_SUITE_P(Levels, HintsChain, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& info) { return "level" + std::to_string(info.param); });

}  // namespace
}  // namespace pm::test
