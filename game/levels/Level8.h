#pragma once

#include "game/engine/LevelModule.h"

namespace pm {

// Level 8, scenes 133 to 152: the dark room with four symbols.
class Level8 : public LevelModule {
public:
    void registerIn(SceneDirector& d, VarTable& vars) override;

    int Lev8RingerVar1 = 1;  // the ring lock's rings
    int Lev8RingerVar2 = 1;
    int Lev8RingerVar3 = 1;
    int Lev8RingerVar4 = 1;
    int Lev8Kapper1Var1 = 1;  // the five-dial lock's dials
    int Lev8Kapper1Var2 = 1;
    int Lev8Kapper1Var3 = 1;
    int Lev8Kapper1Var4 = 1;
    int Lev8Kapper1Var5 = 1;
    int Lev8Kapper2Var1 = 1;  // the four-dial lock's dials
    int Lev8Kapper2Var2 = 1;
    int Lev8Kapper2Var3 = 1;
    int Lev8Kapper2Var4 = 1;
    int Lev8KraadPadVar1 = 1;  // the degree lock's dials
    int Lev8KraadPadVar2 = 1;
    int Lev8KraadPadVar3 = 1;
    int level8t2ht = 0;   // the star is in its place
    int level8ovaal = 0;  // the oval is in its place
    int level8miki = 0;   // the moon is in its place
    int level8v2lk = 0;   // the lightning is in its place
    int LightingVisible = 0;  // the room is lit
};

}  // namespace pm
