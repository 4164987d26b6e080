#pragma once

#include "game/engine/LevelModule.h"

namespace pm {

// Level 2, scenes 13 to 30: the cupboard and the glowing drawer.
class Level2 : public LevelModule {
public:
    void registerIn(SceneDirector& d, VarTable& vars) override;

    int sahtel2Avatud = 0;   // the code drawer is open
    int lev2KappAvatud = 0;  // the cupboard is open
    int pulgaM2lu = 1;       // the stick dials' looks
    int pulgaM2lu2 = 1;
    int pulgaM2lu3 = 1;
    int pulgaM2lu4 = 1;
    int ruutPaigas1 = 0;     // square 1, 2, 3 is in place
    int ruutPaigas2 = 0;
    int ruutPaigas3 = 0;
    int glowSahtelPaigas = 0;  // the glowing drawer is open
};

}  // namespace pm
