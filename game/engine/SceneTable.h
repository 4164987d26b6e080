#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/engine/Puzzles.h"
#include "game/engine/SceneDirector.h"

namespace pm {

// A condition a row tests at the moment it acts; conditions joined by && must all hold.
// A default When always holds.
class When {
public:
    using Test = std::function<bool(SceneDirector&)>;
    When() = default;
    explicit When(Test test) { tests_.push_back(std::move(test)); }
    When operator&&(const When& other) const;
    bool holds(SceneDirector& d) const;

private:
    std::vector<Test> tests_;
};

// The level flag (or gotItemN) is 1.
When isSet(const int& flag);
// The level flag is anything but 1.
When isUnset(const int& flag);
// The object of the current scene shows `look`.
When shows(const std::string& object, int look);
// The family's mirror variables hold the code: read from any scene of the level.
When codeSet(const DialFamily& family, std::vector<int> code);
// The family's dials on the current scene show the code.
When dialsRead(const DialFamily& family, std::vector<int> code);

// How a gate that sets a flag behaves once that flag (its first) is 1.
enum class OnceOpen {
    Retested,        // it tests its condition on every tap, as before
    LeadsOn,         // it leads on at once, silently, without testing
    LeadsOnWhenWrong // it tests as before; when the test fails it still leads on, silently
};

// What a row does besides going when it leaves its scene; every member is optional.
struct Leave {
    std::string handler;               // the tap handler's name where the house rule does not give it
    std::vector<int*> sets;            // level flags set to 1 before going
    std::optional<Sound> sound;        // played after going
    std::vector<std::string> disarms;  // other objects of the scene disarmed before going
    OnceOpen onceOpen = OnceOpen::Retested;
    std::function<void()> otherwise;   // what a tap does while the way is shut; it never goes
    // What the frame around the rooms does with a way out besides; none of these ever goes.
    std::function<void()> before;  // runs just before going
    std::function<void()> then;    // runs after going and the sound
    bool keepsArmed = false;       // a persistent button leads from every scene and stays armed
};

// One way of a hotspot that leads to the first of several places whose condition holds.
struct Way {
    When when;
    int to = 0;
    std::optional<Sound> sound;
};

// A way out of a code lock's scene: it stops the lock's check and disarms the lock before going.
struct Exit {
    std::string object;
    int to = 0;
    std::optional<Sound> sound;
};

// A code lock: its dials, armed and shown as their mirror variables hold on entry, and the code
// that opens it, tested on a tap of `button` (an enter lock) or on every tick as the check named
// `check` (a lock that opens by itself). Opening disarms the lock, sets the flags, goes to
// `opens` and plays the sound; with no `opens` it stays and brings `reveals` onto the canvas.
struct CodeLock {
    DialFamily dials;
    std::vector<int> code;
    std::string button;
    std::string check;
    int opens = 0;
    std::string reveals;
    Leave leave;  // the button's handler, the flags, the sound, OnceOpen
};

// Builds a scene's entry script and its hotspots as one table row each:
//
//     table.scene(7)
//         .nav("backFr7", 5)
//         .pickup(1);
//
// Steps run on every entry, in the order written. A hotspot row registers its handler and arms it
// on entry, at its place in that order. A row that can change the scene states where it leads once,
// and that one number is both where it goes and what it declares to the layout check, the
// preloader and the hints.
class SceneScript {
public:
    SceneScript(SceneDirector& d, int scene) : d_(d), scene_(scene) {}

    // An entry step; it never changes the scene.
    SceneScript& step(std::function<void()> run);
    // The first scene of a room: installs the level's inventory and shows the menu button.
    SceneScript& entersRoom();
    // Sets `flag` to 1 on every entry (what the scene shows stays shown from then on).
    SceneScript& enterSets(int& flag);
    // Registers `handler` and arms it on `object`; the handler does something in place and never
    // changes the scene (a row that leaves is one of those below).
    SceneScript& hotspot(const std::string& object, const std::string& handler, std::function<void()> run);
    // Arms a handler registered elsewhere (a pick-up, a use, a dial); its leads come with it.
    SceneScript& arm(const std::string& object, const std::string& handler);
    // A hotspot that leaves for `target`: it disarms itself, goes, then plays `sound` if given.
    // Its handler is named after the object: zoom1Fr5 runs soom1Fr5, backFr6 runs back6.
    SceneScript& nav(const std::string& object, int target, Leave leave = {});
    SceneScript& nav(const std::string& object, int target, Sound sound);
    // A hotspot that leads to the closed place while `flag` is not 1 and to the opened place once
    // it is, playing `openedSound` only on the way to the opened place.
    SceneScript& navByFlag(const std::string& object, const int& flag, int closed, int opened,
                           std::optional<Sound> openedSound = std::nullopt);
    // A hotspot that leads along the first way whose condition holds; a tap when none does is nothing.
    SceneScript& navFirst(const std::string& object, std::vector<Way> ways);
    // An exit gated by a condition: when it holds, the hotspot sets the flags, disarms itself, goes
    // and plays the sound; otherwise it runs `otherwise` or does nothing and stays armed.
    SceneScript& gate(const std::string& object, When when, int target, Leave leave = {});
    // A thing that opens at a tap, with nothing to test: a gate that always holds.
    SceneScript& opens(const std::string& object, int target, Leave leave = {});
    // A code lock (above) with the ways out of its scene.
    SceneScript& codeLock(CodeLock lock, std::vector<Exit> exits = {});
    // Arms a family's dials and shows them as their mirror variables hold.
    SceneScript& dials(const DialFamily& family);
    // Look-only copies of a family's dials show the looks its mirror variables hold.
    SceneScript& copies(const std::vector<std::string>& names, const DialFamily& family);
    // Arms item N's use on the hotspot its definition names (useitemN, or the handler given).
    SceneScript& use(int item, const std::string& handler = "");
    // Arms get_i_N with votaAsiN, then restores it as taken when it was.
    SceneScript& pickup(int item);
    // Shows `object` exactly when `flag` is 1 (or the condition holds).
    SceneScript& showWhen(const std::string& object, const int& flag);
    SceneScript& showWhen(const std::string& object, When when);
    // Hides `object` when `flag` is 1.
    SceneScript& hideWhen(const std::string& object, const int& flag);
    // Brings an object placed off the canvas onto it when `flag` is 1.
    SceneScript& bringOnWhen(const std::string& object, const int& flag);
    // Shows look `look` of `object` when `flag` is 1 (or the condition holds).
    SceneScript& lookWhen(const std::string& object, const int& flag, int look);
    SceneScript& lookWhen(const std::string& object, When when, int look);
    // An action a clip of this scene runs when, playing by itself, it reaches `look`; in place.
    SceneScript& atLook(const std::string& clip, int look, const std::string& handler, std::function<void()> run);
    // A clip of this scene that, reaching `look` by itself, stops and leads to `target`.
    SceneScript& clipLeads(const std::string& clip, int look, const std::string& handler, int target);

    // The handler name the house rules give an object's plain navigation.
    static std::string navHandlerName(const std::string& object);

private:
    // Registers a handler that may go to `leads` and arms it on `object` here.
    SceneScript& leaving(const std::string& object, const std::string& handler, std::vector<int> leads,
                         std::function<void()> run);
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
