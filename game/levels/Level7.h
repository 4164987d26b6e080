#pragma once

#include "game/engine/LevelModule.h"

namespace pm {

// Level 7, scenes 115 to 132: the safe and hatch room, a ship's cabin.
class Level7 : public LevelModule {
public:
    void registerIn(SceneDirector& d, VarTable& vars) override;

    int movo7_1_var = 1;  // the looks of the three movable parts
    int movo7_2_var = 1;
    int movo7_3_var = 1;
    int Lev7PadVar1 = 1;  // the looks of the safe's three dials
    int Lev7PadVar2 = 1;
    int Lev7PadVar3 = 1;
    int kork7_1_paigas = 0;  // cork 1 (item 34) is in its socket
    int kork7_2_paigas = 0;  // cork 2 (item 35) is in its socket
    int naeladLev7 = 0;      // the nails were pulled with item 36
    int lukk7lahti = 0;      // the safe's padlock was opened with item 37
    // What the player opened, so every view draws it open: the box, the hatch and the safe open
    // again on every later visit, and the flags only keep the pictures in step with that.
    int kast7lahti = 0;  // the box's parts were set and it opened
    int luuk7lahti = 0;  // the hatch was lifted
    int seif7lahti = 0;  // the safe's lever opened it
};

}  // namespace pm
