#include "game/levels/Level1.h"

#include "game/engine/Inventory.h"
#include "game/engine/Puzzles.h"
#include "game/engine/SceneTable.h"

namespace pm {

void Level1::registerIn(SceneDirector& d, VarTable& vars) {
    vars.add("tuttKinni1", &tuttKinni1);
    vars.add("tuttKinni2", &tuttKinni2);
    vars.add("sahtel1Avatud", &sahtel1Avatud);

    Inventory& inventory = d.inventory();
    Puzzles& puzzles = d.puzzles();
    SceneTable table(d);

    // Items: the torch from the drawer reveals the key; the key opens the door.
    inventory.definePickup(1, Pickup::WithHint);
    inventory.definePickup(2, Pickup::Standard);
    // The torch's hint has done its work once the torch lights the fireplace.
    inventory.defineUse({.item = 1, .hotspot = "useFlash1", .after = AfterUse::Kept, .to = 10,
                         .effect = [&d] { d.takeOff("flashTIP"); }, .sound = Sound::musa5});
    inventory.defineUse({.item = 2, .hotspot = "uks1", .after = AfterUse::Kept, .to = 11, .sound = Sound::musa3});

    // The drawer code: four dials of 11 looks that forget their settings when the scene is left.
    static const DialFamily drawerDials{
        .dials = {"sahtpad1", "sahtpad2", "sahtpad3", "sahtpad4"},
        .handlers = {"sahtpadPad1", "sahtpadPad2", "sahtpadPad3", "sahtpadPad4"},
        .wrap = 11,
    };
    puzzles.defineDials(drawerDials);
    // The code panel shows and hides together with its dials and enter button.
    static const std::vector<std::string> codePanel = {"sahtelkoodid", "sahtpad1", "sahtpad2",
                                                       "sahtpad3",     "sahtpad4", "enterFr6"};

    // The tutorial panels arm their close buttons whenever they are created.
    d.handler("tuto1Close", [this, &d] {
        d.disarm("tutClose1", "tuto1Close");
        d.hide("tutoMC1");
        tuttKinni1 = 1;
    });
    d.handler("tuto2Close", [&d] {
        d.disarm("tutClose2", "tuto2Close");
        d.hide("tutoMC2");
    });

    // Scene 5: the room with the door.
    table.scene(5)
        .arm("tutClose1", "tuto1Close")
        .hideWhen("tutoMC1", tuttKinni1)
        .entersRoom()
        .nav("zoom1Fr5", 8)
        .nav("zoom2Fr5", 6)
        .nav("zoom3Fr5", 9)
        .use(2);

    // Scene 6: the cabinet with the note and the locked drawer, whose code panel opens over it.
    // Opening the drawer also puts the second tutorial away for good.
    table.scene(6)
        .arm("tutClose2", "tuto2Close")
        .hideWhen("tutoMC2", tuttKinni2)
        .codeLock({.dials = drawerDials, .code = {3, 2, 4, 5}, .button = "enterFr6", .opens = 7,
                   .leave = {.handler = "entFr6", .sets = {&sahtel1Avatud, &tuttKinni2}, .sound = Sound::musa5}},
                  {{"backFr6", 5}})
        .hotspot("zoom1Fr6", "soom1Fr6",
                 [&d] {
                     d.arm("note1Close", "closeNote1");
                     d.bringOn("m2rkmed1");
                     d.play(Sound::musa7);
                 })
        .gate("zoom2Fr6", isSet(sahtel1Avatud), 7,
              {.sound = Sound::musa7, .disarms = {"backFr6", "zoom1Fr6"}, .otherwise = [&d] {
                   d.arm("sahtpadClose", "closeSahtelkoodid");
                   for (const std::string& name : codePanel) d.bringOn(name);
                   d.play(Sound::musa7);
               }});
    d.handler("closeNote1", [&d] {
        d.disarm("note1Close", "closeNote1");
        d.play(Sound::musa7);
        d.takeOff("m2rkmed1");
    });
    d.handler("closeSahtelkoodid", [&d] {
        d.disarm("sahtpadClose", "closeSahtelkoodid");
        d.play(Sound::musa7);
        for (const std::string& name : codePanel) d.takeOff(name);
    });

    // Scene 7: the open drawer with the torch.
    table.scene(7).nav("backFr7", 5).pickup(1);

    // Scene 8: a close-up with nothing to do.
    table.scene(8).nav("backFr8", 5);

    // Scene 9: the dark place where the torch is used.
    table.scene(9).use(1).nav("backFr9", 5);

    // Scene 10: what the torch reveals: the key.
    table.scene(10).nav("backFr10", 5).pickup(2);

    // Scene 11: the opened door.
    table.scene(11).nav("zoom1Fr11", 12, Sound::musa6);
}

}  // namespace pm
