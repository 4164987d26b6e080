// The exits the rooms' rows declare against the ones their game scripts take. An exit taken but not
// declared is a content fault in play; this holds the other way: every declared exit is taken by
// some script, so a row that leads to the wrong scene sends a script elsewhere and fails it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/engine/SceneDirector.h"
#include "tests/fakes/ScriptedGame.h"

namespace pm::test {
namespace {

using Exit = SceneDirector::TakenExit;

// The game scripts that play a room: its playthrough, its edge cases and any other of its name.
std::vector<fs::path> scriptsOf(int level) {
    std::vector<fs::path> out;
    std::string prefix = "level" + std::to_string(level) + "_";
    for (const auto& entry : fs::directory_iterator(playthroughOf(level).parent_path())) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".script") out.push_back(entry.path());
    }
    return out;
}

// Every exit the rows of the room's scenes declare: a hotspot's handler with each scene it leads
// to, and the scene's own (a check on every tick) without a handler.
std::set<Exit> declaredExits(SceneDirector& d, int level) {
    std::set<Exit> out;
    for (const SceneDirector::DeclaredUse& use : d.declaredUses()) {
        if (SceneDirector::levelOf(use.scene) != level) continue;
        if (use.target) out.insert({use.scene, "", use.target});
        if (use.handler.empty()) continue;
        for (int target : d.leadsOf(use.handler)) out.insert({use.scene, use.handler, target});
    }
    return out;
}

std::string text(const Exit& e) {
    return "scene " + std::to_string(e.from) + (e.handler.empty() ? "" : ": " + e.handler) + " -> " +
           std::to_string(e.to);
}

class Exits : public ::testing::TestWithParam<int> {};

TEST_P(Exits, EveryDeclaredExitIsTakenByTheRoomsScripts) {
    int level = GetParam();
    std::set<Exit> taken;
    std::set<Exit> declared;
    for (const fs::path& script : scriptsOf(level)) {
        ScriptedGame g("exits-" + script.stem().string());
        std::vector<std::string> lines = g.readScript(script);
        g.start();
        if (declared.empty()) declared = declaredExits(g.d(), level);
        for (const std::string& line : lines) {
            std::string printed;
            g.line(line, printed);
            // A restart makes a new game: gather what this one took after every line.
            for (const Exit& e : g.d().exitsTaken()) {
                if (SceneDirector::levelOf(e.from) == level) taken.insert(e);
            }
        }
    }
    ASSERT_FALSE(declared.empty());
    for (const Exit& e : declared) {
        EXPECT_TRUE(taken.count(e)) << text(e) << " is declared, but no game script of level " << level << " takes it";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, Exits, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& info) { return "level" + std::to_string(info.param); });

}  // namespace
}  // namespace pm::test
