#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace pm {

class SceneDirector;
struct SolutionChain;

// A room as its tables and its solution chain declare it: the scenes, the scene changes between
// them, the items taken and used, and the codes with whether the chain names their clues.
struct RoomGraph {
    int level = 0;
    int first = 0;     // where the room is entered
    int complete = 0;  // the level-complete scene
    std::set<int> scenes;
    std::map<int, std::set<int>> leads;  // declared scene changes within the room
    std::set<int> pickedUp;
    std::set<int> used;  // items with a declared use, or selected by a step of the chain
    struct Code {
        std::string dial;  // the first dial, to name the code by
        int scene = 0;
        bool clueNamed = false;
    };
    std::vector<Code> codes;
    // Faults of the chain itself: objects it names that its scenes lack, and the like.
    std::vector<std::string> chainFaults;

    // Reads the room of `level` from the game's tables and layouts, and `chain` when there is one.
    static RoomGraph of(SceneDirector& d, const SolutionChain* chain, int level);
};

// Why a player could get stuck in the room, one line per fault naming the scene or item; empty when
// none. `unreachable` lists scenes that no hotspot reaches on purpose, `selfEvident` the codes (by
// their first dial) whose puzzle shows its own solution.
std::vector<std::string> solvabilityFaults(const RoomGraph& room, const std::set<int>& unreachable = {},
                                           const std::set<std::string>& selfEvident = {});

}  // namespace pm
