#include "game/levels/Level5.h"

#include "game/Inventory.h"
#include "game/Puzzles.h"
#include "game/SceneTable.h"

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
                             .effect = [&d, t] { d.showLook(t.object, 2); }, .sound = Sound::musa5});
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
    auto showCopies = [&puzzles](const std::string& prefix, int count, const std::string& suffix,
                                 const DialFamily& family) {
        return [&puzzles, copies = numberedNames(prefix, count, suffix), mirrors = family.mirrors] {
            puzzles.showCopies(copies, mirrors);
        };
    };
    auto armAndRestore = [&puzzles](const DialFamily& family) {
        return [&puzzles, family] {
            puzzles.armDials(family);
            puzzles.restoreDials(family);
        };
    };

    // Scene 73: the overview.
    table.scene(73)
        .step([&d] {
            d.inventory().install(5);
            d.show("menuNupp");
        })
        .lookWhen("vvL5_1", tripod5_1, 2)
        .lookWhen("vvL5_2", tripod5_2, 2)
        .lookWhen("vvL5_3", tripod5_3, 2)
        .step([this, &puzzles] { puzzles.showCopies({"silm1_l5O", "silm2_l5O"}, {&silm1_l5_var, &silm2_l5_var}); })
        .nav("zoom1Fr73", 74)
        .nav("zoom2Fr73", 78)
        .nav("zoom3Fr73", 85)
        .navByFlag("zoom4Fr73", silmaMuster, 82, 86)
        .nav("zoom5Fr73", 83);

    // Scenes 74, 75 and 77: the chest, opened by its dials read from here.
    table.scene(74)
        .step(showCopies("chXPad", 8, "", chestDials))
        .nav("zoom1Fr74", 77)
        .nav("backFr74", 73)
        .hotspot("zoom2Fr74", "soom2Fr74", {75}, [&d, chestDials] {
            if (!Puzzles::mirrorsHold(chestDials, {2, 4, 5, 7, 4, 7, 5, 2})) return;
            d.disarm("zoom2Fr74", "soom2Fr74");
            d.go(75);
            d.play(Sound::musa5);
        });
    table.scene(75).step(showCopies("chYPad", 8, "", chestDials)).pickup(21).nav("backFr75", 73);
    table.scene(77)
        .step(armAndRestore(chestDials))
        .hotspot("backFr77", "back77", {74}, [&d, &puzzles, chestDials] {
            d.disarm("backFr77", "back77");
            puzzles.disarmDials(chestDials);
            d.go(74);
        });

    // Scenes 78 to 81: the picture. Its puzzle stays in the scene when solved: the exit hotspot
    // comes onto the canvas and the pieces still turn.
    table.scene(78).nav("backFr78", 73).nav("zoom1Fr78", 79);
    table.scene(79)
        .step(showCopies("piecePic", 16, "sm", pieces))
        .nav("backFr79", 78)
        .navByFlag("zoom1Fr79", L5PicZoomPaigas, 80, 81);
    auto leavePicture = [&d, &puzzles, pieces] {
        d.disarm("backFr80", "back80");
        d.disarm("zoom1Fr80", "soom1Fr80");
        puzzles.disarmDials(pieces);
        d.stopTick("L5PicZoom");
    };
    table.scene(80)
        .step(armAndRestore(pieces))
        .tickCheck("L5PicZoom", {}, [&puzzles, pieces] { return puzzles.dialsShow(pieces, std::vector<int>(16, 1)); },
                   [this, &d] {
                       d.bringOn("zoom1Fr80");
                       L5PicZoomPaigas = 1;
                   })
        .hotspot("backFr80", "back80", {79},
                 [&d, leavePicture] {
                     leavePicture();
                     d.go(79);
                 })
        .hotspot("zoom1Fr80", "soom1Fr80", {81}, [&d, leavePicture] {
            leavePicture();
            d.go(81);
            d.play(Sound::musa5);
        });
    // Whichever way the player comes in, the picture now stands open on every view of it.
    table.scene(81).step([this] { Lev5RaamAvatud = 1; }).pickup(22).nav("backFr81", 79);

    // Scenes 82 and 86: the eyes, which open their drawer the moment they look the right way.
    table.scene(82)
        .step(armAndRestore(eyeDials))
        .tickCheck("entFr82", {86}, [&puzzles, eyeDials] { return puzzles.dialsShow(eyeDials, {6, 7}); },
                   [this, &d] {
                       d.disarm("backFr82", "back82");
                       silmaMuster = 1;
                       d.play(Sound::musa5);
                       d.go(86);
                   })
        .hotspot("backFr82", "back82", {73}, [&d] {
            d.disarm("backFr82", "back82");
            d.stopTick("entFr82");
            d.go(73);
        });
    table.scene(86)
        .step([this, &puzzles] { puzzles.showCopies({"silm21_l5", "silm22_l5"}, {&silm1_l5_var, &silm2_l5_var}); })
        .step([&d] { d.inventory().restorePickup(24); })
        .arm("get_i_24", "votaAsi24")
        .nav("backFr86", 73);

    // Scenes 83 and 84: the pyramid case.
    table.scene(83).arm("zoom1Fr83", "useitem24").nav("backFr83", 73);
    table.scene(84).pickup(23).nav("backFr84", 73);

    // Scene 85: the tripods; with all three filled the door behind them opens.
    for (const Tripod& t : tripods) {
        table.scene(85).arm(t.object, "useitem" + std::to_string(t.item)).lookWhen(t.object, *t.holds, 2);
    }
    table.scene(85).nav("backFr85", 73).hotspot("zoom1Fr85", "soom1Fr85", {87}, [this, &d] {
        if (tripod5_1 != 1 || tripod5_2 != 1 || tripod5_3 != 1) return;
        d.disarm("zoom1Fr85", "soom1Fr85");
        d.go(87);
    });

    // Scene 87: the door opens by itself; the room behind it has no way back.
    table.scene(87)
        .atLook("level5Animation1_142", 58, "level5OpeningSound", {},
                [&d] {
                    d.stopClip("level5Animation1_142");
                    d.play(Sound::suvaSound1);
                })
        .atLook("animationfileLevel5_143", 100, "level5OpeningEnd", {88}, [&d] {
            d.stopClip("animationfileLevel5_143");
            d.go(88);
        });

    // Scenes 88 to 90: the exit door and its key.
    table.scene(88).arm("uks5", "useitem25").lookWhen("lev5KeyKate", d.shell().gotItem[25], 2).nav("zoom1Fr88", 89);
    table.scene(89).pickup(25).nav("backFr89", 88);
    table.scene(90).lookWhen("lev5KeyKate2", d.shell().gotItem[25], 2).nav("zoom1Fr90", 91);
}

}  // namespace pm
