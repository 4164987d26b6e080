/*
 * Checks that the pictures on screen agree with the level variables. load() takes from the layouts
 * each thing's states, with a condition for each, and the states each picture shows, and reports
 * contradictions through `fault`. check() then finds the state in which each thing is drawn and
 * tests that state's condition against the current variables. load() has to run first, as the
 * other lookups read the two maps it fills.
 */
#include "game/ViewTruth.h"

#include <set>

namespace pm {

namespace {

// Every picture a scene can draw: its background and every look of every object, slots included.
void picturesOfScene(const LayoutBook& layouts, int scene, std::set<std::string>& out) {
    const SceneLayout* layout = layouts.scene(scene);
    if (!layout) return;
    if (!layout->background.empty()) out.insert(layout->background);
    // A std::function rather than a plain lambda, so that it can call itself for the children.
    std::function<void(const std::vector<ObjectLayout>&)> walk = [&](const std::vector<ObjectLayout>& list) {
        for (const ObjectLayout& o : list) {
            for (const std::string& look : o.looks) {
                if (!look.empty()) out.insert(look);
            }
            walk(o.children);
        }
    };
    walk(layout->objects);
}

}  // namespace

// A fault does not stop the loading, so one pass reports as many problems as it finds. The old
// contents are dropped first, which makes a second load a replacement.
void ViewTruth::load(const LayoutBook& layouts, const VarTable& vars,
                     const std::function<void(const std::string&)>& fault) {
    things_.clear();
    shows_.clear();
    for (const auto& [name, declared] : layouts.things()) {
        Thing thing;
        for (const auto& [state, text] : declared.states) {
            Condition c;
            std::string error;
            // A state whose condition cannot be parsed is left out, so a picture that draws it is
            // reported below as well.
            if (!Condition::parse(text, c, error)) {
                fault("thing " + name + " state " + state + ": " + error);
                continue;
            }
            // These faults only report; the state is still kept. holds() looks terms up in the
            // variable table alone, so a scene, look or shown term cannot be evaluated there as
            // such.
            for (const Condition::Comparison& term : c.terms) {
                if (term.subject != Condition::Comparison::Subject::Variable) {
                    fault("thing " + name + " state " + state + " depends on more than the level variables");
                } else if (!vars.has(term.name)) {
                    fault("thing " + name + " state " + state + " reads " + term.name + ", which is no level variable");
                }
            }
            thing.states.emplace_back(state, std::move(c));
        }
        things_[name] = std::move(thing);
    }
    std::set<std::string> known;
    for (const std::string& p : layouts.allPictures()) known.insert(p);
    // Needs things_ complete, because condition() searches it. A picture with faults is still
    // recorded.
    for (const auto& [picture, shows] : layouts.pictureShows()) {
        if (!known.count(picture)) fault("picture " + picture + " is declared but no layout draws it");
        for (const auto& [thing, state] : shows) {
            if (!things_.count(thing)) {
                fault("picture " + picture + " draws " + thing + ", which is no thing");
            } else if (!condition(thing, state)) {
                fault("picture " + picture + " draws " + thing + " " + state + ", which is no state of it");
            }
        }
        shows_[picture] = shows;
    }
    // A scene that draws a thing at all can draw every state of it.
    for (const auto& [scene, layout] : layouts.scenes()) {
        std::set<std::string> pictures;
        picturesOfScene(layouts, scene, pictures);
        // Collects, for each thing, the states this scene has pictures for. If a door has the
        // states open and shut and the scene can draw only open, the loop below reports shut.
        std::map<std::string, std::set<std::string>> drawable;
        for (const std::string& p : pictures) {
            auto it = shows_.find(p);
            if (it == shows_.end()) continue;
            for (const auto& [thing, state] : it->second) drawable[thing].insert(state);
        }
        for (const auto& [thing, states] : drawable) {
            auto t = things_.find(thing);
            // An undeclared thing was already reported with its picture.
            if (t == things_.end()) continue;
            for (const auto& [state, c] : t->second.states) {
                if (!states.count(state)) {
                    fault("scene " + std::to_string(scene) + " draws " + thing + " but has no picture of it " + state);
                }
            }
        }
    }
}

// The pointer leads into things_, so it is valid only until the next load(). Null means that the
// thing or the state is unknown.
const Condition* ViewTruth::condition(const std::string& thing, const std::string& state) const {
    auto t = things_.find(thing);
    if (t == things_.end()) return nullptr;
    for (const auto& [name, c] : t->second.states) {
        if (name == state) return &c;
    }
    return nullptr;
}

// A condition without terms holds. With `any` the first true term settles it, otherwise the first
// false one does: for true then false, `any` gives true at the first term and the other mode gives
// false at the second.
bool ViewTruth::holds(const Condition& c, const VarTable& vars) {
    if (c.terms.empty()) return true;
    for (const Condition::Comparison& term : c.terms) {
        double v = 0;
        bool isBool = false;
        // A variable that cannot be read makes its term false, whatever the operator, even !=.
        bool result = vars.read(term.name, v, isBool) && Condition::compare(v, term.op, term.value);
        if (c.any && result) return true;
        if (!c.any && !result) return false;
    }
    // Reaching the end means that no term was true under `any`, or that none was false otherwise.
    return !c.any;
}

std::vector<ViewTruth::Mismatch> ViewTruth::check(const DisplayList& drawn, const VarTable& vars) const {
    // The topmost picture that names a thing is the one the player sees it in.
    std::map<std::string, std::pair<std::string, std::string>> seen;  // thing -> (state, picture)
    for (const DrawItem& item : drawn.items) {
        // Pictures fainter than 0.05 are passed over, so they cannot hide the state drawn beneath
        // them.
        if (item.kind != DrawItem::Kind::Picture || item.alpha < 0.05f) continue;
        auto it = shows_.find(item.source);
        if (it == shows_.end()) continue;
        // A later item overwrites an earlier one, which leaves the last drawn picture of each
        // thing.
        for (const auto& [thing, state] : it->second) seen[thing] = {state, item.source};
    }
    std::vector<Mismatch> out;
    for (const auto& [thing, shown] : seen) {
        const Condition* c = condition(thing, shown.first);
        // A state without a condition is skipped rather than counted as a mismatch; load() has
        // reported it.
        if (c && !holds(*c, vars)) out.push_back({thing, shown.first, shown.second});
    }
    return out;
}

// The result may hold several states when their conditions overlap, or none when no condition fits
// or the thing is unknown.
std::vector<std::string> ViewTruth::statesHolding(const std::string& thing, const VarTable& vars) const {
    std::vector<std::string> out;
    auto t = things_.find(thing);
    if (t == things_.end()) return out;
    for (const auto& [state, c] : t->second.states) {
        if (holds(c, vars)) out.push_back(state);
    }
    return out;
}

}  // namespace pm
