#include "game/levels/Level7.h"

#include "game/engine/Inventory.h"
#include "game/engine/Puzzles.h"
#include "game/engine/SceneTable.h"

namespace pm {

void Level7::registerIn(SceneDirector& d, VarTable& vars) {
    vars.add("movo7_1_var", &movo7_1_var);
    vars.add("movo7_2_var", &movo7_2_var);
    vars.add("movo7_3_var", &movo7_3_var);
    vars.add("Lev7PadVar1", &Lev7PadVar1);
    vars.add("Lev7PadVar2", &Lev7PadVar2);
    vars.add("Lev7PadVar3", &Lev7PadVar3);
    vars.add("kork7_1_paigas", &kork7_1_paigas);
    vars.add("kork7_2_paigas", &kork7_2_paigas);
    vars.add("naeladLev7", &naeladLev7);
    vars.add("lukk7lahti", &lukk7lahti);
    vars.add("kast7lahti", &kast7lahti);
    vars.add("luuk7lahti", &luuk7lahti);
    vars.add("seif7lahti", &seif7lahti);

    Inventory& inventory = d.inventory();
    Puzzles& puzzles = d.puzzles();
    SceneTable table(d);

    // Items: two corks open the hatch, whose hammer pulls the nails off the drawer; the drawer's key
    // opens the safe's padlock, and the safe's wheel opens the door. The corks' places give nothing
    // once they show the cork taken; the others are plain pick-ups.
    for (int item : {34, 35}) inventory.definePickup(item, Pickup::GatedByObject);
    for (int item : {36, 37, 38}) inventory.definePickup(item, Pickup::Standard);
    struct Socket {
        int item;
        const char* place;
        int* fitted;
    };
    for (Socket s : {Socket{34, "korgitse1", &kork7_1_paigas}, Socket{35, "korgitse2", &kork7_2_paigas}}) {
        inventory.defineUse({.item = s.item,
                             .hotspot = s.place,
                             .after = AfterUse::EmptiedUnlit,
                             .whenShown = true,
                             .sets = s.fitted,
                             .placeLook = 2,
                             .sound = Sound::musa5,
                             .repeats = true});
    }
    // The nails carry a second handler that leads into the drawer once they show look 2.
    inventory.defineUse({.item = 36,
                         .hotspot = "naeladei",
                         .after = AfterUse::EmptiedUnlit,
                         .whenShown = true,
                         .sets = &naeladLev7,
                         .placeLook = 2,
                         .sound = Sound::musa5,
                         .repeats = true});
    inventory.defineUse({.item = 37,
                         .hotspot = "lev7lukk",
                         .after = AfterUse::EmptiedUnlit,
                         .whenShown = true,
                         .to = 123,
                         .sets = &lukk7lahti,
                         .sound = Sound::musa5,
                         .repeats = true});
    inventory.defineUse({.item = 38, .hotspot = "uks7", .after = AfterUse::Kept, .to = 128, .sound = Sound::musa3});

    // The movable parts of the box and the safe's dials keep their looks for the whole visit.
    const DialFamily parts{
        .dials = {"movo7_1", "movo7_2", "movo7_3"},
        .handlers = {"moveit7_1", "moveit7_2", "moveit7_3"},
        .wraps = {12, 10, 2},
        .mirrors = {&movo7_1_var, &movo7_2_var, &movo7_3_var},
    };
    const DialFamily safeDials{
        .dials = {"Lev7Pad1", "Lev7Pad2", "Lev7Pad3"},
        .handlers = {"Lev7Pad1_1", "Lev7Pad1_2", "Lev7Pad1_3"},
        .wrap = 11,
        .mirrors = {&Lev7PadVar1, &Lev7PadVar2, &Lev7PadVar3},
    };
    puzzles.defineDials(parts);
    puzzles.defineDials(safeDials);

    // Scene 115: the cabin with the door.
    table.scene(115)
        .entersRoom()
        .showWhen("smallKraan7_1", kork7_1_paigas)
        .showWhen("smallKraan7_2", kork7_2_paigas)
        .use(38)
        .nav("zoom1Fr115", 116)
        .nav("zoom1Fr115_2", 121)
        .nav("zoom1Fr115_3", 130)
        .nav("zoom1Fr115_4", 126);

    // Scene 116: the workbench with the box, the blueprint and the crate.
    table.scene(116).nav("backFr116", 115).nav("zoom1Fr116_1", 118).nav("zoom1Fr116_2", 117).nav("zoom1Fr116_3", 120);

    // Scene 117: the blueprint.
    table.scene(117).nav("backFr117", 116);

    // Scene 118: the box's three movable parts; set right, the box opens at once.
    table.scene(118).codeLock({.dials = parts, .code = {11, 6, 2}, .check = "entFr118", .opens = 119,
                               .leave = {.sets = {&kast7lahti}, .sound = Sound::musa3}},
                              {{"backFr118", 116}});

    // Scene 119: inside the box, cork 1.
    table.scene(119).pickup(34).nav("backFr119", 116);

    // Scene 120: the crate with cork 2.
    table.scene(120).pickup(35).nav("backFr120", 116);

    // Scene 121: the recess with the padlocked safe.
    table.scene(121).nav("backFr121", 115).nav("zoom1Fr121", 122);

    // Scene 122: the padlock; once open, it leads on to the safe.
    table.scene(122).nav("backFr122", 121).use(37);

    // Scene 123: the safe, its dials shown as they were left. Once the lever has opened it, the open
    // safe leads inside as the lever does.
    table.scene(123)
        .copies({"Lev7Pad1_2s", "Lev7Pad2_2s", "Lev7Pad3_2s"}, safeDials)
        .nav("zoom1Fr123", 124)
        .nav("backFr123", 121)
        .nav("zoom2Fr123", 125)
        .showWhen("zoom2Fr123", seif7lahti);

    // Scene 124: the safe's dials and its lever, which opens the safe on 2, 4, 3.
    table.scene(124)
        .lookWhen("ava7seif", seif7lahti, 2)
        .codeLock({.dials = safeDials, .code = {2, 4, 3}, .button = "ava7seif", .opens = 125,
                   .leave = {.handler = "soom1Fr124", .sets = {&seif7lahti}, .sound = Sound::musa3}},
                  {{"backFr124", 123}});

    // Scene 125: inside the safe, the door's wheel.
    table.scene(125).pickup(38).nav("backFr125", 123);

    // Scene 126: the chest whose drawer is nailed shut. The nails' two handlers run in this order,
    // so the tap that uses the hammer also opens the drawer.
    table.scene(126)
        .lookWhen("naeladei", naeladLev7, 2)
        .nav("backFr126", 115)
        .nav("zoom1Fr126_1", 127, Sound::musa3)
        .use(36)
        .gate("naeladei", shows("naeladei", 2), 129, {.handler = "mineNaelaSahtel7"});

    // Scene 127: inside the chest's cupboard.
    table.scene(127).nav("backFr127", 126);

    // Scene 128: the opened door.
    table.scene(128).nav("zoom1Fr128", 132);

    // Scene 129: the drawer behind the nails, item 37.
    table.scene(129).pickup(37).nav("backFr129", 126);

    // Scene 130: the hatch, which opens once both corks are in their sockets.
    table.scene(130)
        .lookWhen("korgitse1", kork7_1_paigas, 2)
        .lookWhen("korgitse2", kork7_2_paigas, 2)
        .gate("avaLuukLev7", isSet(kork7_1_paigas) && isSet(kork7_2_paigas), 131,
              {.handler = "soom1Fr130", .sets = {&luuk7lahti}, .sound = Sound::musa5})
        .nav("backFr130", 115)
        .use(34)
        .use(35);

    // Scene 131: under the hatch, item 36.
    table.scene(131).pickup(36).nav("backFr131", 115);
}

}  // namespace pm
