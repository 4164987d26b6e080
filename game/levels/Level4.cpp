#include "game/levels/Level4.h"

#include <string>
#include <utility>
#include <vector>

#include "game/engine/Inventory.h"
#include "game/engine/Puzzles.h"
#include "game/engine/SceneTable.h"

namespace pm {

void Level4::registerIn(SceneDirector& d, VarTable& vars) {
    vars.add("kolmPadVar1", &kolmPadVar1);
    vars.add("kolmPadVar2", &kolmPadVar2);
    vars.add("kolmPadVar3", &kolmPadVar3);
    vars.add("lev4SahtelAvatud", &lev4SahtelAvatud);
    vars.add("sahtuLahtiLev4", &sahtuLahtiLev4);
    vars.add("lev4Kangike", &lev4Kangike);
    vars.add("n88rKatkiLev4", &n88rKatkiLev4);
    vars.add("tri1Paigas", &tri1Paigas);
    vars.add("tri2Paigas", &tri2Paigas);
    vars.add("glasBrokeLev4", &glasBrokeLev4);
    vars.add("ventLev4", &ventLev4);

    Inventory& inventory = d.inventory();
    Puzzles& puzzles = d.puzzles();
    SceneTable table(d);

    // Items: the code gives the USB stick, which opens the drawer with the lever handle; the lever
    // frees the cord, the scissors cut it and free the key; the key drawer gives the blue triangle;
    // both triangles break the glass around the remote, which opens the vent with the door card.
    for (int item : {13, 14, 15, 17, 18, 20}) inventory.definePickup(item, Pickup::Standard);
    inventory.definePickup(16, Pickup::GatedByFlag, [this] { return n88rKatkiLev4 == 1; });
    inventory.definePickup(19, Pickup::GatedByFlag, [this] { return glasBrokeLev4 == 1; });

    // Once open, the USB drawer's port leads to it whatever is selected.
    inventory.defineUse({.item = 13, .hotspot = "useUsb4", .after = AfterUse::HiddenLitBringsIn, .to = 57,
                         .sets = &lev4SahtelAvatud, .sound = Sound::musa5, .repeats = true,
                         .repeatWhen = [&d] { return d.look("usblv4_1") == 2; }, .bringIn = 18, .bringInRow = 1});
    inventory.defineUse({.item = 14, .hotspot = "lev4kang", .after = AfterUse::HiddenLitBringsIn,
                         .sets = &lev4Kangike, .placeLook = 2, .sound = Sound::musa5,
                         .bringIn = 19, .bringInRow = 2});
    inventory.defineUse({.item = 15, .hotspot = "n88rikeLev4", .after = AfterUse::Kept, .sets = &n88rKatkiLev4,
                         .placeLook = 2, .sound = Sound::musa5});
    // The key drawer has two keyholes on screen: the desk's own and the one seen beside the USB drawer.
    for (auto [keyhole, handler] : {std::pair{"useKeyLev4", "useitem16"}, std::pair{"zoom1Fr57", "soom1Fr57"}}) {
        inventory.defineUse({.item = 16, .hotspot = keyhole, .after = AfterUse::HiddenLit, .handler = handler,
                             .whenShown = true, .to = 56, .sets = &sahtuLahtiLev4, .sound = Sound::musa5,
                             .repeats = true});
    }
    inventory.defineUse({.item = 17, .hotspot = "tri2Lev4", .after = AfterUse::HiddenLit, .sets = &tri2Paigas,
                         .placeLook = 2, .sound = Sound::musa5});
    inventory.defineUse({.item = 18, .hotspot = "tri1Lev4", .after = AfterUse::HiddenLitBringsIn,
                         .sets = &tri1Paigas, .placeLook = 2, .sound = Sound::musa5,
                         .bringIn = 20, .bringInRow = 1});
    inventory.defineUse({.item = 19, .hotspot = "antennaLev4", .after = AfterUse::Kept, .to = 68, .sets = &ventLev4,
                         .sound = Sound::musa5, .repeats = true});
    inventory.defineUse({.item = 20, .hotspot = "uks4", .after = AfterUse::Kept, .to = 71, .sound = Sound::musa3});

    // The three code dials keep their looks for the whole visit; two other scenes show them.
    const DialFamily codeDials{
        .dials = {"kolmPad1", "kolmPad2", "kolmPad3"},
        .handlers = {"kolmPad1_1", "kolmPad1_2", "kolmPad1_3"},
        .wrap = 11,
        .mirrors = {&kolmPadVar1, &kolmPadVar2, &kolmPadVar3},
    };
    puzzles.defineDials(codeDials);

    // Scene 52: the main wall with the door, the shelf, the glass case and the desk.
    table.scene(52)
        .entersRoom()
        .use(20)
        .nav("zoom1Fr52", 55)
        .nav("zoom3Fr52", 59)
        .nav("zoom4Fr52", 70)
        .nav("moveFr52", 53, {.handler = "mineFr52"})
        .nav("moveFr52_2", 54, {.handler = "mineFr52_2"});

    // Scene 53: the wall with the lever, the painting and the antenna.
    table.scene(53)
        .nav("moveFr53", 52, {.handler = "mineFr53"})
        .nav("zoom1Fr53", 67)
        .nav("zoom2Fr53", 69)
        .nav("zoom3Fr53", 65);

    // Scene 54: the wall with the code box.
    table.scene(54).nav("moveFr54", 52, {.handler = "mineFr54"}).nav("zoom2Fr54", 61);

    // Scene 55: the desk, both drawers seen from the front.
    table.scene(55)
        .use(13)
        .lookWhen("usblv4_1", lev4SahtelAvatud, 2)
        .use(16)
        .nav("backFr55", 52);

    // Scene 56: the open key drawer; the USB drawer beside it leads over once it is open.
    table.scene(56)
        .lookWhen("usblv4_2", lev4SahtelAvatud, 2)
        .gate("zoom1Fr56", shows("usblv4_2", 2), 57)
        .pickup(18)
        .nav("backFr56", 52);

    // Scene 57: the open USB drawer, with the key drawer's keyhole beside it.
    table.scene(57).pickup(14).use(16, "soom1Fr57").nav("backFr57", 52);

    // Scenes 58 and 64: close-ups that no hotspot reaches.
    table.scene(58).nav("backFr58", 52);
    table.scene(64).nav("backFr64", 54);

    // Scenes 59 and 60: the shelf, and the bowl on it with the red triangle.
    table.scene(59).nav("zoom1Fr59", 60).nav("backFr59", 52);
    table.scene(60).pickup(17).nav("backFr60", 52);

    // Scene 61: the closed code box; its lid opens whenever the dials read the code.
    static const std::vector<std::string> closedCopies = {"vkolmPad1", "vkolmPad2", "vkolmPad3"};
    static const std::vector<std::string> openCopies = {"vvkolmPad1", "vvkolmPad2", "vvkolmPad3"};
    table.scene(61)
        .copies(closedCopies, codeDials)
        .gate("zoom1Fr61_2", codeSet(codeDials, {2, 7, 9}), 62, {.handler = "soom2Fr61", .sound = Sound::musa5})
        .nav("backFr61", 54)
        .nav("zoom1Fr61", 63);

    // Scene 62: the open code box with the USB stick.
    table.scene(62)
        .copies(openCopies, codeDials)
        .pickup(13)
        .nav("backFr62", 54);

    // Scene 63: the three code dials, shown as they were left.
    table.scene(63)
        .arm("kolmPad1", "kolmPad1_1")
        .arm("kolmPad2", "kolmPad1_2")
        .arm("kolmPad3", "kolmPad1_3")
        .step([&puzzles, codeDials] { puzzles.restoreDials(codeDials); })
        .nav("backFr63", 61);

    // Scene 65: the lever; once worked, the hatch beside it leads to the cord.
    table.scene(65)
        .use(14)
        .lookWhen("lev4kang", lev4Kangike, 2)
        .nav("backFr65", 53)
        .gate("zoom1Fr65", isSet(lev4Kangike), 66, {.sound = Sound::musa5});

    // Scene 66: inside the hatch, the key tied by the cord.
    table.scene(66)
        .use(15)
        .lookWhen("n88rikeLev4", n88rKatkiLev4, 2)
        .pickup(16)
        .nav("backFr66", 53);

    // Scene 67: the antenna and the vent it opens.
    table.scene(67)
        .use(19)
        .nav("backFr67", 53)
        .gate("antennaLev4_2", isSet(ventLev4), 68, {.handler = "avVent"});

    // Scene 68: the open vent with the door card.
    table.scene(68).pickup(20).nav("backFr68", 53);

    // Scene 69: the painting and its plaque.
    table.scene(69).nav("backFr69", 53);

    // Scene 70: the glass case with two triangle places; the glass breaks once both are filled.
    table.scene(70)
        .pickup(19)
        .use(18)
        .lookWhen("tri1Lev4", tri1Paigas, 2)
        .use(17)
        .lookWhen("tri2Lev4", tri2Paigas, 2)
        .lookWhen("glasEesLev4", glasBrokeLev4, 2)
        .hotspot("glasEesLev4", "votaGlasLev4",
                 [this, &d] {
                     if (tri1Paigas != 1 || tri2Paigas != 1 || d.look("glasEesLev4") != 1) return;
                     d.disarm("glasEesLev4", "votaGlasLev4");
                     d.showLook("glasEesLev4", 2);
                     glasBrokeLev4 = 1;
                     d.play(Sound::musa5);
                 })
        .nav("backFr70", 52)
        .pickup(15);

    // Scene 71: the opened door.
    table.scene(71).nav("zoom1Fr71", 72);
}

}  // namespace pm
