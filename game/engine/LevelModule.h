#pragma once

#include <memory>
#include <vector>

namespace pm {

class SceneDirector;
class VarTable;

// One room: its level state and its scene table.
class LevelModule {
public:
    virtual ~LevelModule() = default;
    // Names the level's variables in `vars` and registers its scenes and handlers.
    virtual void registerIn(SceneDirector& d, VarTable& vars) = 0;
};

// Every room built so far, in level order; the rooms themselves (game/levels/) define it.
std::vector<std::unique_ptr<LevelModule>> makeLevels();

}  // namespace pm
