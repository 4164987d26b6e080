#pragma once

#include "game/engine/LevelModule.h"

namespace pm {

// Level 1, scenes 5 to 12: the coded drawer and the locked door; the game's tutorial.
class Level1 : public LevelModule {
public:
    void registerIn(SceneDirector& d, VarTable& vars) override;

    int tuttKinni1 = 0;     // the first tutorial panel was closed
    int tuttKinni2 = 0;     // the drawer code was solved; the second tutorial stays hidden
    int sahtel1Avatud = 0;  // the drawer is open
};

}  // namespace pm
