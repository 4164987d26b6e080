#include "game/levels/Level5.h"

#include "game/engine/Inventory.h"
#include "game/engine/Puzzles.h"
#include "game/engine/SceneTable.h"

namespace pm {

void Level5::registerIn(SceneDirector& d, VarTable& vars) {
    for (int i = 0; i < 8; ++i) vars.add("chPad" + std::to_string(i + 1) + "Var1", &chPadVar[i]);
    for (int i = 0; i < 16; ++i) vars.add("piecePicVar" + std::to_string(i + 1), &piecePicVar[i]);
    vars.add("L5PicZoomPaigas", &L5PicZoomPaigas);
    vars.add("Lev5RaamAvatud", &Lev5RaamAvatud);
    vars.add("silm1_l5_var", &silm1_l5_var);
    vars.add("silm2_l5_var", &silm2_l5_var);
    vars.add("silmaMuster", &silmaMuster);
    vars.add("level5PyramidKohver", &level5PyramidKohver);
    vars.add("tripod5_1", &tripod5_1);
    vars.add("tripod5_2", &tripod5_2);
    vars.add("tripod5_3", &tripod5_3);

    Inventory& inventory = d.inventory();
    Puzzles& puzzles = d.puzzles();
    SceneTable table(d);

    // Items: the chest, the picture and the pyramid case each give what one tripod takes; the eyes
    // give the key of the pyramid case. The filled tripods open the way to the exit, whose key lies
    // beside it.
    // A place once emptied stays empty: an item used up does not come back from where it lay.
    for (int item = 21; item <= 25; ++item) inventory.definePickup(item, Pickup::DisarmsGatedByItem);
    struct Tripod {
        int item;
        const char* object;
        int* holds;
    };
    const Tripod tripods[3] = {{21, "triLev5_1", &tripod5_1}, {22, "triLev5_2", &tripod5_2},
                               {23, "triLev5_3", &tripod5_3}};
    for (const Tripod& t : tripods) {
        inventory.defineUse({.item = t.item, .hotspot = t.object, .after = AfterUse::EmptiedUnlit, .sets = t.holds,
                             .placeLook = 2, .sound = Sound::musa5});
    }
    // Once open, the pyramid case leads to its inside whatever is selected.
    inventory.defineUse({.item = 24, .hotspot = "zoom1Fr83", .after = AfterUse::EmptiedUnlit, .to = 84,
                         .sets = &level5PyramidKohver, .sound = Sound::musa5, .repeats = true});
    inventory.defineUse({.item = 25, .hotspot = "uks5", .after = AfterUse::Kept, .to = 90, .sound = Sound::musa3});

    // All three families keep their looks for the whole visit; other scenes show them on copies.
    const DialFamily chestDials{
        .dials = numberedNames("chPad", 8),
        .handlers = numberedNames("chPad", 8, "_1"),
        .wrap = 11,
        .mirrors = eachField(chPadVar),
    };
    const DialFamily pieces{
        .dials = numberedNames("piecePic", 16),
        .handlers = numberedNames("piecePic", 16, "_1"),
        .wrap = 4,
        .mirrors = eachField(piecePicVar),
    };
    const DialFamily eyeDials{
        .dials = {"silm1_l5", "silm2_l5"},
        .handlers = {"silm1_l5_1", "silm2_l5_1"},
        .wrap = 11,
        .mirrors = {&silm1_l5_var, &silm2_l5_var},
    };
    puzzles.defineDials(chestDials);
    puzzles.defineDials(pieces);
    puzzles.defineDials(eyeDials);

    // Scene 73: the overview.
    table.scene(73)
        .entersRoom()
        .lookWhen("vvL5_1", tripod5_1, 2)
        .lookWhen("vvL5_2", tripod5_2, 2)
        .lookWhen("vvL5_3", tripod5_3, 2)
        .copies({"silm1_l5O", "silm2_l5O"}, eyeDials)
        .nav("zoom1Fr73", 74)
        .nav("zoom2Fr73", 78)
        .nav("zoom3Fr73", 85)
        .navByFlag("zoom4Fr73", silmaMuster, 82, 86)
        .nav("zoom5Fr73", 83);

    // Scenes 74, 75 and 77: the chest, opened by its dials read from here.
    table.scene(74)
        .copies(numberedNames("chXPad", 8), chestDials)
        .nav("zoom1Fr74", 77)
        .nav("backFr74", 73)
        .gate("zoom2Fr74", codeSet(chestDials, {2, 4, 5, 7, 4, 7, 5, 2}), 75, {.sound = Sound::musa5});
    table.scene(75).copies(numberedNames("chYPad", 8), chestDials).pickup(21).nav("backFr75", 73);
    table.scene(77).dials(chestDials).nav("backFr77", 74, {.disarms = chestDials.dials});

    // Scenes 78 to 81: the picture. Its puzzle stays in the scene when solved: the exit hotspot
    // comes onto the canvas and the pieces still turn.
    table.scene(78).nav("backFr78", 73).nav("zoom1Fr78", 79);
    table.scene(79)
        .copies(numberedNames("piecePic", 16, "sm"), pieces)
        .nav("backFr79", 78)
        .navByFlag("zoom1Fr79", L5PicZoomPaigas, 80, 81);
    table.scene(80).codeLock({.dials = pieces, .code = std::vector<int>(16, 1), .check = "L5PicZoom",
                              .reveals = "zoom1Fr80", .leave = {.sets = {&L5PicZoomPaigas}}},
                             {{"backFr80", 79}, {"zoom1Fr80", 81, Sound::musa5}});
    // Whichever way the player comes in, the picture now stands open on every view of it.
    table.scene(81).enterSets(Lev5RaamAvatud).pickup(22).nav("backFr81", 79);

    // Scenes 82 and 86: the eyes, which open their drawer the moment they look the right way.
    table.scene(82).codeLock({.dials = eyeDials, .code = {6, 7}, .check = "entFr82", .opens = 86,
                              .leave = {.sets = {&silmaMuster}, .sound = Sound::musa5}},
                             {{"backFr82", 73}});
    table.scene(86).copies({"silm21_l5", "silm22_l5"}, eyeDials).pickup(24).nav("backFr86", 73);

    // Scenes 83 and 84: the pyramid case.
    table.scene(83).use(24).nav("backFr83", 73);
    table.scene(84).pickup(23).nav("backFr84", 73);

    // Scene 85: the tripods; with all three filled the door behind them opens.
    for (const Tripod& t : tripods) {
        table.scene(85).use(t.item).lookWhen(t.object, *t.holds, 2);
    }
    table.scene(85).nav("backFr85", 73).gate("zoom1Fr85", isSet(tripod5_1) && isSet(tripod5_2) && isSet(tripod5_3), 87);

    // Scene 87: the door opens by itself; the room behind it has no way back.
    table.scene(87)
        .atLook("level5Animation1_142", 58, "level5OpeningSound",
                [&d] {
                    d.stopClip("level5Animation1_142");
                    d.play(Sound::suvaSound1);
                })
        .clipLeads("animationfileLevel5_143", 100, "level5OpeningEnd", 88);

    // Scenes 88 to 90: the exit door and its key.
    table.scene(88).use(25).lookWhen("lev5KeyKate", d.shell().gotItem[25], 2).nav("zoom1Fr88", 89);
    table.scene(89).pickup(25).nav("backFr89", 88);
    table.scene(90).lookWhen("lev5KeyKate2", d.shell().gotItem[25], 2).nav("zoom1Fr90", 91);
}

}  // namespace pm
