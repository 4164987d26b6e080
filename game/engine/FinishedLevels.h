#pragma once

#include <string>

#include "game/engine/LevelState.h"

namespace pm {

// The level select's marks: `levelDoneN` is 1 while the stored progress says level N is complete,
// so the layout's mark pictures follow it as every other picture follows the state.
struct FinishedLevels {
    int levelDone[11] = {};  // 1..10

    void registerIn(VarTable& table) {
        for (int level = 1; level <= 10; ++level) table.add("levelDone" + std::to_string(level), &levelDone[level]);
    }
    // Sets the marks from the highest level completed.
    void follow(int progress) {
        for (int level = 1; level <= 10; ++level) levelDone[level] = level <= progress ? 1 : 0;
    }
};

}  // namespace pm
