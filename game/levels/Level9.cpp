#include "game/levels/Level9.h"

#include <string>
#include <vector>

#include "game/engine/Inventory.h"
#include "game/engine/Puzzles.h"
#include "game/engine/SceneTable.h"

namespace pm {

void Level9::registerIn(SceneDirector& d, VarTable& vars) {
    vars.add("kujuko7_1_var", &kujuko7_1_var);
    vars.add("kujuko7_2_var", &kujuko7_2_var);
    vars.add("kujuko7_3_var", &kujuko7_3_var);
    vars.add("kujuko7_4_var", &kujuko7_4_var);
    vars.add("Lev9Kapper1Var1", &Lev9Kapper1Var1);
    vars.add("Lev9Kapper1Var2", &Lev9Kapper1Var2);
    vars.add("Lev9Kapper1Var3", &Lev9Kapper1Var3);
    vars.add("Lev9Kapper1Var4", &Lev9Kapper1Var4);
    vars.add("Lev9KappAvatud", &Lev9KappAvatud);
    vars.add("Lev9NissAvatud", &Lev9NissAvatud);
    vars.add("level9riiv", &level9riiv);
    vars.add("level9puurlahti", &level9puurlahti);
    vars.add("level9kraanpaika", &level9kraanpaika);
    vars.add("auklev9", &auklev9);

    Inventory& inventory = d.inventory();
    Puzzles& puzzles = d.puzzles();
    SceneTable table(d);

    // Items: the cupboard's spanner works the latch, the hatch behind it gives the cage key, the
    // cage gives the tap; the figurines give the bucket, filled at the fitted tap and poured into
    // the hole three times, until the door key floats up.
    for (int item : {44, 45, 47}) inventory.definePickup(item, Pickup::DisarmsObject);
    inventory.definePickup(46, Pickup::DisarmsGatedByItem);
    inventory.definePickupFromContainer(49, "ambertyhjaks", 4, [this] { auklev9 += 1; });

    inventory.defineUse({.item = 44, .hotspot = "riiv_l9", .after = AfterUse::EmptiedUnlit, .sets = &level9riiv,
                         .placeLook = 2});
    inventory.defineUse({.item = 45, .hotspot = "puur_lukk", .after = AfterUse::EmptiedUnlit,
                         .sets = &level9puurlahti, .placeLook = 2});
    inventory.defineUse({.item = 46, .hotspot = "kraanpaika_l9", .after = AfterUse::EmptiedUnlit,
                         .sets = &level9kraanpaika, .placeLook = 2, .sound = Sound::musa5});
    // The empty and the full bucket take turns in row 4.
    inventory.defineUse({.item = 47, .hotspot = "kraanpaika_l9", .after = AfterUse::Swapped,
                         .extra = [&d] { return d.look("kraanpaika_l9") == 2; },
                         .effect = [&d] { d.showLook(Inventory::slot(48), 2); }, .sound = Sound::musa5,
                         .swapWith = 48});
    inventory.defineUse({.item = 48, .hotspot = "ambertyhjaks", .after = AfterUse::Swapped,
                         .extra =
                             [&d] {
                                 int look = d.look("ambertyhjaks");
                                 return look != 4 && look != 5;
                             },
                         .effect =
                             [this, &d] {
                                 d.nextLook("ambertyhjaks");
                                 auklev9 += 1;
                             },
                         .sound = Sound::musa5, .swapWith = 47});
    inventory.defineUse({.item = 49, .hotspot = "uks9", .after = AfterUse::EmptiedLit, .to = 172,
                         .sound = Sound::musa3});

    // Both families keep their looks for the whole visit; the overview and the open door show
    // the figurines as they were left.
    const DialFamily figurines{
        .dials = {"kujuko7_1", "kujuko7_2", "kujuko7_3", "kujuko7_4"},
        .handlers = {"moveit9_1", "moveit9_2", "moveit9_3", "moveit9_4"},
        .wrap = 8,
        .mirrors = {&kujuko7_1_var, &kujuko7_2_var, &kujuko7_3_var, &kujuko7_4_var},
    };
    const DialFamily cupboardDials{
        .dials = {"Lev9Kapp1Pad1", "Lev9Kapp1Pad2", "Lev9Kapp1Pad3", "Lev9Kapp1Pad4"},
        .handlers = {"Lev9Kapp1Var1", "Lev9Kapp1Var2", "Lev9Kapp1Var3", "Lev9Kapp1Var4"},
        .wrap = 11,
        .mirrors = {&Lev9Kapper1Var1, &Lev9Kapper1Var2, &Lev9Kapper1Var3, &Lev9Kapper1Var4},
    };
    puzzles.defineDials(figurines);
    puzzles.defineDials(cupboardDials);

    // Scene 154: the washhouse with the door.
    table.scene(154)
        .entersRoom()
        .nav("zoom1Fr154_1", 155)
        .nav("zoom1Fr154_2", 159)
        .nav("zoom1Fr154_3", 162)
        .nav("zoom1Fr154_4", 163)
        .nav("zoom1Fr154_5", 166)
        .nav("zoom1Fr154_6", 168)
        .nav("zoom1Fr154_7", 171)
        .copies({"kujukoSMALL7_1", "kujukoSMALL7_2", "kujukoSMALL7_3", "kujukoSMALL7_4"}, figurines)
        .use(49);

    // Scene 155: the wall with the hatch under its latch and the pipe.
    table.scene(155)
        .nav("zoom1Fr155_1", 156)
        .nav("zoom1Fr155_2", 158)
        .lookWhen("riivSV9", level9riiv, 2)
        .nav("backFr155", 154);

    // Scene 156: the latch. Its two handlers run in this order, so the tap that uses the spanner
    // also opens the hatch, and once open any tap opens it.
    table.scene(156)
        .nav("backFr156", 155)
        .use(44)
        .lookWhen("riiv_l9", level9riiv, 2)
        .gate("riiv_l9", shows("riiv_l9", 2), 157, {.handler = "avaluuklev9", .sound = Sound::musa3});

    // Scene 157: behind the hatch, the cage key.
    table.scene(157).pickup(45).nav("backFr157", 155);

    // Scene 158: the pipe where the tap is fitted and the bucket filled.
    table.scene(158)
        .use(46)
        .lookWhen("kraanpaika_l9", level9kraanpaika, 2)
        .use(47)
        .nav("backFr158", 154);

    // Scene 159: the floor with the hole and the plaque beside it.
    table.scene(159).nav("zoom1Fr159_1", 161).nav("zoom1Fr159_2", 160).nav("backFr159", 154);

    // Scene 160: the plaque.
    table.scene(160).nav("backFr160", 159);

    // Scene 161: the hole, filled one bucket at a time; the key floats up with the third.
    table.scene(161)
        .use(48)
        .step([this, &d] { d.showLook("ambertyhjaks", auklev9); })
        .arm("ambertyhjaks", "votaAsi49")
        .nav("zoom1Fr161", 160)
        .nav("backFr161", 159);

    // Scene 162: the painting.
    table.scene(162).nav("backFr162", 154);

    // Scene 163: the cage lock, with the same two handlers as the latch.
    table.scene(163)
        .use(45)
        .lookWhen("puur_lukk", level9puurlahti, 2)
        .gate("puur_lukk", shows("puur_lukk", 2), 164, {.handler = "puurilukkgone", .sound = Sound::musa3})
        .nav("backFr163", 154);

    // Scenes 164 and 165: the opened cage and the tap inside it.
    table.scene(164).nav("zoom1Fr164", 165, Sound::musa3).nav("backFr164", 154);
    table.scene(165).pickup(46).nav("backFr165", 154);

    // Scene 166: the four figurines; set right, the shelf gives way at once.
    // Every view of the shelf shows the niche open from then on.
    table.scene(166).codeLock({.dials = figurines, .code = {6, 3, 3, 4}, .check = "entFr166", .opens = 167,
                               .leave = {.sets = {&Lev9NissAvatud}, .sound = Sound::musa3}},
                              {{"backFr166", 154}});

    // Scene 167: behind the figurines, the bucket.
    table.scene(167).pickup(47).nav("backFr167", 154);

    // Scene 168: the cupboard; once open, its zoom leads straight inside.
    table.scene(168)
        .nav("backFr168", 154)
        .navByFlag("zoom1Fr168", Lev9KappAvatud, 169, 170, Sound::musa3);

    // Scene 169: the cupboard's four dials; set right, the cupboard opens at once.
    table.scene(169).codeLock({.dials = cupboardDials, .code = {3, 2, 4, 2}, .check = "avaKapp1Lev9", .opens = 170,
                               .leave = {.sets = {&Lev9KappAvatud}, .sound = Sound::musa3}},
                              {{"backFr169", 168}});

    // Scene 170: inside the cupboard, the spanner.
    table.scene(170).pickup(44).nav("backFr170", 168);

    // Scene 171: the slate.
    table.scene(171).nav("backFr171", 154);

    // Scene 172: the opened door, the figurines in front of it.
    table.scene(172)
        .copies({"kujukoFINER7_1", "kujukoFINER7_2", "kujukoFINER7_3", "kujukoFINER7_4"}, figurines)
        .nav("zoom1Fr172", 173, Sound::musa7);
}

}  // namespace pm
