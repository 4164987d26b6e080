#pragma once

#include <functional>
#include <string>

#include "game/SceneDirector.h"

namespace pm {

// Builds a scene's entry script and its hotspots as one table row each:
//
//     table.scene(7)
//         .step([&] { inventory.restorePickup(1); })
//         .nav("backFr7", 5)
//         .arm("get_i_1", "votaAsi1");
//
// Steps run on every entry, in the order written. A hotspot row registers its handler and arms it
// on entry, at its place in that order.
class SceneScript {
public:
    SceneScript(SceneDirector& d, int scene) : d_(d), scene_(scene) {}

    // An entry step.
    SceneScript& step(std::function<void()> run);
    // Registers `handler` and arms it on `object` at this point of the entry script.
    SceneScript& hotspot(const std::string& object, const std::string& handler, std::function<void()> run);
    // Arms a handler registered elsewhere (a pick-up, a use, a dial).
    SceneScript& arm(const std::string& object, const std::string& handler);
    // A hotspot that leaves for `target`: it disarms itself, goes, then plays `sound` if given.
    // Its handler is named after the object: zoom1Fr5 runs soom1Fr5, backFr6 runs back6.
    SceneScript& nav(const std::string& object, int target);
    SceneScript& nav(const std::string& object, int target, Sound sound);

    // The handler name the house rules give an object's plain navigation.
    static std::string navHandlerName(const std::string& object);

private:
    SceneDirector& d_;
    int scene_;
};

class SceneTable {
public:
    explicit SceneTable(SceneDirector& d) : d_(d) {}
    // The script of `scene`; rows added here append to its entry script.
    SceneScript scene(int number) { return SceneScript(d_, number); }

private:
    SceneDirector& d_;
};

}  // namespace pm
