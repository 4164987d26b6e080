#include "game/levels/Level3.h"

#include "game/engine/Inventory.h"
#include "game/engine/Puzzles.h"
#include "game/engine/SceneTable.h"

namespace pm {

void Level3::registerIn(SceneDirector& d, VarTable& vars) {
    vars.add("munaLev3", &munaLev3);
    vars.add("kohverAvatudLev3", &kohverAvatudLev3);
    vars.add("luuklev3", &luuklev3);
    vars.add("kapiuksLev3", &kapiuksLev3);
    vars.add("tynnAvatudLev3", &tynnAvatudLev3);

    Inventory& inventory = d.inventory();
    Puzzles& puzzles = d.puzzles();
    SceneTable table(d);

    // Two chains meet at the barrel: winding key -> egg -> hatch key -> hatch -> crowbar, and
    // suitcase code -> cupboard handle -> cupboard. The crowbar opens the barrel, whose key opens
    // the door.
    for (int item = 8; item <= 12; ++item) inventory.definePickup(item, Pickup::Standard);
    // Each lock opens once; from then on its hotspot leads straight to the opened view.
    struct Lock {
        int item;
        const char* hotspot;
        int* opened;
        int openedScene;
        AfterUse after;
    };
    for (Lock lock : {Lock{8, "avaMunaLev3", &munaLev3, 34, AfterUse::Kept},
                      Lock{9, "avaLuukLev3", &luuklev3, 42, AfterUse::HiddenLit},
                      Lock{10, "avaKappLev3", &kapiuksLev3, 47, AfterUse::HiddenLit},
                      Lock{11, "avaTynnLev3", &tynnAvatudLev3, 49, AfterUse::HiddenLit}}) {
        inventory.defineUse({.item = lock.item, .hotspot = lock.hotspot, .after = lock.after,
                             .to = lock.openedScene, .sets = lock.opened, .once = true, .sound = Sound::musa5,
                             .repeats = true});
    }
    inventory.defineUse({.item = 12, .hotspot = "uks3", .after = AfterUse::Kept, .to = 50, .sound = Sound::musa3});

    // The suitcase's dials forget their settings whenever the lock is left.
    static const DialFamily suitcaseDials{
        .dials = {"koPad1", "koPad2", "koPad3", "koPad4"},
        .handlers = {"koPad1_1", "koPad2_2", "koPad3_3", "koPad4_4"},
        .wrap = 11,
    };
    puzzles.defineDials(suitcaseDials);

    // Scene 31: the room with the exit door.
    table.scene(31)
        .entersRoom()
        .nav("zoom1Fr31", 32)
        .nav("zoom2Fr31", 38)
        .nav("zoom3Fr31", 41)
        .nav("zoom4Fr31", 43)
        .use(12);

    // Scene 32: the sideboard with the egg and three things to look at.
    table.scene(32)
        .nav("zoom1Fr32", 33)
        .nav("zoom2Fr32", 35)
        .nav("zoom3Fr32", 36)
        .nav("zoom4Fr32", 37)
        .nav("backFr32", 31);

    // Scenes 33 and 34: the egg, closed and opened.
    table.scene(33).use(8).nav("backFr33", 32);
    table.scene(34).pickup(9).nav("backFr34", 32);

    // Scenes 35 to 37: views with nothing to take.
    table.scene(35).nav("backFr35", 32);
    table.scene(36).nav("backFr36", 32);
    table.scene(37).nav("backFr37", 32);

    // Scene 38: the suitcase, which shows its lock until it is open.
    table.scene(38).navByFlag("zoom1Fr38", kohverAvatudLev3, 39, 40).nav("backFr38", 31);

    // Scene 39: the suitcase's code lock.
    table.scene(39).codeLock({.dials = suitcaseDials, .code = {6, 3, 5, 4}, .button = "enterFr39", .opens = 40,
                              .leave = {.handler = "entFr39", .sets = {&kohverAvatudLev3}, .sound = Sound::musa5}},
                             {{"backFr39", 38}});

    // Scene 40: the opened suitcase with the cupboard handle.
    table.scene(40).pickup(10).nav("backFr40", 31);

    // Scenes 41 and 42: the hatch, closed and opened.
    table.scene(41).use(9).nav("backFr41", 31);
    table.scene(42).pickup(11).nav("backFr42", 31);

    // Scene 43: the corner with the cupboard.
    table.scene(43).nav("zoom1Fr43", 44).nav("zoom2Fr43", 45).nav("zoom3Fr43", 46).nav("backFr43", 31);

    // Scene 44: a view with nothing to take.
    table.scene(44).nav("backFr44", 43);

    // Scene 45: the place of the winding key.
    table.scene(45).pickup(8).nav("backFr45", 43);

    // Scenes 46 and 47: the cupboard, closed and opened on the barrel.
    table.scene(46).use(10).nav("backFr46", 43);
    table.scene(47).nav("zoom1Fr47", 48).nav("backFr47", 43);

    // Scenes 48 and 49: the barrel, closed and opened.
    table.scene(48).use(11).nav("backFr48", 47);
    table.scene(49).pickup(12).nav("backFr49", 47);

    // Scene 50: the opened door.
    table.scene(50).nav("zoom1Fr50", 51, Sound::musa6);
}

}  // namespace pm
