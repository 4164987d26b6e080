#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/engine/SceneDirector.h"

namespace pm {

// How a pick-up differs from the standard one (slot N empty: slot and pick-up object show look 2,
// gotItemN = 1, musa2).
enum class Pickup {
    Standard,
    WithHint,           // also brings the hint flashTIP onto the canvas at (47, 5)
    GatedByFlag,        // also needs a level flag at 1
    GatedByObject,      // also needs get_i_N at look 1
    HidesObject,        // hides get_i_N instead of showing its look 2
    DisarmsObject,      // first disarms get_i_N
    DisarmsGatedByItem  // first disarms get_i_N (every pick-up needs gotItemN not to be 1)
};

// What a use leaves of the item's slot.
enum class AfterUse {
    Kept,             // still holding the item and still lit
    HiddenUnlit,
    HiddenLit,        // hidden; its highlight stays lit until another slot is selected
    HiddenLitBringsIn,  // as HiddenLit, and the level's waiting slot moves into the freed row
    EmptiedUnlit,     // back to look 1, unlit
    EmptiedLit,
    Swapped           // unlit and out of sight; the other slot of the pair moves into row 4
};

// The per-level inventory: slots asi1..asi57 with highlights valgus1..valgus57, item N in slot N.
// Every pick-up and use variant is written here once; the levels choose them.
class Inventory {
public:
    static constexpr float kColumnX = 694;
    static constexpr float kRowY[4] = {3, 85, 167, 249};
    static constexpr Point kOutOfSight = {1745, 249};

    explicit Inventory(SceneDirector& d) : d_(d) {}

    // The level an item belongs to (1..10), 0 for none.
    static int levelOfItem(int item);
    static std::string slot(int item) { return "asi" + std::to_string(item); }
    static std::string highlight(int item) { return "valgus" + std::to_string(item); }
    static std::string pickupObject(int item) { return "get_i_" + std::to_string(item); }
    // The handler every pick-up of item N (and an exchange of it) is registered under.
    static std::string pickupHandler(int item) { return "votaAsi" + std::to_string(item); }

    // Registers the selection handlers inv1..inv57 and installitud1..installitud10.
    void registerHandlers();
    // installitudN: arms the level's slots once per visit from outside the level.
    void install(int level);

    // The slot holds its item (any look above 1 but 4).
    bool holds(int item);
    // The slot holds its item and is lit.
    bool selected(int item);
    void select(int item);

    // Registers votaAsiN with its variant; `flag` names the level flag of GatedByFlag.
    void definePickup(int item, Pickup variant, std::function<bool()> flag = nullptr);
    // The variant `item` was registered with (Standard when none).
    Pickup pickupOf(int item) const;
    // The restore step of a scene entry: shows the item as taken when it was (or hides its object,
    // for the variant that hides it).
    void restorePickup(int item);
    // Puts item N into its slot without a pick-up object: slot look 2, gotItemN = 1.
    void give(int item);
    // votaAsiN for an item taken out of a container instead of a pick-up object: when slot N is
    // empty and the container shows look `fullLook`, it is disarmed and advanced one look, `taken` runs (a
    // counter of the level), and the item goes into its slot with musa2.
    void definePickupFromContainer(int item, const std::string& container, int fullLook,
                                   std::function<void()> taken);

    // A use armed on a pick-up object that trades the held item for another: votaAsiN on
    // get_i_N, when item N is held at exactly look 2 and selected.
    struct Exchange {
        int item = 0;          // the item used up: its slot is emptied, unlit and hidden
        int gives = 0;         // the item obtained
        int bringIn = 0;       // the slot that moves into `bringInRow`
        int bringInRow = 0;
    };
    void defineExchange(Exchange exchange);

    // Selected, and its slot is shown (a hidden slot's lit highlight does not count).
    bool selectedAndShown(int item);

    struct Use {
        int item = 0;
        std::string hotspot;
        AfterUse after = AfterUse::Kept;
        // The handler's name when it is not useitemN (a second hotspot for the same item).
        std::string handler;
        // Also needs the slot shown.
        bool whenShown = false;
        // The scene the use goes to, before the flag is set and the slot disposed of.
        int to = 0;
        // The level flag the use sets to 1 after going.
        int* sets = nullptr;
        // Also needs `sets` still at 0: the use acts once.
        bool once = false;
        // The look the hotspot shows once the item is in place (0: it keeps its look); a repeat
        // with nothing else to do shows it again.
        int placeLook = 0;
        std::function<bool()> extra;   // the variant's extra condition, when it has one
        std::function<void()> effect;  // what else the use changes (a look, another flag)
        std::optional<Sound> sound;
        // The repeat branch: when the use did not act and the state it left is present (`sets` is
        // 1, or `repeatWhen` holds), a tap leads to `to` again (disarming the hotspot), or runs
        // `again` when that is given; silently and whatever is selected.
        bool repeats = false;
        std::function<bool()> repeatWhen;
        std::function<void()> again;
        // The repeat that leads to `to` again plays the use's sound too.
        bool soundAgain = false;
        // For HiddenLitBringsIn: the waiting slot and the row (1..4) it moves into.
        int bringIn = 0;
        int bringInRow = 0;
        // For Swapped: the other slot of the pair.
        int swapWith = 0;
    };
    // Registers the use handler: when the item is selected (and the variant's conditions hold),
    // disarms the hotspot, goes, sets the flag, runs the effect, disposes of the slot as `after`
    // says, and plays the sound; otherwise the repeat branch, or nothing.
    void defineUse(Use use);
    // The name the use is registered under.
    static std::string handlerOf(const Use& use);
    // The use registered under `handler`, or null.
    const Use* useNamed(const std::string& handler) const;

    // What the rows defined, in the order they were written, for the checks and the hints to read.
    struct DefinedPickup {
        int item = 0;
        std::string object;  // what the player taps: get_i_N, or the container it is taken from
    };
    const std::vector<DefinedPickup>& pickups() const { return definedPickups_; }
    const std::vector<Use>& uses() const { return definedUses_; }
    const std::vector<Exchange>& exchanges() const { return definedExchanges_; }
    // The game's one combination: tapping slot `tapped` while `lit` is selected makes `gives`.
    struct Combination {
        int tapped = 0;
        int lit = 0;
        int gives = 0;
    };
    static constexpr Combination kCombination{52, 51, 56};

    // Moves a slot into row 1..4 of the inventory bar.
    void moveToRow(int item, int row);
    void moveOutOfSight(int item);

private:
    void dispose(const Use& use);
    SceneDirector& d_;
    std::map<int, Pickup> pickups_;
    std::vector<DefinedPickup> definedPickups_;
    std::vector<Use> definedUses_;
    std::vector<Exchange> definedExchanges_;
};

}  // namespace pm
