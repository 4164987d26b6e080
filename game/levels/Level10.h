#pragma once

#include "game/engine/LevelModule.h"

namespace pm {

// Level 10, scenes 174 to 200: the room with the spirit door.
class Level10 : public LevelModule {
public:
    void registerIn(SceneDirector& d, VarTable& vars) override;

    int lev10ItemT2ht = 0;     // the star is on the spirit door
    int lev10ItemLind = 0;     // the bird is on the spirit door
    int lev10Animated = 0;     // the spirit door has opened before the player's eyes
    int niitOlemas = 0;        // the thread has been pulled out
    int konservLahti10 = 0;    // the tin can is open
    int lev10safeopen = 0;     // the second safe is open
    int Lev10Kapp3Avatud = 0;  // the third cupboard is open
    int lev10KuuKappAvatud = 0;  // the moon cabinet on the wall has been opened
    // dot10Var_1..dot10Var_25: the colour grid's dots, all unlit at first.
    int dot10Var[25] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // grenskaV_1..grenskaV_16: the picture pieces' turns, scrambled until every one is back at 1.
    int grenskaV[16] = {2, 4, 3, 2, 1, 4, 2, 1, 3, 3, 2, 1, 4, 1, 2, 3};
    int Lev10Kapper1Var[4] = {1, 1, 1, 1};  // Lev10Kapper1Var1..4: the second cupboard's dials
    int Lev10Kapper2Var[4] = {1, 1, 1, 1};  // Lev10Kapper2Var1..4: the third cupboard's dials
};

}  // namespace pm
