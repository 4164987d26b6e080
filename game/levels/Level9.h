#pragma once

#include "game/engine/LevelModule.h"

namespace pm {

// Level 9, scenes 154 to 173: the washhouse with the figurines and the bucket.
class Level9 : public LevelModule {
public:
    void registerIn(SceneDirector& d, VarTable& vars) override;

    int kujuko7_1_var = 1;  // the looks of the four figurines
    int kujuko7_2_var = 1;
    int kujuko7_3_var = 1;
    int kujuko7_4_var = 1;
    int Lev9Kapper1Var1 = 1;  // the looks of the cupboard's four dials
    int Lev9Kapper1Var2 = 1;
    int Lev9Kapper1Var3 = 1;
    int Lev9Kapper1Var4 = 1;
    int Lev9KappAvatud = 0;     // the cupboard is open
    int Lev9NissAvatud = 0;     // the niche behind the figurines is open
    int level9riiv = 0;         // the latch was worked with item 44
    int level9puurlahti = 0;    // the cage lock was opened with item 45
    int level9kraanpaika = 0;   // the tap (item 46) is fitted
    int auklev9 = 1;            // the look of the hole: 1 dry, 2 to 4 filling, 5 emptied of its key
};

}  // namespace pm
