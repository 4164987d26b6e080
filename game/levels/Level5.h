#pragma once

#include "game/engine/LevelModule.h"

namespace pm {

// Level 5, scenes 73 to 90: the chest, the picture, the eyes and the tripods.
class Level5 : public LevelModule {
public:
    void registerIn(SceneDirector& d, VarTable& vars) override;

    int chPadVar[8] = {1, 1, 1, 1, 1, 1, 1, 1};  // chPad1Var1..chPad8Var1: the chest dials' looks
    // piecePicVar1..piecePicVar16: the picture pieces' looks, scrambled until every one is back at 1.
    int piecePicVar[16] = {3, 4, 3, 1, 2, 3, 4, 4, 3, 2, 1, 4, 1, 4, 3, 2};
    int L5PicZoomPaigas = 0;      // the picture is whole and opens
    int Lev5RaamAvatud = 0;       // the picture has swung open on its hinges
    int silm1_l5_var = 1;         // the eye dials' looks
    int silm2_l5_var = 1;
    int silmaMuster = 0;          // the eyes are set
    int level5PyramidKohver = 0;  // the pyramid case is open
    int tripod5_1 = 0;            // tripod 1, 2, 3 holds its item
    int tripod5_2 = 0;
    int tripod5_3 = 0;
};

}  // namespace pm
