// Every view of a room against what the player did there: after each step of the level's
// playthrough, every scene of the level is entered and must draw each thing in a state that holds,
// and a place already emptied must give nothing.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/engine/Inventory.h"
#include "game/engine/SceneDirector.h"
#include "tests/fakes/ScriptedGame.h"

namespace pm::test {
namespace {

class Views : public ::testing::TestWithParam<int> {};

std::map<std::string, double> snapshot(const VarTable& vars) {
    std::map<std::string, double> out;
    for (const std::string& name : vars.names()) {
        double v = 0;
        bool isBool = false;
        vars.read(name, v, isBool);
        out[name] = v;
    }
    return out;
}

// The level's scenes a player can stand in: every one with a layout but the level's end.
std::vector<int> roomScenes(SceneDirector& d, int level) {
    std::vector<int> out;
    for (const auto& [number, layout] : d.layouts().scenes()) {
        if (SceneDirector::levelOf(number) == level && number != SceneDirector::levelCompleteScene(level)) {
            out.push_back(number);
        }
    }
    return out;
}

// Enters every scene of the level and comes back, leaving the level state as it was. Returns the
// faults the tour found: views that contradict the state and pick-ups offered again.
std::vector<std::string> tour(SceneDirector& d, int level) {
    std::map<std::string, double> before = snapshot(d.vars());
    int here = d.scene();
    size_t known = d.contentFaults().size();
    std::vector<std::string> found;
    for (int scene : roomScenes(d, level)) {
        d.go(scene);
        // Every place of a taken item, tapped as a player would, leaves its slot as it is; a place
        // of its own drawn at its first look still shows the item.
        std::vector<std::pair<std::string, int>> places;
        for (SceneObject* o : d.allObjects()) {
            for (const Handler& h : o->handlers) {
                if (h.name.rfind("votaAsi", 0) != 0) continue;
                int item = std::stoi(h.name.substr(7));
                if (item >= 1 && item <= 57 && d.shell().gotItem[item] == 1) places.emplace_back(o->name(), item);
            }
        }
        for (const auto& [name, item] : places) {
            SceneObject* place = d.obj(name);
            if (!place || !place->onCanvas()) continue;
            std::string where = "scene " + std::to_string(scene) + " ";
            if (name == "get_i_" + std::to_string(item) && place->look == 1 && !place->entry().pictureOf(1).empty()) {
                found.push_back(where + "still draws item " + std::to_string(item) + " at " + name);
            }
            std::string slot = Inventory::slot(item);
            int held = d.look(slot);
            d.tapObject(*place);
            if (d.look(slot) != held) {
                found.push_back(where + "gives item " + std::to_string(item) + " again at " + name);
                d.showLook(slot, held);
            }
            if (d.scene() != scene) d.go(scene);
        }
    }
    for (const auto& [name, value] : before) d.vars().write(name, value);
    d.go(here);
    for (size_t i = known; i < d.contentFaults().size(); ++i) found.push_back(d.contentFaults()[i]);
    return found;
}

TEST_P(Views, EveryViewShowsTheRoomAsThePlayerLeftIt) {
    int level = GetParam();
    ScriptedGame g("views" + std::to_string(level));
    std::vector<std::string> lines = g.readScript(playthroughOf(level));
    g.start();
    std::set<std::string> reported;
    std::map<std::string, double> last = snapshot(g.d().vars());
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string printed;
        g.line(lines[i], printed);
        if (SceneDirector::levelOf(g.d().scene()) != level) continue;
        std::map<std::string, double> now = snapshot(g.d().vars());
        if (now == last) continue;
        last = now;
        for (const std::string& fault : tour(g.d(), level)) {
            // Each fault once, at the first step that shows it.
            if (reported.insert(fault).second) {
                ADD_FAILURE() << playthroughOf(level).filename().string() << " line " << i + 1 << " (" << lines[i]
                              << "): " << fault;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, Views, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& info) { return "level" + std::to_string(info.param); });

}  // namespace
}  // namespace pm::test
