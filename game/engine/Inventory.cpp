/*
 * Runs the item bar through named handlers registered with the scene director: tapping a slot
 * lights or unlights it, tapping an object or container fills a slot, and tapping a hotspot with a
 * lit slot spends the item. Whether an item is held or lit is not stored here but read back from
 * the looks of its slot and highlight, while gotItem in the shell remembers pick-ups after the
 * item is gone. The define functions also keep their rows in lists that other code can read. The
 * handlers capture this object, so it must stay alive and in place while they can run.
 */
#include "game/engine/Inventory.h"

namespace pm {

namespace {

// First and last item of each level, from level 1.
constexpr int kItemRanges[10][2] = {{1, 2},   {3, 7},   {8, 12},  {13, 20}, {21, 25},
                                    {26, 33}, {34, 38}, {39, 43}, {44, 49}, {50, 57}};

}  // namespace

// The ranges are inclusive and follow on without gaps from 1 to 57, so item 22 gives level 5. A
// result of 0 must not be used as an index, because the table is read at level - 1.
int Inventory::levelOfItem(int item) {
    for (int level = 1; level <= 10; ++level) {
        if (item >= kItemRanges[level - 1][0] && item <= kItemRanges[level - 1][1]) return level;
    }
    return 0;
}

void Inventory::registerHandlers() {
    for (int item = 1; item <= 57; ++item) {
        // Slot 52 gets its own handler below, which also covers plain selection.
        if (item == kCombination.tapped) continue;
        d_.handler("inv" + std::to_string(item), [this, item] { select(item); });
    }
    // Slot 52 combines with a lit slot 51 into item 56, the game's one combination.
    constexpr Combination c = kCombination;
    d_.handler("inv" + std::to_string(c.tapped), [this, c] {
        bool unlitTapped = d_.look(highlight(c.tapped)) == 1;
        bool lit = d_.look(highlight(c.lit)) == 2;
        // Three cases act: 52 unlit with 51 unlit is an ordinary selection, 52 unlit with 51 lit
        // combines them, and 52 lit with 51 unlit puts 52 out. Selecting either slot puts the
        // other out, so both are not lit together through taps.
        if (d_.look(slot(c.tapped)) == 2 && unlitTapped && !lit) {
            select(c.tapped);
        } else if (d_.look(slot(c.tapped)) == 2 && unlitTapped && lit) {
            moveToRow(c.gives, 2);
            d_.hide(slot(c.lit));
            d_.hide(slot(c.tapped));
            // select() is not called on this path, so the rest of level 10 is put out by hand.
            // Slot 51 is hidden but its highlight keeps look 2, which is why selected() alone
            // would still accept it and selectedAndShown() does not.
            for (int other : {50, 53, 54, 55, 57}) d_.showLook(highlight(other), 1);
            d_.showLook(slot(c.gives), 2);
        } else if (holds(c.tapped) && !unlitTapped && !lit) {
            d_.showLook(highlight(c.tapped), 1);
        }
    });
    for (int level = 1; level <= 10; ++level) {
        d_.handler("installitud" + std::to_string(level), [this, level] { install(level); });
    }
}

void Inventory::install(int level) {
    // The reference writes through to the shell's flag, so a repeated call for the level arms
    // nothing while that flag stays true.
    bool& guard = d_.shell().kasInstallitud[level];
    if (guard) return;
    guard = true;
    // inventoryScriptN
    for (int item = kItemRanges[level - 1][0]; item <= kItemRanges[level - 1][1]; ++item) {
        d_.arm(slot(item), "inv" + std::to_string(item));
    }
}

bool Inventory::holds(int item) {
    int look = d_.look(slot(item));
    return look > 1 && look != 4;
}

bool Inventory::selected(int item) { return holds(item) && d_.look(highlight(item)) == 2; }

// Works as a toggle and keeps at most one slot of the level lit: the others are put out before
// this one is lit. Highlights of other levels are not touched.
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
    pickups_[item] = variant;
    definedPickups_.push_back({item, pickupObject(item)});
    std::string handler = pickupHandler(item);
    // The disarming variants disarm before the checks, so the object is disarmed even when the
    // pick-up is then refused. The remaining checks come before the first change of look, so a
    // refusal leaves slot, object and gotItem as they were.
    d_.handler(handler, [this, item, variant, flag, handler] {
        std::string object = pickupObject(item);
        if (variant == Pickup::DisarmsObject || variant == Pickup::DisarmsGatedByItem) d_.disarm(object, handler);
        if (d_.look(slot(item)) != 1) return;
        // A place emptied once gives nothing again, also after the item was used up.
        if (d_.shell().gotItem[item] == 1) return;
        // Without a `flag` function this variant refuses the item.
        if (variant == Pickup::GatedByFlag && !(flag && flag())) return;
        if (variant == Pickup::GatedByObject && d_.look(object) != 1) return;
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

// Only definePickup fills the map, so an item taken from a container counts as Standard here.
Pickup Inventory::pickupOf(int item) const {
    auto it = pickups_.find(item);
    return it == pickups_.end() ? Pickup::Standard : it->second;
}

void Inventory::restorePickup(int item) {
    if (d_.shell().gotItem[item] != 1) return;
    if (pickupOf(item) == Pickup::HidesObject) {
        d_.hide(pickupObject(item));
    } else {
        d_.showLook(pickupObject(item), 2);
    }
}

void Inventory::definePickupFromContainer(int item, const std::string& container, int fullLook,
                                          std::function<void()> taken) {
    definedPickups_.push_back({item, container});
    std::string handler = pickupHandler(item);
    d_.handler(handler, [this, item, container, fullLook, taken, handler] {
        // gotItem is not consulted: a second take is stopped because the container has moved on
        // from `fullLook`.
        if (d_.look(slot(item)) != 1 || d_.look(container) != fullLook) return;
        d_.disarm(container, handler);
        d_.nextLook(container);
        if (taken) taken();
        give(item);
        d_.play(Sound::musa2);
    });
}

void Inventory::defineExchange(Exchange x) {
    definedExchanges_.push_back(x);
    std::string handler = pickupHandler(x.item);
    d_.handler(handler, [this, x, handler] {
        // Look 2 exactly is asked for, which is narrower than holds(), where look 3 would also
        // count.
        if (d_.look(slot(x.item)) != 2 || d_.look(highlight(x.item)) != 2) return;
        d_.disarm(pickupObject(x.item), handler);
        d_.showLook(slot(x.item), 1);
        d_.showLook(highlight(x.item), 1);
        d_.hide(slot(x.item));
        moveToRow(x.bringIn, x.bringInRow);
        d_.showLook(pickupObject(x.item), 2);
        d_.showLook(slot(x.gives), 2);
        // Marks the item handed over, not the one gained, so restorePickup() for it shows the
        // object at look 2 again on a later entry.
        d_.shell().gotItem[x.item] = 1;
        d_.play(Sound::musa2);
    });
}

bool Inventory::selectedAndShown(int item) {
    SceneObject* o = d_.obj(slot(item));
    return selected(item) && o && o->visible;
}

// `row` counts from 1, so row 3 lands at y 167. The default 0 of bringInRow is not a valid row and
// must be set wherever a slot is brought in.
void Inventory::moveToRow(int item, int row) { d_.moveTo(slot(item), kColumnX, kRowY[row - 1]); }

void Inventory::moveOutOfSight(int item) { d_.moveTo(slot(item), kOutOfSight.x, kOutOfSight.y); }

std::string Inventory::handlerOf(const Use& use) {
    return use.handler.empty() ? "useitem" + std::to_string(use.item) : use.handler;
}

// The pointer leads into definedUses_, so it holds only until the next defineUse(), which may move
// the vector's elements.
const Inventory::Use* Inventory::useNamed(const std::string& handler) const {
    for (const Use& use : definedUses_) {
        if (handlerOf(use) == handler) return &use;
    }
    return nullptr;
}

void Inventory::defineUse(Use use) {
    definedUses_.push_back(use);
    std::string handler = handlerOf(use);
    std::vector<int> leads;
    if (use.to) leads.push_back(use.to);
    // The closure keeps its own copy of `use`, but `sets` stays a raw pointer, so the flag it
    // leads to must outlive the handler.
    d_.leadingHandler(
        handler,
        [this, use, handler] {
            bool acts = use.whenShown ? selectedAndShown(use.item) : selected(use.item);
            if (acts && use.once && use.sets && *use.sets == 1) acts = false;
            // `extra` is asked last, only when the item is selected and the other conditions hold.
            if (acts && use.extra && !use.extra()) acts = false;
            if (acts) {
                d_.disarm(use.hotspot, handler);
                if (use.to) d_.go(use.to);
                if (use.sets) *use.sets = 1;
                if (use.placeLook) d_.showLook(use.hotspot, use.placeLook);
                if (use.effect) use.effect();
                dispose(use);
                if (use.sound) d_.play(*use.sound);
                return;
            }
            if (!use.repeats) return;
            // A given `repeatWhen` replaces the test of `sets`. Of the repeat actions only the
            // first that applies runs: `again`, then the place look, then going to the scene. A
            // use with both placeLook and `to` therefore repeats the look without travelling.
            bool present = use.repeatWhen ? use.repeatWhen() : (use.sets && *use.sets == 1);
            if (!present) return;
            if (use.again) {
                use.again();
            } else if (use.placeLook) {
                d_.showLook(use.hotspot, use.placeLook);
            } else if (use.to) {
                d_.disarm(use.hotspot, handler);
                d_.go(use.to);
                if (use.soundAgain && use.sound) d_.play(*use.sound);
            }
        },
        leads);
}

// Hiding leaves the slot's look alone, so a slot at look 2 with a lit highlight still passes
// selected(), while the emptied variants return it to look 1 and fail holds().
void Inventory::dispose(const Use& use) {
    int n = use.item;
    switch (use.after) {
        case AfterUse::Kept:
            break;
        case AfterUse::HiddenUnlit:
            d_.hide(slot(n));
            d_.showLook(highlight(n), 1);
            break;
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
