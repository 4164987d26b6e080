/*
 * Turns chained table rows into a scene's entry script. A row registers its handler and declares
 * its leads at once, while arming, showing and starting checks wait in closures that run when the
 * scene is entered. The richer rows are composed from step, arm and hotspot, so their steps keep
 * the order of the calls. Flags are held by address and read when a closure runs, so they must
 * outlive the scripts.
 */
#include "game/SceneTable.h"

#include "game/Inventory.h"
#include "game/Puzzles.h"

namespace pm {

SceneScript& SceneScript::step(std::function<void()> run) {
    d_.appendEntryStep(scene_, std::move(run));
    return *this;
}

SceneScript& SceneScript::hotspot(const std::string& object, const std::string& handler, std::function<void()> run) {
    return hotspot(object, handler, {}, std::move(run));
}

SceneScript& SceneScript::hotspot(const std::string& object, const std::string& handler, std::vector<int> leads,
                                  std::function<void()> run) {
    d_.handler(handler, std::move(run), std::move(leads));
    return arm(object, handler);
}

SceneScript& SceneScript::arm(const std::string& object, const std::string& handler) {
    // The closure captures the director, not this: the SceneScript may be a temporary from
    // SceneTable::scene, gone by the time the scene is entered.
    SceneDirector& d = d_;
    d.declareUse({scene_, object, handler});
    return step([&d, object, handler] { d.arm(object, handler); });
}

// rfind from position 0 matches only at the start: "bigzoom1" falls through to "bigzoom1Click",
// while "backFr12" loses its first six letters and gives "back12".
std::string SceneScript::navHandlerName(const std::string& object) {
    // Built by appending: `"literal" + string` trips a false -Wrestrict in GCC 12.
    if (object.rfind("zoom", 0) == 0) {
        std::string name(1, 's');
        return name.append(object, 1);
    }
    if (object.rfind("backFr", 0) == 0) {
        std::string name("back");
        return name.append(object, 6);
    }
    std::string name(object);
    return name.append("Click");
}

SceneScript& SceneScript::nav(const std::string& object, int target, std::optional<Sound> sound) {
    return navNamed(object, navHandlerName(object), target, sound);
}

SceneScript& SceneScript::navNamed(const std::string& object, const std::string& handler, int target,
                                   std::optional<Sound> sound) {
    SceneDirector& d = d_;
    return hotspot(object, handler, {target}, [&d, object, handler, target, sound] {
        // Disarming comes before go because the name is looked up in the current scene, which go
        // replaces.
        d.disarm(object, handler);
        d.go(target);
        if (sound) d.play(*sound);
    });
}

SceneScript& SceneScript::navByFlag(const std::string& object, const int& flag, int closed, int opened,
                                    std::optional<Sound> openedSound) {
    SceneDirector& d = d_;
    std::string handler = navHandlerName(object);
    const int* f = &flag;
    return hotspot(object, handler, {closed, opened}, [&d, object, handler, f, closed, opened, openedSound] {
        d.disarm(object, handler);
        // Anything but 1 counts as closed, so 0 and 2 both lead there.
        if (*f != 1) {
            d.go(closed);
        } else {
            d.go(opened);
            if (openedSound) d.play(*openedSound);
        }
    });
}

SceneScript& SceneScript::pickup(int item) {
    SceneDirector& d = d_;
    // Queued before the restore, so on entry the pick-up is armed first and the restore has the
    // last word.
    arm(Inventory::pickupObject(item), "votaAsi" + std::to_string(item));
    return step([&d, item] { d.inventory().restorePickup(item); });
}

SceneScript& SceneScript::showWhen(const std::string& object, const int& flag) {
    SceneDirector& d = d_;
    const int* f = &flag;
    return step([&d, object, f] { *f == 1 ? d.show(object) : d.hide(object); });
}

SceneScript& SceneScript::lookWhen(const std::string& object, const int& flag, int look) {
    SceneDirector& d = d_;
    const int* f = &flag;
    return step([&d, object, f, look] {
        // Otherwise the look is left as earlier steps set it.
        if (*f == 1) d.showLook(object, look);
    });
}

SceneScript& SceneScript::tickCheck(const std::string& name, std::vector<int> leads, std::function<bool()> matches,
                                    std::function<void()> onMatch) {
    for (int target : leads) d_.declareUse({scene_, "", "", target});
    SceneDirector& d = d_;
    return step([&d, name, matches, onMatch] { d.puzzles().startTickCheck(name, matches, onMatch); });
}

SceneScript& SceneScript::atLook(const std::string& clip, int look, const std::string& handler,
                                 std::vector<int> leads, std::function<void()> run) {
    d_.handler(handler, std::move(run), std::move(leads));
    d_.declareUse({scene_, clip, handler});
    SceneDirector& d = d_;
    // Attached anew on entry, since the scene's objects are created afresh and the action lives on
    // the clip.
    return step([&d, clip, look, handler] { d.atLook(clip, look, handler); });
}

}  // namespace pm
