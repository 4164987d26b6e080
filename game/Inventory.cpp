/*
 * Runs the inventory of the ten levels: picking items up, lighting one, using it and clearing it
 * away. Handlers are registered by name here and act once they are armed on an object. The state
 * is mostly in the looks of the drawn objects: slot look 1 is an item not held, and highlight
 * looks 1 and 2 are unlit and lit. The shell's gotItem remembers a pick-up even after its slot has
 * been emptied. A use works only on an item that is both held and lit.
 */
#include "game/Inventory.h"

namespace pm {

namespace {

// First and last item of each level, from level 1.
constexpr int kItemRanges[10][2] = {{1, 2},   {3, 7},   {8, 12},  {13, 20}, {21, 25},
                                    {26, 33}, {34, 38}, {39, 43}, {44, 49}, {50, 57}};

}  // namespace

// The ranges follow one another without gaps, so item 15 falls in 13 to 20 and gives level 4.
// Anything outside 1 to 57 gives 0, which must not be used as an index into the table.
int Inventory::levelOfItem(int item) {
    for (int level = 1; level <= 10; ++level) {
        if (item >= kItemRanges[level - 1][0] && item <= kItemRanges[level - 1][1]) return level;
    }
    return 0;
}

void Inventory::registerHandlers() {
    for (int item = 1; item <= 57; ++item) {
        if (item == 52) continue;
        d_.handler("inv" + std::to_string(item), [this, item] { select(item); });
    }
    // Slot 52 combines with a lit slot 51 into item 56, the game's one combination.
    d_.handler("inv52", [this] {
        // Both highlights are read before anything changes, because select() would alter them.
        bool unlit52 = d_.look(highlight(52)) == 1;
        bool lit51 = d_.look(highlight(51)) == 2;
        if (d_.look(slot(52)) == 2 && unlit52 && !lit51) {
            select(52);
        } else if (d_.look(slot(52)) == 2 && unlit52 && lit51) {
            moveToRow(56, 2);
            d_.hide(slot(51));
            d_.hide(slot(52));
            for (int other : {50, 53, 54, 55, 57}) d_.showLook(highlight(other), 1);
            d_.showLook(slot(56), 2);
        } else if (holds(52) && !unlit52 && !lit51) {
            d_.showLook(highlight(52), 1);
        }
    });
    for (int level = 1; level <= 10; ++level) {
        d_.handler("installitud" + std::to_string(level), [this, level] { install(level); });
    }
}

void Inventory::install(int level) {
    // A reference into the shell, so the mark outlasts this call and a level's slots are armed
    // only once.
    bool& guard = d_.shell().kasInstallitud[level];
    if (guard) return;
    guard = true;
    // inventoryScriptN
    for (int item = kItemRanges[level - 1][0]; item <= kItemRanges[level - 1][1]; ++item) {
        d_.arm(slot(item), "inv" + std::to_string(item));
    }
}

// Looks 2, 3 and above 4 count as held; look 1 and look 4 do not.
bool Inventory::holds(int item) {
    int look = d_.look(slot(item));
    return look > 1 && look != 4;
}

bool Inventory::selected(int item) { return holds(item) && d_.look(highlight(item)) == 2; }

// Works as a toggle: an unlit item is lit after the rest of its level is unlit, and a lit one is
// unlit. An item that is not held is ignored.
void Inventory::select(int item) {
    if (!holds(item)) return;
    if (d_.look(highlight(item)) == 1) {
        int level = levelOfItem(item);
        for (int other = kItemRanges[level - 1][0]; other <= kItemRanges[level - 1][1]; ++other) {
            if (other != item) d_.showLook(highlight(other), 1);
        }
        d_.showLook(highlight(item), 2);
    } else if (d_.look(highlight(item)) == 2) {
        d_.showLook(highlight(item), 1);
    }
}

void Inventory::give(int item) {
    d_.showLook(slot(item), 2);
    d_.shell().gotItem[item] = 1;
}

void Inventory::definePickup(int item, Pickup variant, std::function<bool()> flag) {
    std::string handler = "votaAsi" + std::to_string(item);
    d_.handler(handler, [this, item, variant, flag, handler] {
        std::string object = pickupObject(item);
        // Disarming comes before the checks, so for these two variants even a refused tap uses up
        // the hotspot.
        if (variant == Pickup::DisarmsObject || variant == Pickup::DisarmsGatedByItem) d_.disarm(object, handler);
        // Only an empty slot accepts the item, so a repeated tap does not take it twice.
        if (d_.look(slot(item)) != 1) return;
        // A missing flag function refuses the pick-up just as a false one does.
        if (variant == Pickup::GatedByFlag && !(flag && flag())) return;
        if (variant == Pickup::GatedByObject && d_.look(object) != 1) return;
        if (variant == Pickup::DisarmsGatedByItem && d_.shell().gotItem[item] == 1) return;
        d_.showLook(slot(item), 2);
        if (variant == Pickup::HidesObject) {
            d_.hide(object);
        } else {
            d_.showLook(object, 2);
        }
        d_.shell().gotItem[item] = 1;
        if (variant == Pickup::WithHint) d_.moveTo("flashTIP", 47, 5);
        d_.play(Sound::musa2);
    });
}

// Redraws only the object in the scene as taken; the slot is left as it is, since the item may
// have been used since.
void Inventory::restorePickup(int item, Pickup variant) {
    if (d_.shell().gotItem[item] != 1) return;
    if (variant == Pickup::HidesObject) {
        d_.hide(pickupObject(item));
    } else {
        d_.showLook(pickupObject(item), 2);
    }
}

// Rows count from 1, so row 2 reads kRowY[1].
void Inventory::moveToRow(int item, int row) { d_.moveTo(slot(item), kColumnX, kRowY[row - 1]); }

void Inventory::moveOutOfSight(int item) { d_.moveTo(slot(item), kOutOfSight.x, kOutOfSight.y); }

void Inventory::defineUse(Use use) {
    std::string handler = "useitem" + std::to_string(use.item);
    d_.handler(handler, [this, use, handler] {
        // Nothing changes until both tests pass, so a tap with the wrong item leaves the hotspot
        // armed for another try.
        if (!selected(use.item)) return;
        if (use.extra && !use.extra()) return;
        d_.disarm(use.hotspot, handler);
        // Runs before dispose(), so the effect still finds the item in its slot and lit.
        if (use.effect) use.effect();
        dispose(use);
        if (use.sound) d_.play(*use.sound);
    });
}

void Inventory::dispose(const Use& use) {
    int n = use.item;
    switch (use.after) {
        case AfterUse::Kept:
            break;
        case AfterUse::HiddenUnlit:
            d_.hide(slot(n));
            d_.showLook(highlight(n), 1);
            break;
        // The highlight stays at look 2 here; a later select() of another item in the level sets
        // it back to 1.
        case AfterUse::HiddenLit:
            d_.hide(slot(n));
            break;
        case AfterUse::HiddenLitBringsIn:
            d_.hide(slot(n));
            moveToRow(use.bringIn, use.bringInRow);
            break;
        case AfterUse::EmptiedUnlit:
            d_.showLook(slot(n), 1);
            d_.showLook(highlight(n), 1);
            break;
        case AfterUse::EmptiedLit:
            d_.showLook(slot(n), 1);
            break;
        case AfterUse::Swapped:
            d_.showLook(highlight(n), 1);
            moveOutOfSight(n);
            moveToRow(use.swapWith, 4);
            break;
    }
}

}  // namespace pm
