#pragma once

#include "game/engine/LevelModule.h"

namespace pm {

// Level 6, scenes 93 to 113: the clock, the television and the safe, on two walls.
class Level6 : public LevelModule {
public:
    void registerIn(SceneDirector& d, VarTable& vars) override;

    int sahtel1Lev6 = 0;    // the colour-dial drawer is open
    int votikasutLev6 = 0;  // the sideboard's cupboard was opened with the small key
    int tvOnLev6 = 0;       // the television is on
    int brossPaigas = 0;    // the brooch is in its place on the safe
    int SinineLev6 = 0;     // the blue piece is in its place on the clock
    int PunaneLev6 = 0;     // the red piece is in its place on the clock
    int keskSeier = 0;      // the middle hand is on the clock
    int seierMove1 = 1;     // the three hands' looks
    int seierMove2 = 1;
    int seierMove3 = 1;
    int aareLukkLahti = 0;  // the treasure chest's padlock is open
    int kellLahtiLev6 = 0;  // the clock's case was opened and stays open
    int aareKaasLahti = 0;  // the chest's lid was lifted and stays up
};

}  // namespace pm
