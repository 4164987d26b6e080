#include "game/levels/Level2.h"

#include "game/engine/Inventory.h"
#include "game/engine/Puzzles.h"
#include "game/engine/SceneTable.h"

namespace pm {

void Level2::registerIn(SceneDirector& d, VarTable& vars) {
    vars.add("sahtel2Avatud", &sahtel2Avatud);
    vars.add("lev2KappAvatud", &lev2KappAvatud);
    vars.add("pulgaM2lu", &pulgaM2lu);
    vars.add("pulgaM2lu2", &pulgaM2lu2);
    vars.add("pulgaM2lu3", &pulgaM2lu3);
    vars.add("pulgaM2lu4", &pulgaM2lu4);
    vars.add("ruutPaigas1", &ruutPaigas1);
    vars.add("ruutPaigas2", &ruutPaigas2);
    vars.add("ruutPaigas3", &ruutPaigas3);
    vars.add("glowSahtelPaigas", &glowSahtelPaigas);

    Inventory& inventory = d.inventory();
    Puzzles& puzzles = d.puzzles();
    SceneTable table(d);

    // Items: the drawer's key opens the cupboard, three squares open the glowing drawer, whose key
    // opens the door.
    for (int item = 3; item <= 7; ++item) inventory.definePickup(item, Pickup::Standard);
    inventory.defineUse({.item = 3, .hotspot = "lev2Kapp", .after = AfterUse::Kept, .to = 27,
                         .sets = &lev2KappAvatud, .sound = Sound::musa5});
    // Each square fits only its own place: item 6 on threeD1, 5 on threeD2, 4 on threeD3.
    struct Square {
        int item;
        const char* place;
        int* inPlace;
    };
    for (Square s : {Square{6, "threeD1", &ruutPaigas1}, Square{5, "threeD2", &ruutPaigas2},
                     Square{4, "threeD3", &ruutPaigas3}}) {
        inventory.defineUse({.item = s.item, .hotspot = s.place, .after = AfterUse::HiddenUnlit, .sets = s.inPlace,
                             .placeLook = 2, .sound = Sound::musa5});
    }
    inventory.defineUse({.item = 7, .hotspot = "uks2", .after = AfterUse::Kept, .to = 29, .sound = Sound::musa3});

    // The drawer code of scene 25 forgets its settings; the stick dials of scene 28 keep theirs.
    static const DialFamily drawerDials{
        .dials = {"sahtelPadFr25_1", "sahtelPadFr25_2", "sahtelPadFr25_3", "sahtelPadFr25_4"},
        .handlers = {"sahtpadPadFr25_1", "sahtpadPadFr25_2", "sahtpadPadFr25_3", "sahtpadPadFr25_4"},
        .wrap = 11,
    };
    const DialFamily stickDials{
        .dials = {"pPadLev2_1", "pPadLev2_2", "pPadLev2_3", "pPadLev2_4"},
        .handlers = {"pulkPad1", "pulkPad2", "pulkPad3", "pulkPad4"},
        .wrap = 5,
        .mirrors = {&pulgaM2lu, &pulgaM2lu2, &pulgaM2lu3, &pulgaM2lu4},
    };
    puzzles.defineDials(drawerDials);
    puzzles.defineDials(stickDials);

    // The squares shown from afar follow the places filled.
    const int* squares[3] = {&ruutPaigas1, &ruutPaigas2, &ruutPaigas3};
    auto showSquares = [&squares](SceneScript scene, const std::string& prefix) {
        for (int i = 0; i < 3; ++i) scene.showWhen(prefix + std::to_string(i + 1) + "Lev2", *squares[i]);
    };

    // Scene 13: the room with the door.
    table.scene(13)
        .entersRoom()
        .nav("zoom1Fr13", 19)
        .nav("zoom2Fr13", 21)
        .nav("zoom3Fr13", 26)
        .navByFlag("zoom4Fr13", lev2KappAvatud, 14, 27)
        .showWhen("sinKateLev2Main", d.shell().gotItem[4]);
    showSquares(table.scene(13), "vavVi");
    table.scene(13).use(7).lookWhen("vaatameKappLev2", lev2KappAvatud, 2);

    // Scene 14: the closed cupboard.
    table.scene(14).use(3).nav("backFr14", 13);

    // Scenes 15, 16, 18: inside the cupboard.
    table.scene(15).pickup(5).nav("backFr15", 27);
    table.scene(16)
        .nav("zoom1Fr16", 28)
        .gate("zoom2Fr16", codeSet(stickDials, {3, 2, 1, 4}), 17)
        .nav("backFr16", 27);
    table.scene(18).nav("backFr18", 27);

    // Scene 17: the opened stick lock with item 6.
    table.scene(17).pickup(6).nav("backFr17", 16);

    // Scenes 19 and 20: the way to item 4.
    table.scene(19).showWhen("sinKateLev2", d.shell().gotItem[4]).nav("backFr19", 13).nav("zoom1Fr19", 20);
    table.scene(20).pickup(4).nav("backFr20", 19);

    // Scene 21: the code drawer and the glowing drawer: each shows its lock until it is open.
    table.scene(21)
        .navByFlag("zoom1Fr21", sahtel2Avatud, 25, 23, Sound::musa7)
        .navByFlag("zoom2Fr21", glowSahtelPaigas, 24, 22, Sound::musa7);
    showSquares(table.scene(21), "vVi");
    table.scene(21).nav("backFr21", 13);

    // Scene 22: the opened glowing drawer with item 7.
    table.scene(22).navByFlag("zoom1Fr22", sahtel2Avatud, 25, 23, Sound::musa7).pickup(7).nav("backFr22", 21);

    // Scene 23: the opened code drawer with item 3.
    table.scene(23).pickup(3).nav("backFr23", 21);

    // Scene 24: the glowing drawer's three square places.
    table.scene(24)
        .use(6)
        .use(5)
        .use(4)
        .lookWhen("threeD1", ruutPaigas1, 2)
        .lookWhen("threeD2", ruutPaigas2, 2)
        .lookWhen("threeD3", ruutPaigas3, 2)
        .gate("zoom1Fr24", shows("threeD1", 2) && shows("threeD2", 2) && shows("threeD3", 2), 22,
              {.sets = {&glowSahtelPaigas}, .sound = Sound::musa5})
        .nav("backFr24", 21);

    // Scene 25: the drawer code.
    table.scene(25).codeLock({.dials = drawerDials, .code = {11, 3, 4, 6}, .button = "enterFr25", .opens = 23,
                              .leave = {.handler = "entFr25", .sets = {&sahtel2Avatud}, .sound = Sound::musa5}},
                             {{"backFr25", 21}});

    // Scene 26: a view with nothing to do.
    table.scene(26).nav("backFr26", 13);

    // Scene 27: the open cupboard.
    table.scene(27).nav("zoom1Fr27", 15).nav("zoom2Fr27", 16).nav("zoom3Fr27", 18).nav("backFr27", 13);

    // Scene 28: the four stick dials, shown as they were left.
    table.scene(28).dials(stickDials).nav("backFr28", 16);

    // Scene 29: the opened door.
    table.scene(29).nav("zoom1Fr29", 30, Sound::musa6);
}

}  // namespace pm
