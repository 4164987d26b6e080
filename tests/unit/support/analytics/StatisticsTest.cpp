/*
 * Tests the counters and flags that MyStatistics keeps in a property store. initialize() loads
 * what is stored and adds missing keys with defaults; after that a setter changes the value in
 * memory and writes its key at once. The tests fill the fake store before initialize() or inspect
 * it and the platform log afterwards. The two static conversions, which turn stored values of any
 * JSON type into a flag or an int, are checked on tables.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/analytics/MyStatistics.h"
#include "support/model/LibConsts.h"
#include "tests/fakes/TestPlatform.h"

namespace pm::test {
namespace {

class Statistics : public ::testing::Test {
protected:
    // Refers to the live entry in the fake store, so writes made later show through. It cannot be
    // const, because operator[] may add the entry.
    const nlohmann::json& stored() { return platform.stores.files[LibConsts::SHARED_OBJECT_NAME]; }

    TestPlatform platform{false};
    MyStatistics stats;
};

// Comparing the whole object also catches an extra key. The defaults are not all zero: hands
// begins at 1 and hints at -999.
TEST_F(Statistics, FirstStartWritesEveryKeyWithItsDefault) {
    stats.initialize();
    nlohmann::json expected = {{"hands", 1},
                               {"isRated", false},
                               {"isAlreadyClickRatePromt", false},
                               {"isAlreadyTrySequel", false},
                               {"isGetRewardByRate", false},
                               {"levels", 0},
                               {"game_cur_level", 0},
                               {"game_cur_hints", -999}};
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(stats.hints(), -999);
    EXPECT_EQ(stats.hands(), 1);
}

TEST_F(Statistics, StoredValuesAreLoadedAndMissingKeysAdded) {
    // Two of the eight keys are present beforehand. They keep their values and the other six are
    // added, which gives the size of 8 below.
    platform.stores.files[LibConsts::SHARED_OBJECT_NAME] = {{"isAlreadyTrySequel", true}, {"game_cur_level", 4}};
    stats.initialize();
    EXPECT_TRUE(stats.isAlreadyTrySequel());
    EXPECT_EQ(stats.curLevel(), 4);
    EXPECT_EQ(stored()["isAlreadyTrySequel"], true);
    EXPECT_EQ(stored()["game_cur_hints"], -999);
    EXPECT_EQ(stored().size(), 8u);
}

// The same value set twice is written twice, as no setter call is skipped for lack of change. The
// log is cleared first because initialize() writes properties too.
TEST_F(Statistics, SettingWritesAtOnceEveryTime) {
    stats.initialize();
    platform.log.lines.clear();
    stats.setIsRated(true);
    stats.setIsRated(true);
    EXPECT_TRUE(stats.isRated());
    EXPECT_EQ(stored()["isRated"], true);
    EXPECT_EQ(platform.log.count("setProperty"), 2);
}

// The counters get four different numbers and the flags the opposite of their defaults, so a
// setter that wrote to another's key would show.
TEST_F(Statistics, EachSetterWritesItsOwnKey) {
    stats.initialize();
    stats.setHands(3);
    stats.setIsAlreadyClickRatePromt(true);
    stats.setIsAlreadyTrySequel(true);
    stats.setIsGetRewardByRate(true);
    stats.setCurLevel(6);
    stats.setHints(12);
    stats.setLevels(9);
    EXPECT_EQ(stored()["hands"], 3);
    EXPECT_EQ(stored()["isAlreadyClickRatePromt"], true);
    EXPECT_EQ(stored()["isAlreadyTrySequel"], true);
    EXPECT_EQ(stored()["isGetRewardByRate"], true);
    EXPECT_EQ(stored()["game_cur_level"], 6);
    EXPECT_EQ(stored()["game_cur_hints"], 12);
    EXPECT_EQ(stored()["levels"], 9);
    EXPECT_TRUE(platform.log.has("set levels 9"));
}

// The log is emptied after initialize(), so its two lines come from setLevels alone and their
// positions prove the order.
TEST_F(Statistics, LevelsIsAnnouncedBeforeItIsStored) {
    stats.initialize();
    platform.log.lines.clear();
    stats.setLevels(2);
    ASSERT_EQ(platform.log.lines.size(), 2u);
    EXPECT_NE(platform.log.lines[0].find("set levels 2"), std::string::npos);
    EXPECT_NE(platform.log.lines[1].find("setProperty"), std::string::npos);
}

// With saves off the fake store refuses to save. The setter reports this in the log instead of
// throwing, and the new value stays readable.
TEST_F(Statistics, AFailedWriteKeepsTheNewValueInMemory) {
    stats.initialize();
    platform.stores.saves = false;
    stats.setIsRated(true);
    EXPECT_TRUE(stats.isRated());
    EXPECT_TRUE(platform.log.has("Error Log:"));
}

// Values that can be read are converted: "7" gives 7 and 2.9 gives 2. Those that cannot fall back
// to the key's own default, so the array gives level 0 and null gives hints -999. Loading does not
// write the converted value back, so the store still holds the text "7".
TEST_F(Statistics, WrongTypesAreConvertedAndLeftInTheStore) {
    platform.stores.files[LibConsts::SHARED_OBJECT_NAME] = {
        {"hands", "7"}, {"isRated", 1}, {"isAlreadyClickRatePromt", "false"}, {"isAlreadyTrySequel", "yes"},
        {"isGetRewardByRate", nlohmann::json::object()}, {"levels", 2.9}, {"game_cur_level", {1, 2}},
        {"game_cur_hints", nullptr}};
    stats.initialize();
    EXPECT_EQ(stats.hands(), 7);
    EXPECT_TRUE(stats.isRated());
    EXPECT_FALSE(stats.isAlreadyClickRatePromt());
    EXPECT_TRUE(stats.isAlreadyTrySequel());
    EXPECT_FALSE(stats.isGetRewardByRate());
    EXPECT_EQ(stats.levels(), 2);
    EXPECT_EQ(stats.curLevel(), 0);
    EXPECT_EQ(stats.hints(), -999);
    EXPECT_EQ(stored()["hands"], "7");
    EXPECT_TRUE(platform.log.has("MyStatistics"));
}

// Numbers are true unless zero, and -0.0 counts as zero. Text is true unless it is empty, "0" or
// "false" in either case, so "no idea" is true. Objects and arrays have no reading as a flag.
TEST(StatisticsConversion, Flags) {
    struct Case {
        nlohmann::json stored;
        bool expected;
    };
    const Case cases[] = {
        {true, true},          {false, false},       {0, false},         {2, true},        {-0.0, false},
        {0.5, true},           {"true", true},       {"FALSE", false},   {"", false},      {"0", false},
        {"no idea", true},     {nullptr, false},     {nlohmann::json::object(), false},
        {nlohmann::json::array({1}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MyStatistics::flagFrom(c.stored, false), c.expected) << c.stored.dump();
    }
    // The same object gives true when the fallback is true, so the false in the table was the
    // fallback and not a fixed answer.
    EXPECT_TRUE(MyStatistics::flagFrom(nlohmann::json::object(), true));
}

// Fractions are cut toward zero, so -2.9 gives -2, and values beyond int are clamped to its
// limits. Text must be a whole number: "7.5" gives the fallback -1, although the number 2.9 is
// accepted.
TEST(StatisticsConversion, Counters) {
    struct Case {
        nlohmann::json stored;
        int expected;
    };
    const Case cases[] = {
        {5, 5},           {-999, -999},        {2.9, 2},       {-2.9, -2},        {true, 1},
        {false, 0},       {"7", 7},            {"-12", -12},   {"7.5", -1},       {"seven", -1},
        {"", -1},         {nullptr, -1},       {nlohmann::json::object(), -1},    {1e12, 2147483647},
        {-1e12, -2147483647 - 1},              {"99999999999", 2147483647},       {18446744073709551615u, 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MyStatistics::counterFrom(c.stored, -1), c.expected) << c.stored.dump();
    }
}

}  // namespace
}  // namespace pm::test
