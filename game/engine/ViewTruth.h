#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/engine/Layout.h"
#include "game/engine/LevelState.h"
#include "game/engine/Condition.h"
#include "platform/Display.h"

namespace pm {

// Holds every view to the level state: the layouts declare the things whose looks change in play
// and, for each picture, the state of each thing it draws; a scene drawn now must show each thing
// it draws in a state that holds.
class ViewTruth {
public:
    // Reads the declarations of `layouts` and finds the variables of their conditions in `vars`,
    // which must outlive this; every fault of the declarations goes to `fault`.
    void load(const LayoutBook& layouts, const VarTable& vars, const std::function<void(const std::string&)>& fault);

    // One thing the scene draws in a state that does not hold now.
    struct Mismatch {
        std::string thing;
        std::string shown;    // the state the topmost picture naming the thing draws
        std::string picture;  // that picture
    };
    // The things `drawn` (a scene's display list, back to front) shows in a state that does not hold.
    std::vector<Mismatch> check(const DisplayList& drawn) const;
    // The states of `thing` that hold now.
    std::vector<std::string> statesHolding(const std::string& thing) const;
    bool empty() const { return things_.empty(); }

private:
    // A state's condition with the variable of each of its terms, found when it was loaded; a term
    // on anything else, or on a name that is no variable, never holds.
    struct State {
        std::string name;
        Condition condition;
        std::vector<VarTable::Ref> variables;  // one per term
    };
    struct Thing {
        std::vector<State> states;
    };
    static bool holds(const State& s);
    // The state `state` of `thing`, or null when either is unknown.
    const State* state(const std::string& thing, const std::string& state) const;

    std::map<std::string, Thing> things_;
    std::map<std::string, std::map<std::string, std::string>> shows_;  // picture: thing -> state
};

}  // namespace pm
