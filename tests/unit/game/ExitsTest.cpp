// The exits the rows declare, the rooms' and the shell's, against the ones their game scripts
// take. An exit taken but not declared is a content fault in play; this holds the other way: every
// declared exit is taken by some script, so a row that leads to the wrong scene sends a script
// elsewhere and fails it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/engine/SceneDirector.h"
#include "tests/fakes/ScriptedGame.h"

namespace pm::test {
namespace {

using Exit = SceneDirector::TakenExit;

bool isScript(const fs::path& file) { return file.extension() == ".script"; }

// The game scripts that play a room: its playthrough, its edge cases and any other of its name.
std::vector<fs::path> scriptsOf(int level) {
    std::vector<fs::path> out;
    std::string prefix = "level" + std::to_string(level) + "_";
    for (const auto& entry : fs::directory_iterator(playthroughOf(level).parent_path())) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && isScript(entry.path())) out.push_back(entry.path());
    }
    return out;
}

// The game scripts of the frame around the rooms: every one not of a room whose only headers are
// stores (a run these tests can make as the runner does).
std::vector<fs::path> shellScripts() {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(playthroughOf(1).parent_path())) {
        std::string name = entry.path().filename().string();
        if (!isScript(entry.path()) || (name.rfind("level", 0) == 0 && std::isdigit(name[5]))) continue;
        std::ifstream in(entry.path());
        bool plain = true;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("#! ", 0) == 0 && line.rfind("#! store ", 0) != 0) plain = false;
        }
        if (plain) out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The scenes whose rows the shell writes: the title, the level select, the game's end, and the
// scene that ends each room.
bool isShellScene(int scene) {
    int level = SceneDirector::levelOf(scene);
    return level == 0 || SceneDirector::levelCompleteScene(level) == scene;
}

// An exit through a persistent button leads from every scene: it is held as leaving scene 0.
std::set<std::string> persistentHandlers(SceneDirector& d) {
    std::set<std::string> out;
    for (const SceneDirector::DeclaredUse& use : d.declaredUses()) {
        if (!use.object.empty() && d.layouts().isPersistent(use.object)) out.insert(use.handler);
    }
    return out;
}

// Every exit the rows of the chosen scenes declare: a hotspot's handler with each scene it leads
// to, and the scene's own (a check on every tick) without a handler.
std::set<Exit> declaredExits(SceneDirector& d, const std::function<bool(int)>& covers) {
    std::set<Exit> out;
    std::set<std::string> everywhere = persistentHandlers(d);
    for (const SceneDirector::DeclaredUse& use : d.declaredUses()) {
        int from = everywhere.count(use.handler) ? 0 : use.scene;
        if (!covers(from)) continue;
        if (use.target) out.insert({from, "", use.target});
        if (use.handler.empty()) continue;
        for (int target : d.leadsOf(use.handler)) out.insert({from, use.handler, target});
    }
    return out;
}

std::string text(const Exit& e) {
    return "scene " + std::to_string(e.from) + (e.handler.empty() ? "" : ": " + e.handler) + " -> " +
           std::to_string(e.to);
}

// Plays the scripts and fails for each exit the chosen scenes declare that none of them takes.
void expectEveryDeclaredExitTaken(const std::vector<fs::path>& scripts, const std::function<bool(int)>& covers,
                                  const std::string& who) {
    std::set<Exit> taken;
    std::set<Exit> declared;
    for (const fs::path& script : scripts) {
        ScriptedGame g("exits-" + script.stem().string());
        std::vector<std::string> lines = g.readScript(script);
        g.start();
        std::set<std::string> everywhere = persistentHandlers(g.d());
        if (declared.empty()) declared = declaredExits(g.d(), covers);
        for (const std::string& line : lines) {
            std::string printed;
            g.line(line, printed);
            // A restart makes a new game: gather what this one took after every line.
            for (Exit e : g.d().exitsTaken()) {
                if (everywhere.count(e.handler)) e.from = 0;
                if (covers(e.from)) taken.insert(e);
            }
        }
    }
    ASSERT_FALSE(declared.empty());
    for (const Exit& e : declared) {
        EXPECT_TRUE(taken.count(e)) << text(e) << " is declared, but no game script of " << who << " takes it";
    }
}

class Exits : public ::testing::TestWithParam<int> {};

TEST_P(Exits, EveryDeclaredExitIsTakenByTheRoomsScripts) {
    int level = GetParam();
    expectEveryDeclaredExitTaken(
        scriptsOf(level), [level](int scene) { return SceneDirector::levelOf(scene) == level; },
        "level " + std::to_string(level));
}

INSTANTIATE_TEST_SUITE_P(Levels, Exits, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& info) { return "level" + std::to_string(info.param); });

// The title, the level select, the level ends and the game's end: each of their ways out, the
// menu button of every room included, is taken by a script of the frame.
TEST(ShellExits, EveryDeclaredExitIsTakenByTheShellsScripts) {
    expectEveryDeclaredExitTaken(shellScripts(), isShellScene, "the shell");
}

}  // namespace
}  // namespace pm::test
