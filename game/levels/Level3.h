#pragma once

#include "game/engine/LevelModule.h"

namespace pm {

// Level 3, scenes 31 to 51: the suitcase and barrel room.
class Level3 : public LevelModule {
public:
    void registerIn(SceneDirector& d, VarTable& vars) override;

    int munaLev3 = 0;          // the egg is open
    int kohverAvatudLev3 = 0;  // the suitcase is open
    int luuklev3 = 0;          // the hatch is open
    int kapiuksLev3 = 0;       // the cupboard door is open
    int tynnAvatudLev3 = 0;    // the barrel is open
};

}  // namespace pm
