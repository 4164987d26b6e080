/*
 * Creates one module for each of the ten levels and hands them all to the caller, which owns them
 * from then on; registering them is a separate step.
 */
#include "game/engine/LevelModule.h"
#include "game/levels/Level1.h"
#include "game/levels/Level2.h"
#include "game/levels/Level3.h"
#include "game/levels/Level4.h"
#include "game/levels/Level5.h"
#include "game/levels/Level6.h"
#include "game/levels/Level7.h"
#include "game/levels/Level8.h"
#include "game/levels/Level9.h"
#include "game/levels/Level10.h"

namespace pm {

// Level n sits at index n - 1. Level9::registerIn gives out addresses of its own fields, so keep
// the module alive while they are in use.
std::vector<std::unique_ptr<LevelModule>> makeLevels() {
    std::vector<std::unique_ptr<LevelModule>> levels;
    levels.push_back(std::make_unique<Level1>());
    levels.push_back(std::make_unique<Level2>());
    levels.push_back(std::make_unique<Level3>());
    levels.push_back(std::make_unique<Level4>());
    levels.push_back(std::make_unique<Level5>());
    levels.push_back(std::make_unique<Level6>());
    levels.push_back(std::make_unique<Level7>());
    levels.push_back(std::make_unique<Level8>());
    levels.push_back(std::make_unique<Level9>());
    levels.push_back(std::make_unique<Level10>());
    return levels;
}

}  // namespace pm
