#include "game/levels/Level8.h"

#include "game/engine/Inventory.h"
#include "game/engine/Puzzles.h"
#include "game/engine/SceneTable.h"

namespace pm {

void Level8::registerIn(SceneDirector& d, VarTable& vars) {
    vars.add("Lev8RingerVar1", &Lev8RingerVar1);
    vars.add("Lev8RingerVar2", &Lev8RingerVar2);
    vars.add("Lev8RingerVar3", &Lev8RingerVar3);
    vars.add("Lev8RingerVar4", &Lev8RingerVar4);
    vars.add("Lev8Kapper1Var1", &Lev8Kapper1Var1);
    vars.add("Lev8Kapper1Var2", &Lev8Kapper1Var2);
    vars.add("Lev8Kapper1Var3", &Lev8Kapper1Var3);
    vars.add("Lev8Kapper1Var4", &Lev8Kapper1Var4);
    vars.add("Lev8Kapper1Var5", &Lev8Kapper1Var5);
    vars.add("Lev8Kapper2Var1", &Lev8Kapper2Var1);
    vars.add("Lev8Kapper2Var2", &Lev8Kapper2Var2);
    vars.add("Lev8Kapper2Var3", &Lev8Kapper2Var3);
    vars.add("Lev8Kapper2Var4", &Lev8Kapper2Var4);
    vars.add("Lev8KraadPadVar1", &Lev8KraadPadVar1);
    vars.add("Lev8KraadPadVar2", &Lev8KraadPadVar2);
    vars.add("Lev8KraadPadVar3", &Lev8KraadPadVar3);
    vars.add("level8t2ht", &level8t2ht);
    vars.add("level8ovaal", &level8ovaal);
    vars.add("level8miki", &level8miki);
    vars.add("level8v2lk", &level8v2lk);
    vars.add("LightingVisible", &LightingVisible);

    Inventory& inventory = d.inventory();
    Puzzles& puzzles = d.puzzles();
    SceneTable table(d);

    // Items: each lock holds one symbol, each symbol fills its place on the walls; with all four
    // in place the light comes on and shows the door key.
    for (int item = 39; item <= 43; ++item) inventory.definePickup(item, Pickup::Standard);
    // The four symbol places, each on a scene of its own off a wall; each shows its symbol once it
    // is in place.
    struct Symbol {
        int item;
        const char* place;
        int* inPlace;
        int scene;
        int wall;
    };
    const Symbol symbols[] = {{39, "lev8_t2heke", &level8t2ht, 141, 134}, {40, "lev8_ovaalike", &level8ovaal, 136, 134},
                              {41, "lev8_mikike", &level8miki, 146, 135}, {42, "lev8_v2lkke", &level8v2lk, 147, 135}};
    for (const Symbol& s : symbols) {
        inventory.defineUse({.item = s.item, .hotspot = s.place, .after = AfterUse::EmptiedUnlit, .whenShown = true,
                             .sets = s.inPlace, .placeLook = 2, .sound = Sound::musa5});
    }
    inventory.defineUse({.item = 43, .hotspot = "uks8", .after = AfterUse::Kept, .to = 152, .sound = Sound::musa3});

    // Four locks, all keeping their settings for the whole visit.
    const DialFamily rings{
        .dials = {"Lev8Ringer1", "Lev8Ringer2", "Lev8Ringer3", "Lev8Ringer4"},
        .handlers = {"Lev8Ringer1_1", "Lev8Ringer1_2", "Lev8Ringer1_3", "Lev8Ringer1_4"},
        .wrap = 8,
        .mirrors = {&Lev8RingerVar1, &Lev8RingerVar2, &Lev8RingerVar3, &Lev8RingerVar4},
    };
    const DialFamily fiveDials{
        .dials = {"Lev8Kapp1Pad1", "Lev8Kapp1Pad2", "Lev8Kapp1Pad3", "Lev8Kapp1Pad4", "Lev8Kapp1Pad5"},
        .handlers = {"Lev8Kapp1Var1", "Lev8Kapp1Var2", "Lev8Kapp1Var3", "Lev8Kapp1Var4", "Lev8Kapp1Var5"},
        .wrap = 11,
        .mirrors = {&Lev8Kapper1Var1, &Lev8Kapper1Var2, &Lev8Kapper1Var3, &Lev8Kapper1Var4, &Lev8Kapper1Var5},
    };
    const DialFamily fourDials{
        .dials = {"Lev8Kapp2Pad1", "Lev8Kapp2Pad2", "Lev8Kapp2Pad3", "Lev8Kapp2Pad4"},
        .handlers = {"Lev8Kapp2Var1", "Lev8Kapp2Var2", "Lev8Kapp2Var3", "Lev8Kapp2Var4"},
        .wrap = 11,
        .mirrors = {&Lev8Kapper2Var1, &Lev8Kapper2Var2, &Lev8Kapper2Var3, &Lev8Kapper2Var4},
    };
    const DialFamily degreeDials{
        .dials = {"Lev8KraadPad1", "Lev8KraadPad2", "Lev8KraadPad3"},
        .handlers = {"Lev8KraadPad1_1", "Lev8KraadPad1_2", "Lev8KraadPad1_3"},
        .wrap = 8,
        .mirrors = {&Lev8KraadPadVar1, &Lev8KraadPadVar2, &Lev8KraadPadVar3},
    };
    for (const DialFamily* family : {&rings, &fiveDials, &fourDials, &degreeDials}) puzzles.defineDials(*family);

    // Scene 133: the unlit room; the switch lights it once the four symbols are in place.
    table.scene(133)
        .entersRoom()
        .gate("lightinglev8", isSet(level8t2ht) && isSet(level8ovaal) && isSet(level8miki) && isSet(level8v2lk), 150,
              {.handler = "lightinglev8var", .sets = {&LightingVisible}, .sound = Sound::musa5})
        .nav("zoom1Fr133_1", 134)
        .nav("zoom1Fr133_2", 135)
        .nav("zoom1Fr133_3", 148);

    // Scene 134: the first wall, with the star and oval places and two locks.
    table.scene(134)
        .nav("backFr134", 133)
        .nav("zoom1Fr134_1", 141)
        .nav("zoom1Fr134_2", 137)
        .nav("zoom1Fr134_3", 139)
        .nav("zoom1Fr134_4", 136);

    // Scene 135: the second wall, with the lightning and moon places and two locks.
    table.scene(135)
        .nav("backFr135", 133)
        .nav("zoom1Fr135_1", 147)
        .nav("zoom1Fr135_2", 142)
        .nav("zoom1Fr135_3", 144)
        .nav("zoom1Fr135_4", 146);

    // The four symbol places: each shows its symbol once it is in place.
    for (const Symbol& symbol : symbols) {
        table.scene(symbol.scene)
            .nav("backFr" + std::to_string(symbol.scene), symbol.wall)
            .use(symbol.item)
            .lookWhen(symbol.place, *symbol.inPlace, 2);
    }

    // Scenes 137, 139, 142 and 144: the four locks, each opened by its button; behind each, in
    // scenes 138, 140, 143 and 145, one symbol.
    struct Lock {
        int scene;
        const DialFamily& dials;
        std::vector<int> code;
        const char* button;
        const char* handler;
        int behind;
        int item;
        int wall;  // where both scenes lead back to
    };
    for (const Lock& lock : {Lock{137, rings, {7, 3, 7, 3}, "ava8kapp1", "soom1Fr137", 138, 39, 134},
                             Lock{139, fiveDials, {4, 3, 2, 6, 5}, "openKapp1Lev8", "avaKapp1Lev8", 140, 40, 134},
                             Lock{142, fourDials, {6, 5, 9, 4}, "openKapp2Lev8", "avaKapp2Lev8", 143, 41, 135},
                             Lock{144, degreeDials, {4, 5, 2}, "lev8avakappkraad", "soom1Fr144", 145, 42, 135}}) {
        table.scene(lock.scene)
            .codeLock({.dials = lock.dials, .code = lock.code, .button = lock.button, .opens = lock.behind,
                       .leave = {.handler = lock.handler, .sound = Sound::musa5}},
                      {{"backFr" + std::to_string(lock.scene), lock.wall}});
        table.scene(lock.behind).pickup(lock.item).nav("backFr" + std::to_string(lock.behind), lock.wall);
    }

    // Scene 148: the desk in the dark.
    table.scene(148).nav("backFr148", 133);

    // Scene 149: the lit desk with the door key.
    table.scene(149).pickup(43).nav("backFr149", 150);

    // Scene 150: the lit room; only the door leads on.
    table.scene(150)
        .use(43)
        .nav("zoom1Fr150", 151)
        .lookWhen("lightinglev8_2", LightingVisible, 2);

    // Scene 151: the lit desk from a step away.
    table.scene(151).nav("zoom1Fr151", 149);

    // Scene 152: the opened door.
    table.scene(152).nav("zoom1Fr152", 153, Sound::musa6).lookWhen("lightinglev8_3", LightingVisible, 2);
}

}  // namespace pm
