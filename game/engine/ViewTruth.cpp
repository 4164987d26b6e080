/*
 * Checks a drawn scene against the level variables. Loading turns the layout declarations into two
 * tables: each thing's states with parsed conditions and variable references, and each picture's
 * thing-to-state pairs. Faults found on the way go to a callback and loading carries on. A check
 * then looks up the drawn pictures in the second table and tests the states they show against the
 * first. Conditions are evaluated at the moment of the query, so the tables need no refresh when a
 * variable changes.
 */
#include "game/engine/ViewTruth.h"

#include <set>

namespace pm {

namespace {

// Every picture a scene can draw: its background and every look of every object, slots included.
void picturesOfScene(const LayoutBook& layouts, int scene, std::set<std::string>& out) {
    const SceneLayout* layout = layouts.scene(scene);
    if (!layout) return;
    if (!layout->background.empty()) out.insert(layout->background);
    // A std::function rather than auto, because the lambda calls itself by name to reach nested
    // children.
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

void ViewTruth::load(const LayoutBook& layouts, const VarTable& vars,
                     const std::function<void(const std::string&)>& fault) {
    // Clearing first lets a second load replace the tables instead of mixing two sets of
    // declarations.
    things_.clear();
    shows_.clear();
    for (const auto& [name, declared] : layouts.things()) {
        Thing thing;
        for (const auto& [state, text] : declared.states) {
            State s{state, {}, {}};
            std::string error;
            if (!Condition::parse(text, s.condition, error)) {
                fault("thing " + name + " state " + state + ": " + error);
                // The state is dropped, so a picture that draws it is reported below as well, and
                // check passes over it.
                continue;
            }
            for (const Condition::Comparison& term : s.condition.terms) {
                bool variable = term.subject == Condition::Comparison::Subject::Variable;
                if (!variable) {
                    fault("thing " + name + " state " + state + " depends on more than the level variables");
                } else if (!vars.has(term.name)) {
                    fault("thing " + name + " state " + state + " reads " + term.name + ", which is no level variable");
                }
                // One reference is pushed for every term, faulty ones included, because holds
                // pairs variables[i] with terms[i]. Skipping one would shift all later pairs.
                s.variables.push_back(variable ? vars.ref(term.name) : VarTable::Ref());
            }
            thing.states.push_back(std::move(s));
        }
        things_[name] = std::move(thing);
    }
    std::set<std::string> known;
    for (const std::string& p : layouts.allPictures()) known.insert(p);
    for (const auto& [picture, shows] : layouts.pictureShows()) {
        if (!known.count(picture)) fault("picture " + picture + " is declared but no layout draws it");
        // The loop's `state` hides the member function of that name, hence the explicit this-> in
        // the lookup.
        for (const auto& [thing, state] : shows) {
            if (!things_.count(thing)) {
                fault("picture " + picture + " draws " + thing + ", which is no thing");
            } else if (!this->state(thing, state)) {
                fault("picture " + picture + " draws " + thing + " " + state + ", which is no state of it");
            }
        }
        shows_[picture] = shows;
    }
    // A scene that draws a thing at all can draw every state of it.
    for (const auto& [scene, layout] : layouts.scenes()) {
        std::set<std::string> pictures;
        picturesOfScene(layouts, scene, pictures);
        std::map<std::string, std::set<std::string>> drawable;
        for (const std::string& p : pictures) {
            auto it = shows_.find(p);
            if (it == shows_.end()) continue;
            for (const auto& [thing, state] : it->second) drawable[thing].insert(state);
        }
        // If a scene's pictures show a door only closed while the door also has a state open, open
        // is reported. A thing that none of the scene's pictures draws is not in `drawable` and
        // raises nothing.
        for (const auto& [thing, states] : drawable) {
            auto t = things_.find(thing);
            if (t == things_.end()) continue;
            for (const State& s : t->second.states) {
                if (!states.count(s.name)) {
                    fault("scene " + std::to_string(scene) + " draws " + thing + " but has no picture of it " + s.name);
                }
            }
        }
    }
}

const ViewTruth::State* ViewTruth::state(const std::string& thing, const std::string& state) const {
    auto t = things_.find(thing);
    if (t == things_.end()) return nullptr;
    for (const State& s : t->second.states) {
        if (s.name == state) return &s;
    }
    return nullptr;
}

// The first deciding term ends the loop: a true one when `any` is set, a false one otherwise.
// Running off the end means nothing decided, which is false for `any` and true for all. With all
// required and results true, false, the answer is false at the second term.
bool ViewTruth::holds(const State& s) {
    const Condition& c = s.condition;
    // Needed before the loop, since an empty `any` condition would otherwise fall through to
    // false.
    if (c.terms.empty()) return true;
    for (size_t i = 0; i < c.terms.size(); ++i) {
        const VarTable::Ref& variable = s.variables[i];
        bool result = variable.found() && Condition::compare(variable.value(), c.terms[i].op, c.terms[i].value);
        if (c.any && result) return true;
        if (!c.any && !result) return false;
    }
    return !c.any;
}

std::vector<ViewTruth::Mismatch> ViewTruth::check(const DisplayList& drawn) const {
    // The topmost picture that names a thing is the one the player sees it in.
    std::map<std::string, std::pair<std::string, std::string>> seen;  // thing -> (state, picture)
    // Items run back to front, so a later picture overwrites the entry of each thing it names and
    // leaves other things alone. Nearly transparent pictures are skipped, so one at alpha 0.04
    // cannot hide the state shown beneath it.
    for (const DrawItem& item : drawn.items) {
        if (item.kind != DrawItem::Kind::Picture || item.alpha < 0.05f) continue;
        auto it = shows_.find(item.source);
        if (it == shows_.end()) continue;
        for (const auto& [thing, state] : it->second) seen[thing] = {state, item.source};
    }
    std::vector<Mismatch> out;
    for (const auto& [thing, shown] : seen) {
        const State* s = state(thing, shown.first);
        // A state that load rejected or never saw gives null here and counts as no mismatch.
        if (s && !holds(*s)) out.push_back({thing, shown.first, shown.second});
    }
    return out;
}

// More than one state may hold at once; they come in the order load stored them. An unknown thing
// gives an empty list.
std::vector<std::string> ViewTruth::statesHolding(const std::string& thing) const {
    std::vector<std::string> out;
    auto t = things_.find(thing);
    if (t == things_.end()) return out;
    for (const State& s : t->second.states) {
        if (holds(s)) out.push_back(s.name);
    }
    return out;
}

}  // namespace pm
