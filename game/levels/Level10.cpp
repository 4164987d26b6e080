#include "game/levels/Level10.h"

#include <string>
#include <vector>

#include "game/engine/Inventory.h"
#include "game/engine/Puzzles.h"
#include "game/engine/SceneTable.h"

namespace pm {

namespace {

// The colour grid's solution: a goblet of lit dots, row by row from the top left.
const std::vector<int> kGridSolution = {2, 1, 1, 1, 2,  //
                                        1, 2, 1, 2, 1,  //
                                        1, 1, 2, 1, 1,  //
                                        1, 1, 2, 1, 1,  //
                                        2, 2, 2, 2, 2};
const std::vector<int> kPiecesSolution(16, 1);
const std::vector<int> kKapp2Solution = {3, 5, 8, 10};
const std::vector<int> kKapp3Solution = {2, 4, 8, 3};

}  // namespace

void Level10::registerIn(SceneDirector& d, VarTable& vars) {
    vars.add("lev10ItemT2ht", &lev10ItemT2ht);
    vars.add("lev10ItemLind", &lev10ItemLind);
    vars.add("lev10Animated", &lev10Animated);
    vars.add("niitOlemas", &niitOlemas);
    vars.add("konservLahti10", &konservLahti10);
    vars.add("lev10safeopen", &lev10safeopen);
    vars.add("Lev10Kapp3Avatud", &Lev10Kapp3Avatud);
    vars.add("lev10KuuKappAvatud", &lev10KuuKappAvatud);
    for (int i = 0; i < 25; ++i) vars.add("dot10Var_" + std::to_string(i + 1), &dot10Var[i]);
    for (int i = 0; i < 16; ++i) vars.add("grenskaV_" + std::to_string(i + 1), &grenskaV[i]);
    for (int i = 0; i < 4; ++i) vars.add("Lev10Kapper1Var" + std::to_string(i + 1), &Lev10Kapper1Var[i]);
    for (int i = 0; i < 4; ++i) vars.add("Lev10Kapper2Var" + std::to_string(i + 1), &Lev10Kapper2Var[i]);

    Inventory& inventory = d.inventory();
    Puzzles& puzzles = d.puzzles();
    SceneTable table(d);
    int* gotItem = d.shell().gotItem;

    // Items: the star and the bird wake the spirit door, which gives the crystal key of the second
    // safe; that safe holds the exit key. The bird is fished out of the vase with the thread tied to
    // the hook from the tin can, which the can opener of the second cupboard opens.
    // A place once emptied stays empty, even after its item was used and its slot freed.
    for (int item : {50, 52, 53, 55, 57}) inventory.definePickup(item, Pickup::DisarmsGatedByItem);
    inventory.defineUse({.item = 50, .hotspot = "kasutaLev10_1", .after = AfterUse::HiddenLitBringsIn,
                         .whenShown = true, .sets = &lev10ItemT2ht,
                         .placeLook = 2, .sound = Sound::musa5, .bringIn = 55,
                         .bringInRow = 1});
    inventory.defineUse({.item = 54, .hotspot = "kasutaLev10_2", .after = AfterUse::HiddenLit, .whenShown = true,
                         .sets = &lev10ItemLind, .placeLook = 2, .sound = Sound::musa5});
    inventory.defineUse({.item = 53, .hotspot = "konserver", .after = AfterUse::EmptiedUnlit, .to = 190,
                         .sets = &konservLahti10, .sound = Sound::musa5});
    // Once open, the second safe opens again at a tap, with its door sound, whatever is selected.
    inventory.defineUse({.item = 55, .hotspot = "kasuta55", .after = AfterUse::EmptiedUnlit, .to = 199,
                         .sets = &lev10safeopen, .once = true, .sound = Sound::musa3, .repeats = true,
                         .soundAgain = true});
    inventory.defineUse({.item = 57, .hotspot = "uks10", .after = AfterUse::EmptiedUnlit, .to = 201,
                         .sound = Sound::musa3});
    // The fishing line is traded in the vase for the bird.
    inventory.defineExchange({.item = 56, .gives = 54, .bringIn = 57, .bringInRow = 2});

    // The thread comes out of its crack in six pulls within one visit.
    puzzles.defineStepCounter("getCordLev10", "getCordLev10func", 6, [this, &d] {
        niitOlemas = 1;
        d.inventory().give(51);
        d.play(Sound::musa2);
    });
    puzzles.definePlayOnce("liiguKell", "liiguKellfunc");

    // The four dial puzzles keep their looks for the whole visit; scene 176 and the room show the grid.
    const DialFamily grid{
        .dials = numberedNames("dot10_", 25),
        .handlers = numberedNames("dot10F_", 25),
        .wrap = 2,
        .mirrors = eachField(dot10Var),
    };
    const DialFamily pieces{
        .dials = numberedNames("grenska10_", 16),
        .handlers = numberedNames("grenFunLev10_", 16),
        .wrap = 4,
        .mirrors = eachField(grenskaV),
    };
    const DialFamily kapp2Dials{
        .dials = numberedNames("Lev10Kapp1Pad", 4),
        .handlers = numberedNames("Lev10Kapp1Var", 4),
        .wrap = 11,
        .mirrors = eachField(Lev10Kapper1Var),
    };
    const DialFamily kapp3Dials{
        .dials = numberedNames("Lev10Kapp2Pad", 4),
        .handlers = numberedNames("Lev10Kapp2Var", 4),
        .wrap = 11,
        .mirrors = eachField(Lev10Kapper2Var),
    };
    for (const DialFamily* family : {&grid, &pieces, &kapp2Dials, &kapp3Dials}) puzzles.defineDials(*family);

    // A lock seen from afar: closed, open with its item, open and emptied.
    auto openLook = [](SceneScript scene, const std::string& object, const DialFamily& family,
                       const std::vector<int>& solution, const int& emptied) {
        When open = codeSet(family, solution);
        scene.lookWhen(object, open, 2).lookWhen(object, open && isSet(emptied), 3);
    };

    // Scene 174: the room, with the exit door and the spirit door seen small.
    table.scene(174).entersRoom().lookWhen("uksVaimSmall", lev10Animated, 2);
    openLook(table.scene(174), "seif1Seen174", grid, kGridSolution, gotItem[50]);
    openLook(table.scene(174), "kapp1Seen174", pieces, kPiecesSolution, niitOlemas);
    openLook(table.scene(174), "kapp2Seen174", kapp2Dials, kKapp2Solution, gotItem[53]);
    table.scene(174)
        .nav("zoom1Fr174_1", 175)
        .nav("zoom1Fr174_2", 176)
        .nav("zoom1Fr174_3", 179)
        .nav("zoom1Fr174_4", 180)
        .nav("zoom1Fr174_5", 182)
        .nav("zoom1Fr174_6", 186)
        .nav("zoom1Fr174_7", 191)
        .nav("zoom1Fr174_8", 192)
        .navByFlag("backFr174", Lev10Kapp3Avatud, 196, 197)
        .use(57);

    // Scene 175: the spirit door with its star and bird places; it opens by itself once both are
    // on it, and its niche then holds the crystal key.
    table.scene(175)
        .use(50)
        .lookWhen("kasutaLev10_1", lev10ItemT2ht, 2)
        .use(54)
        .lookWhen("kasutaLev10_2", lev10ItemLind, 2)
        .lookWhen("uksVaim", lev10Animated, 2)
        .gate("uksVaim", isSet(lev10ItemT2ht) && isSet(lev10ItemLind) && isUnset(lev10Animated), 195,
              {.handler = "uksVaimFunc"})
        .bringOnWhen("get_i_55", lev10Animated)
        .pickup(55)
        .nav("backFr175", 174);

    // Scenes 176 to 178: the first safe, its colour grid and the star inside.
    table.scene(176).copies(numberedNames("L10v2rverS", 25), grid);
    openLook(table.scene(176), "seif1Uks176", grid, kGridSolution, gotItem[50]);
    table.scene(176).nav("backFr176", 174).nav("zoom1Fr176", 177);
    table.scene(177).codeLock({.dials = grid, .code = kGridSolution, .check = "avaSeif1Lev10", .opens = 178,
                               .leave = {.sound = Sound::musa3}},
                              {{"backFr177", 176}});
    table.scene(178).pickup(50).nav("backFr178", 176);

    // Scenes 179 to 181: the sampler, and the wall cabinet that opens on its own plaque. The
    // cabinet stays open once opened, so the wall and the room draw it open.
    table.scene(179).nav("backFr179", 174);
    table.scene(180)
        .nav("backFr180", 174)
        .opens("zoom1Fr180", 181, {.sets = {&lev10KuuKappAvatud}, .sound = Sound::musa3});
    table.scene(181).nav("backFr181", 180);

    // Scenes 182 to 185: the first cupboard, its 16 pieces and the thread inside.
    openLook(table.scene(182), "kapp1Seen182", pieces, kPiecesSolution, niitOlemas);
    table.scene(182).nav("backFr182", 174).nav("zoom1Fr182", 183);
    table.scene(183).codeLock({.dials = pieces, .code = kPiecesSolution, .check = "avaKapp1Lev10", .opens = 184,
                               .leave = {.sound = Sound::musa3}},
                              {{"backFr183", 182}});
    table.scene(184).nav("backFr184", 182).nav("zoom1Fr184", 185);
    table.scene(185)
        .arm("getCordLev10", "getCordLev10func")
        .lookWhen("getCordLev10", niitOlemas, 7)
        .nav("backFr185", 182);

    // Scenes 186 to 190: the shelf corner and the tin can.
    table.scene(186).nav("backFr186", 174).nav("zoom1Fr186", 187);
    table.scene(187).nav("backFr187", 174).nav("zoom1Fr187", 188);
    table.scene(188).nav("backFr188", 174).navByFlag("zoom1Fr188", konservLahti10, 189, 190);
    table.scene(189).use(53).nav("backFr189", 188);
    table.scene(190).pickup(52).nav("backFr190", 188);

    // Scene 191: the vase with the bird at its bottom.
    table.scene(191).pickup(56).nav("backFr191", 174);

    // Scenes 192 to 194: the second cupboard's lock, its inside and the clock above it.
    table.scene(192).codeLock({.dials = kapp2Dials, .code = kKapp2Solution, .check = "avaKapp2Lev10", .opens = 193,
                               .leave = {.sound = Sound::musa3}},
                              {{"backFr192", 174}, {"zoom1Fr192_1", 194}});
    table.scene(193).pickup(53).nav("backFr193", 174);
    table.scene(194).nav("backFr194", 192, {.disarms = {"liiguKell"}}).arm("liiguKell", "liiguKellfunc");

    // Scene 195: the spirit door opens by itself and hands the game back to scene 175.
    table.scene(195).enterSets(lev10Animated).clipLeads("lev10animation1_286", 105, "lev10AnimationEnd", 175);

    // Scenes 196 to 200: the second view of the room, the third cupboard and the second safe in it.
    table.scene(196).nav("zoom1Fr196_1", 200).nav("backFr196", 174);
    table.scene(197).nav("zoom1Fr197_1", 198).nav("backFr197", 174);
    table.scene(198).use(55).nav("backFr198", 197);
    table.scene(199).pickup(57).nav("backFr199", 197);
    table.scene(200).codeLock({.dials = kapp3Dials, .code = kKapp3Solution, .check = "avaKapp3Lev10", .opens = 197,
                               .leave = {.sets = {&Lev10Kapp3Avatud}, .sound = Sound::musa3}},
                              {{"backFr200", 196}});
}

}  // namespace pm
