/*
 * Looks for places where a player of a level could get stuck. RoomGraph::of gathers the level's
 * scenes, scene changes, items and codes from the game's tables and compares them with the
 * solution chain, noting mismatches as it goes; solvabilityFaults then searches that graph and
 * turns what it finds into lines of text. The search follows declared scene changes without
 * weighing their conditions, so it does not prove that the steps work in order. The chain should
 * be derived first: a use step not yet derived still has select 0, and its item would not count as
 * used.
 */
#include "game/hints/Solvability.h"

#include <algorithm>
#include <deque>

#include "game/hints/Hints.h"
#include "game/engine/Inventory.h"
#include "game/engine/Puzzles.h"
#include "game/engine/SceneDirector.h"
#include "game/hints/SolutionChain.h"

namespace pm {

namespace {

// The item of a handler named PREFIX<N>, or 0.
int itemOf(const std::string& handler, const std::string& prefix) {
    // rfind with position 0 tests for a leading prefix. The rest must be a number to its last
    // character: "votaAsi12" gives 12, "votaAsi12b" and the bare prefix give 0.
    if (handler.rfind(prefix, 0) != 0 || handler.size() == prefix.size()) return 0;
    size_t used = 0;
    int item = 0;
    // stoi throws when no number starts the text or when it does not fit an int; both count as no
    // item.
    try {
        item = std::stoi(handler.substr(prefix.size()), &used);
    } catch (...) {
        return 0;
    }
    return used == handler.size() - prefix.size() ? item : 0;
}

// Breadth-first search over `leads`. The start is part of the result even when nothing leads on
// from it.
std::set<int> reachedFrom(const RoomGraph& room, int start) {
    std::set<int> seen{start};
    std::deque<int> frontier{start};
    while (!frontier.empty()) {
        int scene = frontier.front();
        frontier.pop_front();
        auto it = room.leads.find(scene);
        if (it == room.leads.end()) continue;
        for (int next : it->second) {
            // Only a scene seen for the first time is queued, so circles of scenes come to an end.
            if (seen.insert(next).second) frontier.push_back(next);
        }
    }
    return seen;
}

std::string sceneText(int scene) { return "scene " + std::to_string(scene); }

}  // namespace

RoomGraph RoomGraph::of(SceneDirector& d, const SolutionChain* chain, int level) {
    RoomGraph room;
    room.level = level;
    room.first = SceneDirector::firstSceneOf(level);
    room.complete = SceneDirector::levelCompleteScene(level);
    const LayoutBook& layouts = d.layouts();
    for (const auto& [number, layout] : layouts.scenes()) {
        if (SceneDirector::levelOf(number) != level) continue;
        room.scenes.insert(number);
    }
    for (int scene : room.scenes) {
        for (int target : d.leadsFrom(scene)) {
            // Changes to the same scene or out of the level are dropped, so a search never leaves
            // the room; the level-complete scene is found only if it is one of the room's own.
            if (target != scene && room.scenes.count(target)) room.leads[scene].insert(target);
        }
    }
    for (const SceneDirector::DeclaredUse& use : d.declaredUses()) {
        if (!room.scenes.count(use.scene)) continue;
        // 0 means the handler has another form, so the declaration serves as the test too.
        if (int item = itemOf(use.handler, "votaAsi")) room.pickedUp.insert(item);
        if (int item = itemOf(use.handler, "useitem")) room.used.insert(item);
    }
    // Where each code's dials are placed.
    std::map<std::string, int> dialScenes;
    layouts.forEachObject([&](int scene, const ObjectLayout& o) {
        // emplace keeps the first scene when a name is placed on several.
        if (room.scenes.count(scene)) dialScenes.emplace(o.name, scene);
    });
    for (const DialFamily& family : d.puzzles().families()) {
        // A family belongs to this room when its first dial is placed on one of its scenes; the
        // test for no dials must come before front().
        if (family.dials.empty() || !dialScenes.count(family.dials.front())) continue;
        Code code{family.dials.front(), dialScenes[family.dials.front()], false};
        for (const HintStep& step : chain ? chain->steps : std::vector<HintStep>{}) {
            if (step.kind != HintStep::Kind::Code || !step.clue) continue;
            for (const std::string& action : step.actions) {
                // Tapping one dial of the family is enough: with dials sahtpad1 to sahtpad4, a
                // code step with a clue and the action "tap sahtpad2" names the clue of the code
                // listed as sahtpad1.
                for (const std::string& dial : family.dials) code.clueNamed |= action == "tap " + dial;
            }
        }
        // Without a chain there is nothing to name clues in; the chain's own test reports that.
        if (!chain) code.clueNamed = true;
        room.codes.push_back(code);
    }
    if (!chain) return room;

    auto fault = [&room](const HintStep& step, const std::string& text) {
        room.chainFaults.push_back("level " + std::to_string(room.level) + ", step " + step.id + ": " + text);
    };
    for (const HintStep& step : chain->steps) {
        // Noted before the scene checks, so a step with a wrong scene still counts its item as
        // used and does not cause a second, misleading fault.
        if (step.select) room.used.insert(step.select);
        // Tapping a slot acts with its item (the one combination of items is done so).
        for (const std::string& action : step.actions) {
            if (int item = itemOf(action, "tap asi")) room.used.insert(item);
        }
        // The other checks are skipped for such a step, its clue's included, so one wrong scene
        // gives one line.
        if (!room.scenes.count(step.scene)) {
            fault(step, sceneText(step.scene) + " is not a scene of the level");
            continue;
        }
        if (!layouts.has(step.scene, level, step.object)) {
            fault(step, sceneText(step.scene) + " has no object " + step.object);
        }
        const HintArea* area = chain->area(step.area);
        // An undeclared area is passed over here; parsing already refuses it.
        if (area && std::find(area->scenes.begin(), area->scenes.end(), step.scene) == area->scenes.end()) {
            fault(step, "its area " + step.area + " does not list " + sceneText(step.scene));
        }
        if (step.select && Inventory::levelOfItem(step.select) != level) {
            fault(step, "item " + std::to_string(step.select) + " is not an item of the level");
        }
        if (step.kind == HintStep::Kind::Code && !step.clue) fault(step, "a code step names no clue");
        if (step.clue && !layouts.has(step.clue->scene, level, step.clue->object)) {
            fault(step, "its clue's " + sceneText(step.clue->scene) + " has no object " + step.clue->object);
        }
    }
    // Every row that gives or uses an item is in the chain: a step takes or uses its item, or, for a
    // pick-up, taps its object on its scene (a container gives its item on the tap of another step).
    for (const ItemRow& row : itemRowsOf(d, level)) {
        bool take = row.kind == ItemRow::Kind::Take;
        bool mentioned = false;
        for (const HintStep& step : chain->steps) {
            if (!take) {
                // A use row counts only through a step of kind Use that selects its item; a tap on
                // the slot alone does not cover it.
                mentioned |= step.kind == HintStep::Kind::Use && step.select == row.item;
                continue;
            }
            // Only a step that names its row has `row` set; a pick-up written out whole is
            // recognised by its scene and tap below.
            mentioned |= step.row && step.row->kind == ItemRow::Kind::Take && step.row->item == row.item;
            bool onItsScene = std::find(row.scenes.begin(), row.scenes.end(), step.scene) != row.scenes.end();
            mentioned |= onItsScene &&
                         std::find(step.actions.begin(), step.actions.end(), "tap " + row.object) != step.actions.end();
        }
        if (mentioned) continue;
        // A slot's row has no scenes, so its message names just the object.
        std::string where = row.object + (row.scenes.empty() ? "" : " on " + sceneText(row.scenes.front()));
        room.chainFaults.push_back("level " + std::to_string(level) + ": no step " + (take ? "takes" : "uses") +
                                   " item " + std::to_string(row.item) + " (" + where + ")");
    }
    return room;
}

// Faults come out in a fixed order: unreached scenes, a missing end, dead ends, unused items,
// codes without clues, then the chain's own.
std::vector<std::string> solvabilityFaults(const RoomGraph& room, const std::set<int>& unreachable,
                                           const std::set<std::string>& selfEvident) {
    std::vector<std::string> out;
    std::string level = "level " + std::to_string(room.level) + ": ";
    std::set<int> reached = reachedFrom(room, room.first);
    for (int scene : room.scenes) {
        if (!reached.count(scene) && !unreachable.count(scene)) {
            out.push_back(level + sceneText(scene) + " cannot be reached from its first " + sceneText(room.first));
        }
    }
    if (room.complete == 0) out.push_back(level + "it has no level-complete scene");
    // Only scenes the player can get to are tried. With first 5 and complete 12, a scene leading
    // only to 12 passes although it has no way back; one leading to neither is a dead end.
    for (int scene : reached) {
        if (scene == room.complete) continue;
        std::set<int> onward = reachedFrom(room, scene);
        if (!onward.count(room.first) && !onward.count(room.complete)) {
            out.push_back(level + sceneText(scene) + " is a dead end: no way back to " + sceneText(room.first) +
                          " nor on to the level's end");
        }
    }
    for (int item : room.pickedUp) {
        if (!room.used.count(item)) out.push_back(level + "item " + std::to_string(item) + " can be picked up but has no use");
    }
    for (const RoomGraph::Code& code : room.codes) {
        if (!code.clueNamed && !selfEvident.count(code.dial)) {
            out.push_back(level + "the code of " + code.dial + " on " + sceneText(code.scene) +
                          " has no clue named in the chain");
        }
    }
    // These already carry their level, so the prefix is not added again.
    out.insert(out.end(), room.chainFaults.begin(), room.chainFaults.end());
    return out;
}

}  // namespace pm
