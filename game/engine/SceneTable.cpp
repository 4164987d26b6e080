/*
 * Turns the rows of a scene table into entry steps and tap handlers held by the director. Calling
 * a row method registers handlers and declares uses and leads at once, while the steps it appends
 * run later, on entry to the scene. Conditions are closures tested when a step or tap runs, so
 * they see the flags as they are then. The closures keep the director and the flags by address and
 * copy the rest, so those two must outlive the table, while the SceneScript may be a temporary.
 */
#include "game/engine/SceneTable.h"

#include "game/engine/Inventory.h"

namespace pm {

When When::operator&&(const When& other) const {
    When both = *this;
    both.tests_.insert(both.tests_.end(), other.tests_.begin(), other.tests_.end());
    return both;
}

// Tests run left to right and stop at the first that fails. An empty list falls through to true,
// which is how a row without a condition always acts.
bool When::holds(SceneDirector& d) const {
    for (const Test& test : tests_) {
        if (!test(d)) return false;
    }
    return true;
}

When isSet(const int& flag) {
    // Keeps the address, not the value, so the flag must be a long-lived variable; a literal or
    // temporary would leave the pointer dangling.
    const int* f = &flag;
    return When([f](SceneDirector&) { return *f == 1; });
}

When isUnset(const int& flag) {
    const int* f = &flag;
    // Compares with 1 rather than 0, so this is the exact opposite of isSet: a flag holding 2
    // counts as unset.
    return When([f](SceneDirector&) { return *f != 1; });
}

When shows(const std::string& object, int look) {
    return When([object, look](SceneDirector& d) { return d.look(object) == look; });
}

When codeSet(const DialFamily& family, std::vector<int> code) {
    return When([family, code](SceneDirector&) { return Puzzles::mirrorsHold(family, code); });
}

When dialsRead(const DialFamily& family, std::vector<int> code) {
    return When([family, code](SceneDirector& d) { return d.puzzles().dialsShow(family, code); });
}

namespace {

// Before a lock leaves its scene, nothing of it stays armed: every object the scene's rows armed,
// and the lock's dials.
void disarmScene(SceneDirector& d, int scene, const DialFamily& family) {
    d.puzzles().disarmDials(family);
    // The declared uses span the scenes of the table, hence the filter on the scene number.
    for (const SceneDirector::DeclaredUse& use : d.declaredUses()) {
        if (use.scene == scene && !use.object.empty()) d.disarmAll(use.object);
    }
}

}  // namespace

SceneScript& SceneScript::step(std::function<void()> run) {
    d_.appendEntryStep(scene_, std::move(run));
    return *this;
}

SceneScript& SceneScript::entersRoom() {
    // The local reference lets the step capture the director itself. Capturing `this` would
    // dangle, since SceneTable::scene returns the script by value and it is usually gone before
    // the step runs.
    SceneDirector& d = d_;
    int level = SceneDirector::levelOf(scene_);
    return step([&d, level] {
        d.inventory().install(level);
        d.show("menuNupp");
    });
}

SceneScript& SceneScript::enterSets(int& flag) {
    int* f = &flag;
    return step([f] { *f = 1; });
}

SceneScript& SceneScript::hotspot(const std::string& object, const std::string& handler, std::function<void()> run) {
    d_.handler(handler, std::move(run));
    return arm(object, handler);
}

SceneScript& SceneScript::leaving(const std::string& object, const std::string& handler, std::vector<int> leads,
                                  std::function<void()> run) {
    d_.leadingHandler(handler, std::move(run), std::move(leads));
    return arm(object, handler);
}

SceneScript& SceneScript::arm(const std::string& object, const std::string& handler) {
    SceneDirector& d = d_;
    // Declared while the table is built, not on entry, so disarmScene can look the object up by
    // its scene number.
    d.declareUse({scene_, object, handler});
    return step([&d, object, handler] { d.arm(object, handler); });
}

// Only the start of the name decides, and "backFr" must match whole: "backDoor" gives
// "backDoorClick", just as "door" gives "doorClick".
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

SceneScript& SceneScript::nav(const std::string& object, int target, Sound sound) {
    return nav(object, target, Leave{.sound = sound});
}

SceneScript& SceneScript::nav(const std::string& object, int target, Leave leave) {
    return gate(object, When{}, target, std::move(leave));
}

SceneScript& SceneScript::navByFlag(const std::string& object, const int& flag, int closed, int opened,
                                    std::optional<Sound> openedSound) {
    // The order matters: the second way has no condition and always holds, so placed first it
    // would hide the opened one.
    return navFirst(object, {{isSet(flag), opened, openedSound}, {When{}, closed}});
}

SceneScript& SceneScript::navFirst(const std::string& object, std::vector<Way> ways) {
    SceneDirector& d = d_;
    std::string handler = navHandlerName(object);
    std::vector<int> leads;
    // Each possible target is declared, though a tap follows just one of them.
    for (const Way& way : ways) leads.push_back(way.to);
    return leaving(object, handler, leads, [&d, object, handler, ways] {
        for (const Way& way : ways) {
            // Disarming waits until a way is found, so a tap with none open leaves the hotspot
            // armed for another try.
            if (!way.when.holds(d)) continue;
            d.disarm(object, handler);
            d.go(way.to);
            if (way.sound) d.play(*way.sound);
            return;
        }
    });
}

SceneScript& SceneScript::gate(const std::string& object, When when, int target, Leave leave) {
    SceneDirector& d = d_;
    std::string handler = leave.handler.empty() ? navHandlerName(object) : leave.handler;
    // Shared by the tested and the silent way out, so `disarms` and `before` apply to both, while
    // the sound and `then` belong to a passed test alone.
    auto goOn = [&d, object, handler, target, leave] {
        if (!leave.keepsArmed) d.disarm(object, handler);
        for (const std::string& other : leave.disarms) d.disarmAll(other);
        if (leave.before) leave.before();
        d.go(target);
    };
    return leaving(object, handler, {target}, [&d, when, leave, goOn] {
        // Read before the flags are set below, so the tap that first opens the gate still counts
        // as closed and plays its sound. Only the first flag in `sets` decides; with no flags the
        // gate is tested on every tap.
        bool open = !leave.sets.empty() && *leave.sets.front() == 1;
        if (open && leave.onceOpen == OnceOpen::LeadsOn) return goOn();
        if (when.holds(d)) {
            for (int* flag : leave.sets) *flag = 1;
            goOn();
            if (leave.sound) d.play(*leave.sound);
            if (leave.then) leave.then();
        } else if (open && leave.onceOpen == OnceOpen::LeadsOnWhenWrong) {
            goOn();
        } else if (leave.otherwise) {
            leave.otherwise();
        }
    });
}

SceneScript& SceneScript::opens(const std::string& object, int target, Leave leave) {
    return gate(object, When{}, target, std::move(leave));
}

SceneScript& SceneScript::codeLock(CodeLock lock, std::vector<Exit> exits) {
    SceneDirector& d = d_;
    int scene = scene_;
    // Comes before the check's step, so on entry the dials are restored from their mirrors before
    // the check can read them.
    dials(lock.dials);
    When right = dialsRead(lock.dials, lock.code);
    // Opening leaves the scene with nothing of the lock armed; a lock that stays reveals its way on.
    auto open = [&d, scene, lock] {
        // An `opens` of 0 means the lock stays in its scene, so its dials and hotspots are left
        // armed and scene 0 cannot be a target.
        if (lock.opens) disarmScene(d, scene, lock.dials);
        for (int* flag : lock.leave.sets) *flag = 1;
        if (lock.opens) {
            d.go(lock.opens);
        } else if (!lock.reveals.empty()) {
            d.bringOn(lock.reveals);
        }
        if (lock.leave.sound) d.play(*lock.leave.sound);
    };
    // A non-empty `check` wins over `button`, which is then neither armed nor given a handler.
    if (!lock.check.empty()) {
        // The tick check has no hotspot row to state its target, so the lead is declared by hand.
        if (lock.opens) d_.declareLead(scene_, lock.opens);
        step([&d, lock, right, open] {
            d.puzzles().startTickCheck(lock.check, [&d, right] { return right.holds(d); }, open);
        });
    } else {
        std::string handler = lock.leave.handler.empty() ? navHandlerName(lock.button) : lock.leave.handler;
        std::vector<int> leads;
        if (lock.opens) leads.push_back(lock.opens);
        leaving(lock.button, handler, leads, [&d, scene, lock, right, open] {
            // Taken before open() sets the flags. With LeadsOnWhenWrong and the first flag at 1, a
            // right code still runs open() with its sound, and a wrong one leaves silently.
            bool wasOpen = !lock.leave.sets.empty() && *lock.leave.sets.front() == 1;
            auto goOn = [&d, scene, lock] {
                disarmScene(d, scene, lock.dials);
                d.go(lock.opens);
            };
            if (wasOpen && lock.leave.onceOpen == OnceOpen::LeadsOn) return goOn();
            if (right.holds(d)) {
                open();
            } else if (wasOpen && lock.leave.onceOpen == OnceOpen::LeadsOnWhenWrong) {
                goOn();
            }
        });
    }
    for (const Exit& exit : exits) {
        leaving(exit.object, navHandlerName(exit.object), {exit.to}, [&d, scene, lock, exit] {
            // The check is stopped under the name it was started with, before the dials are
            // disarmed and the scene changes.
            if (!lock.check.empty()) d.stopTick(lock.check);
            disarmScene(d, scene, lock.dials);
            d.go(exit.to);
            if (exit.sound) d.play(*exit.sound);
        });
    }
    return *this;
}

SceneScript& SceneScript::dials(const DialFamily& family) {
    SceneDirector& d = d_;
    return step([&d, family] {
        d.puzzles().armDials(family);
        d.puzzles().restoreDials(family);
    });
}

SceneScript& SceneScript::copies(const std::vector<std::string>& names, const DialFamily& family) {
    SceneDirector& d = d_;
    return step([&d, names, mirrors = family.mirrors] { d.puzzles().showCopies(names, mirrors); });
}

SceneScript& SceneScript::use(int item, const std::string& handler) {
    std::string name = handler.empty() ? "useitem" + std::to_string(item) : handler;
    // Looked up while the table is built, so the inventory's uses must be defined before this row
    // is written. An unknown name reports a content fault and adds no step, and the chain goes on.
    const Inventory::Use* defined = d_.inventory().useNamed(name);
    if (!defined) {
        d_.contentFault("scene " + std::to_string(scene_) + " arms " + name + ", which no use defines");
        return *this;
    }
    return arm(defined->hotspot, name);
}

SceneScript& SceneScript::pickup(int item) {
    SceneDirector& d = d_;
    // Arming and restoring are two separate steps, and the restore runs second. Item 3 is armed
    // with the handler votaAsi3.
    arm(Inventory::pickupObject(item), "votaAsi" + std::to_string(item));
    return step([&d, item] { d.inventory().restorePickup(item); });
}

SceneScript& SceneScript::showWhen(const std::string& object, const int& flag) {
    return showWhen(object, isSet(flag));
}

SceneScript& SceneScript::showWhen(const std::string& object, When when) {
    SceneDirector& d = d_;
    // Acts both ways, whatever the object showed before. The rows below that hide, bring on or set
    // a look act only when their condition holds and otherwise leave the object as earlier steps
    // put it.
    return step([&d, object, when] { when.holds(d) ? d.show(object) : d.hide(object); });
}

SceneScript& SceneScript::hideWhen(const std::string& object, const int& flag) {
    SceneDirector& d = d_;
    const int* f = &flag;
    return step([&d, object, f] {
        if (*f == 1) d.hide(object);
    });
}

SceneScript& SceneScript::bringOnWhen(const std::string& object, const int& flag) {
    SceneDirector& d = d_;
    const int* f = &flag;
    return step([&d, object, f] {
        if (*f == 1) d.bringOn(object);
    });
}

SceneScript& SceneScript::lookWhen(const std::string& object, const int& flag, int look) {
    return lookWhen(object, isSet(flag), look);
}

SceneScript& SceneScript::lookWhen(const std::string& object, When when, int look) {
    SceneDirector& d = d_;
    return step([&d, object, when, look] {
        if (when.holds(d)) d.showLook(object, look);
    });
}

SceneScript& SceneScript::atLook(const std::string& clip, int look, const std::string& handler,
                                 std::function<void()> run) {
    d_.handler(handler, std::move(run));
    // The clip is declared as the object of this use, so disarmScene reaches it as well when a
    // lock leaves the scene.
    d_.declareUse({scene_, clip, handler});
    SceneDirector& d = d_;
    return step([&d, clip, look, handler] { d.atLook(clip, look, handler); });
}

SceneScript& SceneScript::clipLeads(const std::string& clip, int look, const std::string& handler, int target) {
    SceneDirector& d = d_;
    // The target is declared as a lead along with the handler, and the same number is what go
    // receives. The clip is stopped before the scene changes.
    d_.leadingHandler(
        handler,
        [&d, clip, target] {
            d.stopClip(clip);
            d.go(target);
        },
        {target});
    d_.declareUse({scene_, clip, handler});
    return step([&d, clip, look, handler] { d.atLook(clip, look, handler); });
}

}  // namespace pm
