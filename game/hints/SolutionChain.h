#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/engine/Condition.h"

namespace pm {

// Texts by language code; "en" is the fallback.
using Texts = std::map<std::string, std::string>;

// The text in `language`, or English, or "".
const std::string& textIn(const Texts& texts, const std::string& language);

struct HintArea {
    std::string id;
    std::vector<int> scenes;
    Texts name;
};

// A row of the level that gives or uses an item, as a chain step sees it: what the player taps and
// where, what the row needs before it acts and what it leaves once it has.
struct ItemRow {
    enum class Kind { Take, Use };
    Kind kind = Kind::Take;
    int item = 0;             // the item taken, or the item selected for the use
    std::string object;       // the pick-up object, the container, the hotspot or the slot tapped
    std::vector<int> scenes;  // the level's scenes that arm the row on `object`; none for a slot
    Condition needs;
    Condition done;           // empty when the row leaves nothing a condition can see
};

struct HintStep {
    enum class Kind { Take, Open, Use, Code, Look };
    std::string id;
    Kind kind = Kind::Look;
    std::string area;
    int scene = 0;
    std::string object;
    Texts name;
    int select = 0;  // the item to select before acting, 0 for none
    std::vector<std::string> actions;
    Condition needs;
    Condition done;
    struct Clue {
        int scene = 0;
        std::string object;
        Texts name;
    };
    std::optional<Clue> clue;
    // The row a take or use step is derived from: its kind, scene, object, select, actions and the
    // row's part of needs and done come from it. Unset for a step written out whole.
    struct Row {
        ItemRow::Kind kind = ItemRow::Kind::Take;
        int item = 0;
        std::string at;  // the row's object, where the item has several rows
        bool sceneGiven = false;
    };
    std::optional<Row> row;
};

// A level's solution as data: the steps a player takes, in order, with what each needs and sets.
struct SolutionChain {
    int level = 0;
    std::vector<HintArea> areas;
    std::vector<HintStep> steps;

    const HintArea* area(const std::string& id) const;

    // Parses one chain file; false with `error` naming the step or field at fault. Steps that name
    // a row are complete only once derived.
    static bool parse(const std::string& text, SolutionChain& out, std::string& error);
    // Fills in the steps that name a row from the level's `rows`, once after parsing; false with
    // `error` naming the step when its row is missing, ambiguous, or leaves it without a done.
    bool derive(const std::vector<ItemRow>& rows, std::string& error);
};

}  // namespace pm
