#include "game/levels/Level6.h"

#include "game/engine/Inventory.h"
#include "game/engine/Puzzles.h"
#include "game/engine/SceneTable.h"

namespace pm {

void Level6::registerIn(SceneDirector& d, VarTable& vars) {
    vars.add("sahtel1Lev6", &sahtel1Lev6);
    vars.add("votikasutLev6", &votikasutLev6);
    vars.add("tvOnLev6", &tvOnLev6);
    vars.add("brossPaigas", &brossPaigas);
    vars.add("SinineLev6", &SinineLev6);
    vars.add("PunaneLev6", &PunaneLev6);
    vars.add("keskSeier", &keskSeier);
    vars.add("seierMove1", &seierMove1);
    vars.add("seierMove2", &seierMove2);
    vars.add("seierMove3", &seierMove3);
    vars.add("aareLukkLahti", &aareLukkLahti);
    vars.add("kellLahtiLev6", &kellLahtiLev6);
    vars.add("aareKaasLahti", &aareKaasLahti);

    Inventory& inventory = d.inventory();
    Puzzles& puzzles = d.puzzles();
    SceneTable table(d);

    // Items: the small key opens the sideboard (middle hand, remote); the colours open the drawer
    // (brooch); the brooch opens the safe (blue piece); blue and red pieces and the middle hand
    // complete the clock, which gives the chest key; the chest holds the door key.
    // A taken item's pick-up object is hidden, here and on every later entry.
    for (int item = 26; item <= 33; ++item) inventory.definePickup(item, Pickup::HidesObject);

    // The two locks open once; from then on they lead to their opened view whatever is selected.
    inventory.defineUse({.item = 26, .hotspot = "zoom4Fr103", .after = AfterUse::HiddenLitBringsIn,
                         .whenShown = true, .to = 105, .sets = &votikasutLev6, .sound = Sound::musa5,
                         .repeats = true, .bringIn = 31, .bringInRow = 1});
    inventory.defineUse({.item = 32, .hotspot = "aareLukk6", .after = AfterUse::HiddenLit, .whenShown = true,
                         .to = 110, .sets = &aareLukkLahti, .sound = Sound::musa5, .repeats = true});

    // The places that stay in their scene show their filled look again on a later tap.
    struct Place {
        int item;
        const char* hotspot;
        int* filled;
        int bringIn;  // the slot that moves into the freed row, 0 for none
        int bringInRow;
    };
    for (Place p : {Place{27, "brossLev6", &brossPaigas, 32, 2}, Place{28, "paneSini", &SinineLev6, 33, 3},
                    Place{29, "panePuna", &PunaneLev6, 0, 0}, Place{31, "tvUseLevel6", &tvOnLev6, 0, 0}}) {
        inventory.defineUse({.item = p.item, .hotspot = p.hotspot,
                             .after = p.bringIn ? AfterUse::HiddenLitBringsIn : AfterUse::HiddenLit,
                             .whenShown = true, .sets = p.filled, .placeLook = 2, .sound = Sound::musa5,
                             .repeats = true, .bringIn = p.bringIn, .bringInRow = p.bringInRow});
    }
    auto middleHand = [&d] { d.show("seier2Lv6"); };
    inventory.defineUse({.item = 30, .hotspot = "kasutaSeier", .after = AfterUse::HiddenLit, .whenShown = true,
                         .sets = &keskSeier, .effect = middleHand, .sound = Sound::musa5, .repeats = true,
                         .again = middleHand});
    // The door key is the one use that does not ask for a shown slot.
    inventory.defineUse({.item = 33, .hotspot = "uks6", .after = AfterUse::Kept, .to = 113, .sound = Sound::musa3});

    // The colour dials forget their settings when the drawer is left; the hands keep theirs.
    static const DialFamily colourDials{
        .dials = {"v6_pad_1", "v6_pad_2", "v6_pad_3", "v6_pad_4"},
        .handlers = {"varvikas6Pad1", "varvikas6Pad2", "varvikas6Pad3", "varvikas6Pad4"},
        .wrap = 8,
    };
    const DialFamily hands{
        .dials = {"seier1Lv6", "seier2Lv6", "seier3Lv6"},
        .handlers = {"LiiguSeier1Lv6", "LiiguSeier2Lv6", "LiiguSeier3Lv6"},
        .wrap = 12,
        .mirrors = {&seierMove1, &seierMove2, &seierMove3},
    };
    puzzles.defineDials(colourDials);
    puzzles.defineDials(hands);
    puzzles.definePlayOnce("lookFr112", "vaataFr112");

    // Scene 93: the first wall with the exit door, the sideboard, the chest and the bookcase.
    // The chest is seen as the player left it: locked, unlocked, or with its lid up.
    table.scene(93)
        .entersRoom()
        .showWhen("tvUseLev6Fr93", tvOnLev6)
        .hideWhen("PunaNuppLevel6", d.shell().gotItem[29])
        .hideWhen("roheBross", brossPaigas)
        .use(33)
        .nav("moveFr93", 94, {.handler = "mineFr93"})
        .nav("zoom1Fr93", 103)
        .navFirst("zoom2Fr93", {{isUnset(aareLukkLahti), 109}, {isUnset(aareKaasLahti), 110}, {When{}, 111}})
        .nav("zoom3Fr93", 100);

    // Scene 94: the second wall with the dresser and the clock.
    table.scene(94)
        .hideWhen("SinkaLev6", SinineLev6)
        .hideWhen("PunkaLev6", PunaneLev6)
        .nav("moveFr94", 93, {.handler = "mineFr94"})
        .nav("zoom1Fr94", 95)
        .nav("zoom2Fr94", 97);

    // Scene 95: the drawer with the colour dials; once open, its button opens it whatever they show.
    table.scene(95).codeLock({.dials = colourDials, .code = {8, 4, 3, 5}, .button = "openDrawerLev6", .opens = 96,
                              .leave = {.handler = "avaSahtelLev6", .sets = {&sahtel1Lev6}, .sound = Sound::musa5,
                                        .onceOpen = OnceOpen::LeadsOnWhenWrong}},
                             {{"backFr95", 94}});

    // Scene 96: the open drawer with the brooch.
    table.scene(96).pickup(27).nav("backFr96", 95);

    // Scene 97: the clock with its two colour places; the case opens only when both pieces are in
    // and the hands read the time. Once open it stays open, as every view draws it, and its door
    // leads inside whatever the hands show, without a sound.
    table.scene(97)
        .use(28)
        .lookWhen("paneSini", SinineLev6, 2)
        .lookWhen("panePuna", PunaneLev6, 2)
        .use(29)
        .nav("backFr97", 94)
        .nav("zoom1Fr97", 99)
        .gate("zoom2Fr97", isSet(SinineLev6) && isSet(PunaneLev6) && codeSet(hands, {4, 10, 7}), 98,
              {.sets = {&kellLahtiLev6}, .sound = Sound::musa5, .onceOpen = OnceOpen::LeadsOn});

    // Scene 98: the opened clock with the chest key.
    table.scene(98).pickup(32).nav("backFr98", 94).nav("zoom1Fr98", 99);

    // Scene 99: the hands, shown as they were left; the middle one only once it is on.
    table.scene(99)
        .dials(hands)
        .showWhen("seier2Lv6", keskSeier)
        .use(30)
        .nav("backFr99", 97);

    // Scenes 100 to 102: the bookcase, one shelf, and the box with the small key.
    table.scene(100).nav("backFr100", 93).nav("zoom1Fr100", 101);
    table.scene(101).nav("backFr101", 100).nav("zoom1Fr101", 102);
    table.scene(102).pickup(26).nav("backFr102", 101);

    // Scene 103: the sideboard with the lava lamp, the painting, the safe, the cupboard and the
    // television.
    table.scene(103)
        .showWhen("brosserVaike", brossPaigas)
        .use(26)
        .nav("backFr103", 93)
        .nav("zoom1Fr103", 112)
        .nav("zoom2Fr103", 104)
        .nav("zoom3Fr103", 107)
        .nav("zoom5Fr103", 106)
        .showWhen("tvUseLev6Fr103", tvOnLev6);

    // Scene 104: the painting.
    table.scene(104).nav("backFr104", 103);

    // Scene 105: the opened cupboard with the remote and the middle hand.
    table.scene(105).pickup(31).pickup(30).nav("backFr105", 103);

    // Scene 106: the television.
    table.scene(106).use(31).lookWhen("tvUseLevel6", tvOnLev6, 2).nav("backFr106", 103);

    // Scene 107: the safe's brooch place. It carries the brooch's use and then the safe's opener,
    // so the tap that puts the brooch in also opens the safe.
    table.scene(107)
        .use(27)
        .gate("brossLev6", shows("brossLev6", 2), 108, {.handler = "avaSeifLev6"})
        .lookWhen("brossLev6", brossPaigas, 2)
        .nav("backFr107", 103);

    // Scene 108: the open safe with the blue piece.
    table.scene(108).pickup(28).nav("backFr108", 103);

    // Scene 109: the chest, locked, with the red piece beside it.
    table.scene(109).pickup(29).use(32).nav("backFr109", 93);

    // Scene 110: the chest with its padlock open; the lid is lifted with the door's sound and
    // stays up.
    table.scene(110)
        .opens("zoom1Fr110", 111, {.sets = {&aareKaasLahti}, .sound = Sound::musa3})
        .nav("backFr110", 93);

    // Scene 111: inside the chest, the door key.
    table.scene(111).pickup(33).nav("backFr111", 93);

    // Scene 112: the lava lamp; a tap lights it for one rise and fall of its wax, then it is
    // ready to be lit again. The animation's length is the layout's.
    int lampLastLook = 0;
    for (const ObjectLayout* lamp : d.layouts().find("lookFr112")) lampLastLook = lamp->lookCount();
    table.scene(112)
        .nav("backFr112", 103, {.disarms = {"lookFr112"}})
        .arm("lookFr112", "vaataFr112")
        .atLook("lookFr112", lampLastLook, "rewindFr112", [&d] { d.showLook("lookFr112", 1); });

    // Scene 113: the opened door.
    table.scene(113).showWhen("tvUseLev6Fr113", tvOnLev6).nav("zoom1Fr113", 114);
}

}  // namespace pm
