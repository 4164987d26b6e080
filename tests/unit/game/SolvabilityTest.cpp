// Every room can be solved from what its tables and its solution chain declare.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/fakes/GameFixture.h"
#include "game/hints/Hints.h"
#include "game/hints/Solvability.h"

namespace pm::test {
namespace {

// Scenes that no hotspot reaches, by design of the room rather than by mistake.
const std::map<int, std::set<int>> kUnreachedByDesign = {
    // Two views of the desk room that hold only a back button; the room has no way into them.
    {4, {58, 64}},
    // An empty scene of the tripod room with no entry script, which nothing enters.
    {5, {76}},
};
// Puzzles whose solution is the puzzle itself, so no clue lies elsewhere.
const std::set<std::string> kSelfEvident = {
    "piecePic1",  // the quartered picture of level 5 is solved when it looks whole
};

class SolvabilityTest : public GameFixture {};

TEST_F(SolvabilityTest, EveryRoomCanBeSolved) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        RoomGraph room = RoomGraph::of(d(), run->host().hints().chain(level), level);
        ASSERT_FALSE(room.scenes.empty());
        auto allowed = kUnreachedByDesign.find(level);
        for (const std::string& fault :
             solvabilityFaults(room, allowed == kUnreachedByDesign.end() ? std::set<int>{} : allowed->second,
                               kSelfEvident)) {
            ADD_FAILURE() << fault;
        }
    }
}

// Level 1 as its tables declare it, against its own chain with one thing broken: the check must
// name what the player would miss.
TEST_F(SolvabilityTest, TheRoomAndItsChainDisagree) {
    const SolutionChain good = *run->host().hints().chain(1);
    auto without = [&good](const std::string& id) {
        SolutionChain chain = good;
        std::erase_if(chain.steps, [&id](const HintStep& s) { return s.id == id; });
        return chain;
    };
    struct Case {
        const char* what;
        SolutionChain chain;
        // An arming added to the room's tables, none when its scene is 0.
        SceneDirector::DeclaredUse armed;
        const char* named;
    };
    const Case cases[] = {
        {"a code whose step is gone", without("open-drawer"), {}, "the code of sahtpad1 on scene 6 has no clue named"},
        // The drawer also holds item 3, which has no use in this room.
        {"a pick-up with no use here", good, {7, "get_i_1", "votaAsi3"}, "item 3 can be picked up but has no use"},
        {"a pick-up the chain skips", without("take-key"), {}, "no step takes item 2 (get_i_2 on scene 10)"},
        {"a use the chain skips", without("unlock-door"), {}, "no step uses item 2 (uks1 on scene 5)"},
    };
    for (const Case& c : cases) {
        start();
        if (c.armed.scene) d().declareUse(c.armed);
        std::vector<std::string> faults = solvabilityFaults(RoomGraph::of(d(), &c.chain, 1));
        bool named = false;
        for (const std::string& fault : faults) named |= fault.find(c.named) != std::string::npos;
        EXPECT_TRUE(named) << c.what << ": no fault names \"" << c.named << "\"";
    }
}

// A small room: 1 -> 2 -> 3 (the end), 2 -> 1; item 7 is taken and used; one code with its clue.
RoomGraph smallRoom() {
    RoomGraph room;
    room.level = 1;
    room.first = 1;
    room.complete = 3;
    room.scenes = {1, 2, 3};
    room.leads = {{1, {2}}, {2, {1, 3}}};
    room.pickedUp = {7};
    room.used = {7};
    room.codes = {{"dialA", 2, true}};
    return room;
}

TEST(SolvabilityFaults, NameTheSceneOrItemAtFault) {
    EXPECT_TRUE(solvabilityFaults(smallRoom()).empty());
    struct Case {
        const char* what;
        void (*breakIt)(RoomGraph&);
        const char* named;
    };
    const Case cases[] = {
        {"a scene nothing leads to", [](RoomGraph& r) { r.scenes.insert(4); }, "scene 4 cannot be reached"},
        {"a scene with no way out", [](RoomGraph& r) { r.scenes.insert(4), r.leads[1].insert(4); }, "scene 4 is a dead end"},
        {"an end nobody reaches", [](RoomGraph& r) { r.leads[2] = {1}; }, "scene 3 cannot be reached"},
        {"an item without a use", [](RoomGraph& r) { r.used.clear(); }, "item 7 can be picked up but has no use"},
        {"a code without a clue", [](RoomGraph& r) { r.codes[0].clueNamed = false; }, "the code of dialA on scene 2"},
    };
    for (const Case& c : cases) {
        RoomGraph room = smallRoom();
        c.breakIt(room);
        std::vector<std::string> faults = solvabilityFaults(room);
        ASSERT_FALSE(faults.empty()) << c.what;
        EXPECT_NE(faults.front().find(c.named), std::string::npos) << c.what << ": " << faults.front();
    }
    // A scene left out on purpose is no fault.
    RoomGraph room = smallRoom();
    room.scenes.insert(4);
    EXPECT_TRUE(solvabilityFaults(room, {4}).empty());
}

}  // namespace
}  // namespace pm::test
