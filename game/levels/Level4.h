#pragma once

#include "game/engine/LevelModule.h"

namespace pm {

// Level 4, scenes 52 to 71: the desk, the lever and the glass case, on three walls.
class Level4 : public LevelModule {
public:
    void registerIn(SceneDirector& d, VarTable& vars) override;

    int kolmPadVar1 = 1;  // the code dials' looks
    int kolmPadVar2 = 1;
    int kolmPadVar3 = 1;
    int lev4SahtelAvatud = 0;  // the USB drawer is open
    int sahtuLahtiLev4 = 0;    // the key drawer is open
    int lev4Kangike = 0;       // the lever has been worked
    int n88rKatkiLev4 = 0;     // the cord is cut
    int tri1Paigas = 0;        // the first (blue) triangle is in place
    int tri2Paigas = 0;        // the second (red) triangle is in place
    int glasBrokeLev4 = 0;     // the glass of the case is broken
    int ventLev4 = 0;          // the vent is open
};

}  // namespace pm
