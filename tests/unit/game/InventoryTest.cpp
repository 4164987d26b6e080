#include <nlohmann/json.hpp>

#include "tests/fakes/GameFixture.h"
#include "game/engine/Inventory.h"

namespace pm::test {

namespace {

// Level 10's slots with a scene of pick-up and use places: small enough to see every variant.
std::string inventoryFixture() {
    nlohmann::json slots = nlohmann::json::array();
    for (int item = 50; item <= 57; ++item) {
        int row = item - 50;
        slots.push_back({{"name", "asi" + std::to_string(item)},
                         {"kind", "slot"},
                         {"rect", {694, row < 4 ? 3 + 82 * row : 1745, 100, 80}},
                         {"looks", {"", "x.svg"}},
                         {"children", {{{"name", "valgus" + std::to_string(item)},
                                        {"kind", "picture"},
                                        {"rect", {0, 0, 100, 80}},
                                        {"looks", {"", "lit.svg"}}}}}});
    }
    nlohmann::json objects = nlohmann::json::array();
    for (const char* name : {"get_i_50", "get_i_53", "place", "other"}) {
        objects.push_back({{"name", name}, {"kind", "hotspot"}, {"rect", {10, 10, 50, 50}}, {"looks", {"a", "b"}}});
    }
    return nlohmann::json({{"slots", {{"level", 10}, {"objects", slots}}},
                           {"scenes", {{"174", {{"objects", objects}}}, {"175", {{"objects", objects}}}}}})
        .dump();
}

}  // namespace

class InventoryTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        toTitle();
        ASSERT_TRUE(d().addLayout(inventoryFixture()));
        // The fixture's scenes stand in for a room's: that room's entry steps stay out.
        for (int scene : {174, 175, 176}) d().entryScript(scene, [] {});
        d().go(174);
        inv().install(10);
        for (int item = 50; item <= 57; ++item) d().arm(Inventory::slot(item), "inv" + std::to_string(item));
    }
    Inventory& inv() { return d().inventory(); }
    int lit(int item) { return d().look(Inventory::highlight(item)); }
    void tapSlot(int item) { d().tapObject(*d().obj(Inventory::slot(item))); }
    void tap(const std::string& name) { d().tapObject(*d().obj(name)); }
};

TEST_F(InventoryTest, PickupDoesNotSelectAndSelectionIsExclusive) {
    inv().definePickup(50, Pickup::Standard);
    d().arm("get_i_50", "votaAsi50");
    mark();
    tap("get_i_50");
    EXPECT_EQ(d().look("asi50"), 2);
    EXPECT_EQ(d().look("get_i_50"), 2);
    EXPECT_EQ(d().shell().gotItem[50], 1);
    EXPECT_EQ(played("musa2"), 1);
    EXPECT_EQ(lit(50), 1);
    mark();
    tap("get_i_50");  // a second tap finds the slot full
    EXPECT_EQ(played("musa2"), 0);

    inv().give(53);
    tapSlot(50);
    EXPECT_EQ(lit(50), 2);
    tapSlot(53);
    EXPECT_EQ(lit(53), 2);
    EXPECT_EQ(lit(50), 1);
    tapSlot(53);
    EXPECT_EQ(lit(53), 1);
    tapSlot(54);  // an empty slot does nothing
    EXPECT_EQ(lit(54), 1);
}

TEST_F(InventoryTest, PickupVariants) {
    struct Case {
        Pickup variant;
        bool objectAtLook2;  // the pick-up object already shows the place without the item
        bool alreadyTaken;   // gotItem was set before
        bool takes;
        bool disarms;
        bool hides;
    };
    const Case cases[] = {
        {Pickup::Standard, false, false, true, false, false},
        {Pickup::GatedByObject, false, false, true, false, false},
        {Pickup::GatedByObject, true, false, false, false, false},
        {Pickup::HidesObject, false, false, true, false, true},
        {Pickup::DisarmsObject, false, false, true, true, false},
        {Pickup::DisarmsGatedByItem, false, true, false, true, false},
        {Pickup::DisarmsGatedByItem, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        d().go(175);
        d().go(174);
        d().showLook("asi53", 1);
        d().shell().gotItem[53] = c.alreadyTaken ? 1 : 0;
        inv().definePickup(53, c.variant);
        d().arm("get_i_53", "votaAsi53");
        if (c.objectAtLook2) d().showLook("get_i_53", 2);
        tap("get_i_53");
        SCOPED_TRACE(static_cast<int>(c.variant));
        EXPECT_EQ(d().look("asi53") == 2, c.takes);
        EXPECT_EQ(!d().obj("get_i_53")->armed(), c.disarms);
        EXPECT_EQ(!d().obj("get_i_53")->visible, c.hides);
    }
}

TEST_F(InventoryTest, GatedByFlagNeedsTheFlag) {
    bool flag = false;
    inv().definePickup(53, Pickup::GatedByFlag, [&] { return flag; });
    d().arm("get_i_53", "votaAsi53");
    tap("get_i_53");
    EXPECT_EQ(d().look("asi53"), 1);
    flag = true;
    tap("get_i_53");
    EXPECT_EQ(d().look("asi53"), 2);
}

TEST_F(InventoryTest, UseNeedsItsOwnItemSelectedAndDisposesOfTheSlot) {
    struct Case {
        AfterUse after;
        int slotLook;
        bool visible;
        int highlight;
    };
    const Case cases[] = {
        {AfterUse::Kept, 2, true, 2},          {AfterUse::HiddenUnlit, 2, false, 1},
        {AfterUse::HiddenLit, 2, false, 2},    {AfterUse::EmptiedUnlit, 1, true, 1},
        {AfterUse::EmptiedLit, 1, true, 2},
    };
    for (const Case& c : cases) {
        d().go(175);
        d().go(174);
        d().show("asi54");  // slots keep their state across the level's scenes
        int effects = 0;
        inv().defineUse({.item = 54, .hotspot = "place", .after = c.after, .effect = [&] { ++effects; },
                         .sound = Sound::musa5});
        d().arm("place", "useitem54");
        inv().give(54);
        inv().give(55);
        SCOPED_TRACE(static_cast<int>(c.after));
        tap("place");  // nothing selected
        tapSlot(55);
        tap("place");  // another item selected
        EXPECT_EQ(effects, 0);
        EXPECT_TRUE(d().obj("place")->armed());
        tapSlot(54);
        mark();
        tap("place");
        EXPECT_EQ(effects, 1);
        EXPECT_EQ(played("musa5"), 1);
        EXPECT_FALSE(d().obj("place")->armed());
        EXPECT_EQ(d().look("asi54"), c.slotLook);
        EXPECT_EQ(d().obj("asi54")->visible, c.visible);
        EXPECT_EQ(lit(54), c.highlight);
        // A highlight a use left lit goes out as soon as another slot is selected.
        tapSlot(55);
        EXPECT_EQ(lit(54), 1);
    }
}

TEST_F(InventoryTest, UsesThatMoveSlots) {
    inv().give(50);
    inv().defineUse({.item = 50, .hotspot = "place", .after = AfterUse::HiddenLitBringsIn, .bringIn = 55,
                     .bringInRow = 1});
    d().arm("place", "useitem50");
    tapSlot(50);
    tap("place");
    EXPECT_FALSE(d().obj("asi50")->visible);
    EXPECT_EQ(d().obj("asi55")->canvasPos().y, 3);
    EXPECT_EQ(d().obj("asi55")->canvasPos().x, 694);

    inv().give(53);
    inv().defineUse({.item = 53, .hotspot = "other", .after = AfterUse::Swapped, .swapWith = 57});
    d().arm("other", "useitem53");
    tapSlot(53);
    tap("other");
    EXPECT_EQ(d().obj("asi53")->canvasPos().x, 1745);
    EXPECT_EQ(lit(53), 1);
    EXPECT_EQ(d().obj("asi57")->canvasPos().y, 249);
}

TEST_F(InventoryTest, SlotsFiftyOneAndFiftyTwoCombineOnlyOneWay) {
    inv().give(51);
    inv().give(52);
    tapSlot(52);  // 52 lit, 51 unlit: select
    EXPECT_EQ(lit(52), 2);
    tapSlot(51);  // standard rule: only selects 51
    EXPECT_EQ(lit(51), 2);
    EXPECT_EQ(lit(52), 1);
    EXPECT_TRUE(d().obj("asi52")->visible);
    mark();
    tapSlot(52);  // 51 lit, 52 unlit: combine into 56
    EXPECT_FALSE(d().obj("asi51")->visible);
    EXPECT_FALSE(d().obj("asi52")->visible);
    EXPECT_EQ(d().look("asi56"), 2);
    EXPECT_EQ(lit(56), 1);
    EXPECT_EQ(d().obj("asi56")->canvasPos().y, 85);
    EXPECT_EQ(lit(51), 2);
    EXPECT_EQ(played("musa2"), 0);
}

TEST_F(InventoryTest, InstallArmsOncePerVisitFromOutside) {
    d().go(175);
    d().go(174);
    for (int item = 50; item <= 57; ++item) d().disarmAll(Inventory::slot(item));
    inv().install(10);  // guard already set: nothing
    EXPECT_FALSE(d().obj("asi50")->armed());
    d().shell().kasInstallitud[10] = false;
    inv().install(10);
    EXPECT_TRUE(d().obj("asi50")->armed());
    EXPECT_TRUE(d().shell().kasInstallitud[10]);
}

// The use of an item lock: it opens once with the item, then leads to the opened place whatever
// is selected, entering it once per tap and touching neither inventory nor sound.
TEST_F(InventoryTest, ItemLockOpensOnceThenLeadsStraightToTheOpenedPlace) {
    int opened = 0;
    int entries = 0;
    d().entryScript(175, [&] { ++entries; });
    // A handler name of its own: the room of these slots registers useitem54 itself.
    inv().defineUse({.item = 54, .hotspot = "place", .after = AfterUse::HiddenLit, .handler = "lockUse54", .to = 175,
                     .sets = &opened, .once = true, .sound = Sound::musa5, .repeats = true});
    d().declareUse({174, "place", "lockUse54"});
    auto enter174 = [&] {
        d().go(174);
        d().arm("place", "lockUse54");
    };
    inv().give(54);
    inv().give(55);
    struct Step {
        int select;  // slot tapped before the lock, 0 for none
        int scene;   // where the tap leads
        int flag;
        int musa5;
        bool slot54Shown;
    };
    const Step steps[] = {
        {0, 174, 0, 0, true},    // nothing selected, still closed: nothing
        {55, 174, 0, 0, true},   // the wrong item: nothing
        {54, 175, 1, 1, false},  // the right item opens it
        {0, 175, 1, 0, false},   // from now on it leads straight in, silently
        {55, 175, 1, 0, false},
    };
    for (const Step& st : steps) {
        enter174();
        entries = 0;
        if (st.select) tapSlot(st.select);
        mark();
        tap("place");
        SCOPED_TRACE(st.select);
        EXPECT_EQ(d().scene(), st.scene);
        EXPECT_EQ(entries, st.scene == 175 ? 1 : 0);
        EXPECT_EQ(opened, st.flag);
        EXPECT_EQ(played("musa5"), st.musa5);
        EXPECT_EQ(d().obj("asi54")->visible, st.slot54Shown);
    }
    EXPECT_TRUE(d().contentFaults().empty());
}

// A use that changes a look in place repeats that look, and one that needs its slot shown
// ignores a lit highlight that a hidden slot kept.
TEST_F(InventoryTest, RepeatInPlaceAndSelectedAndShown) {
    int set = 0;
    inv().defineUse({.item = 54, .hotspot = "place", .after = AfterUse::HiddenLit, .whenShown = true, .sets = &set,
                     .placeLook = 2, .repeats = true});
    d().arm("place", "useitem54");
    inv().give(54);
    tapSlot(54);
    d().hide("asi54");  // lit but not shown
    tap("place");
    EXPECT_EQ(set, 0);
    d().show("asi54");
    tap("place");
    EXPECT_EQ(set, 1);
    EXPECT_EQ(d().look("place"), 2);
    d().go(175);
    d().go(174);
    d().arm("place", "useitem54");
    EXPECT_EQ(d().look("place"), 1);
    tap("place");  // nothing selected: the repeat branch shows the changed look again
    EXPECT_EQ(d().look("place"), 2);
    EXPECT_TRUE(d().obj("place")->armed());
}

TEST_F(InventoryTest, ItemFromAContainerAndAnExchange) {
    int counted = 0;
    inv().definePickupFromContainer(53, "other", 2, [&] { ++counted; });
    d().arm("other", "votaAsi53");
    tap("other");  // the container is not full yet
    EXPECT_EQ(d().look("asi53"), 1);
    d().showLook("other", 2);
    d().showLook("asi53", 2);  // the slot already holds the item: nothing
    tap("other");
    EXPECT_EQ(d().look("other"), 2);
    EXPECT_EQ(counted, 0);
    d().showLook("asi53", 1);
    mark();
    tap("other");
    EXPECT_EQ(d().look("asi53"), 2);
    EXPECT_EQ(d().shell().gotItem[53], 1);
    EXPECT_EQ(d().look("other"), 2);  // advanced, and its two looks end there
    EXPECT_EQ(counted, 1);
    EXPECT_FALSE(d().obj("other")->armed());
    EXPECT_EQ(played("musa2"), 1);

    inv().defineExchange({.item = 56, .gives = 54, .bringIn = 57, .bringInRow = 2});
    d().go(175);
    d().go(174);
    ASSERT_TRUE(d().addLayout(R"({"scenes": {"176": {"objects": [
        {"name": "get_i_56", "kind": "hotspot", "rect": [10, 10, 50, 50], "looks": ["a", "b"]}]}}})"));
    d().go(176);
    d().arm("get_i_56", "votaAsi56");
    inv().give(56);
    tap("get_i_56");  // held but not selected
    EXPECT_EQ(d().look("asi54"), 1);
    tapSlot(56);
    tap("get_i_56");
    EXPECT_EQ(d().look("asi56"), 1);
    EXPECT_EQ(lit(56), 1);
    EXPECT_FALSE(d().obj("asi56")->visible);
    EXPECT_EQ(d().obj("asi57")->canvasPos().y, 85);
    EXPECT_EQ(d().look("get_i_56"), 2);
    EXPECT_EQ(d().look("asi54"), 2);
    EXPECT_EQ(d().shell().gotItem[56], 1);
    EXPECT_FALSE(d().obj("get_i_56")->armed());
}

}  // namespace pm::test
