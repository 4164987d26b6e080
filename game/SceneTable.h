#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/SceneDirector.h"

namespace pm {

// Builds a scene's entry script and its hotspots as one table row each:
//
//     table.scene(7)
//         .nav("backFr7", 5)
//         .pickup(1);
//
// Steps run on every entry, in the order written. A hotspot row registers its handler and arms it
// on entry, at its place in that order. Every row that can change the scene declares where it
// leads, so the layout check and the preloader see it.
class SceneScript {
public:
    SceneScript(SceneDirector& d, int scene) : d_(d), scene_(scene) {}

    // An entry step.
    SceneScript& step(std::function<void()> run);
    // Registers `handler` and arms it on `object` at this point of the entry script; `leads` are
    // the scenes it may go to.
    SceneScript& hotspot(const std::string& object, const std::string& handler, std::function<void()> run);
    SceneScript& hotspot(const std::string& object, const std::string& handler, std::vector<int> leads,
                         std::function<void()> run);
    // Arms a handler registered elsewhere (a pick-up, a use, a dial); its leads come with it.
    SceneScript& arm(const std::string& object, const std::string& handler);
    // A hotspot that leaves for `target`: it disarms itself, goes, then plays `sound` if given.
    // Its handler is named after the object: zoom1Fr5 runs soom1Fr5, backFr6 runs back6.
    SceneScript& nav(const std::string& object, int target, std::optional<Sound> sound = std::nullopt);
    // The same, for a hotspot whose handler the table names otherwise (the move buttons' mineFrN).
    SceneScript& navNamed(const std::string& object, const std::string& handler, int target,
                          std::optional<Sound> sound = std::nullopt);
    // A hotspot that leads to the closed place while `flag` is not 1 and to the opened place once
    // it is, playing `openedSound` only on the way to the opened place.
    SceneScript& navByFlag(const std::string& object, const int& flag, int closed, int opened,
                           std::optional<Sound> openedSound = std::nullopt);
    // Arms get_i_N with votaAsiN, then restores it as taken when it was.
    SceneScript& pickup(int item);
    // Shows `object` exactly when `flag` is 1.
    SceneScript& showWhen(const std::string& object, const int& flag);
    // Shows look `look` of `object` when `flag` is 1.
    SceneScript& lookWhen(const std::string& object, const int& flag, int look);
    // Starts a tick check on entry: every tick, when `matches` holds, it stops and runs `onMatch`.
    SceneScript& tickCheck(const std::string& name, std::vector<int> leads, std::function<bool()> matches,
                           std::function<void()> onMatch);
    // An action a clip of this scene runs when, playing by itself, it reaches `look`.
    SceneScript& atLook(const std::string& clip, int look, const std::string& handler, std::vector<int> leads,
                        std::function<void()> run);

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
