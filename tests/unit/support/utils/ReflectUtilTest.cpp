/*
 * Fixes how loosely typed JSON becomes flags, 32-bit integers and text, and how these conversions
 * serve to read and write an object's fields by name. A type joins in through a fieldsOf()
 * overload, whose table of names and member pointers drives the property list, the single
 * assignment and the assignment of a whole object. The Util tests at the end cover comparing JSON
 * by its serialised form and percent-encoding query values.
 */
#include <gtest/gtest.h>

#include <limits>
#include <span>

#include "support/utils/ReflectUtil.h"
#include "support/utils/Util.h"

namespace pm::test {
namespace {

using nlohmann::json;

// One field of each converted kind. The label starts non-empty, so a test can tell an untouched
// label from one that was cleared.
struct Sample {
    bool on = false;
    int32_t count = 0;
    std::string label = "x";
};

// The table is static because the span only points at it and would dangle if the table were local.
// Its order is also the order of the property list.
std::span<const FieldInfo<Sample>> fieldsOf(const Sample&) {
    static const FieldInfo<Sample> fields[] = {{"on", &Sample::on}, {"count", &Sample::count}, {"label", &Sample::label}};
    return fields;
}

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(ReflectUtil, FlagTakesTheTruthOfTheValue) {
    // Zero in its signed, unsigned and floating forms, null and the empty string are false. Text
    // is not interpreted, so "false" and "0" are true, and so are empty objects and arrays.
    const std::pair<json, bool> cases[] = {
        {false, false},         {true, true},          {0, false},         {0u, false},
        {0.0, false},           {-0.0, false},         {1, true},          {-1, true},
        {0.25, true},           {nullptr, false},      {"", false},        {"false", true},
        {"0", true},            {" ", true},           {json::object(), true}, {json::array(), true},
        {std::numeric_limits<uint64_t>::max(), true},
    };
    for (const auto& [value, truth] : cases) EXPECT_EQ(ReflectUtil::toFlag(value), truth) << value.dump();
}

TEST(ReflectUtil, IntCutsTowardZeroAndHoldsToThirtyTwoBits) {
    // Fractions are cut, not rounded, and numbers out of range stop at the nearer limit instead of
    // wrapping: 2147483648 gives kMax. Text must be a decimal number as a whole, apart from white
    // space around it, so "1e3" is 1000 but "12abc" and "+5" are 0. The text "1e400" is too large
    // for a double and gives 0, while the number 1e300 gives kMax.
    const std::pair<json, int32_t> cases[] = {
        {250, 250},
        {-7, -7},
        {3.99, 3},
        {-3.99, -3},
        {-0.5, 0},
        {2147483647, kMax},
        {2147483647.9, kMax},
        {2147483648LL, kMax},
        {-2147483648LL, kMin},
        {-2147483649LL, kMin},
        {1e300, kMax},
        {-1e300, kMin},
        {std::numeric_limits<uint64_t>::max(), kMax},
        {std::numeric_limits<int64_t>::min(), kMin},
        {true, 1},
        {false, 0},
        {nullptr, 0},
        {"42", 42},
        {" 42\n", 42},
        {"-3.7", -3},
        {"1e3", 1000},
        {"99999999999", kMax},
        {"0x1A", 0},
        {"12abc", 0},
        {"+5", 0},
        {"inf", 0},
        {"NaN", 0},
        {"1e400", 0},
        {"", 0},
        {"true", 0},
        {json::object({{"a", 1}}), 0},
        {json::array({5}), 0},
    };
    for (const auto& [value, number] : cases) EXPECT_EQ(ReflectUtil::toInt(value), number) << value.dump();
}

TEST(ReflectUtil, TextTakesTheValuesTextForm) {
    // Strings come back without JSON quotes, the other kinds as their compact dump. Plain json
    // sorts its keys, which is why a comes before b.
    const std::pair<json, std::string> cases[] = {
        {"abc", "abc"},
        {"", ""},
        {"\xC3\xA9", "\xC3\xA9"},
        {12, "12"},
        {-1.5, "-1.5"},
        {1.0, "1.0"},
        {true, "true"},
        {nullptr, "null"},
        {json::parse(R"({"b": 1, "a": [2, "x"]})"), R"({"a":[2,"x"],"b":1})"},
        {json::array(), "[]"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(ReflectUtil::toText(value), text) << value.dump();
    // A lone 0xFF byte is invalid UTF-8, on which a default dump() throws. Here it becomes the
    // replacement character.
    EXPECT_EQ(ReflectUtil::toText(json::array({std::string("\xFF")})), "[\"\xEF\xBF\xBD\"]");
}

TEST(ReflectUtil, PropertyListFollowsTheTableWithJsonTypes) {
    Sample s;
    s.on = true;
    s.count = -4;
    // ordered_json keeps the table's order; plain json would sort count to the front.
    nlohmann::ordered_json list = ReflectUtil::getPropertyList(s);
    EXPECT_EQ(list.dump(), R"({"on":true,"count":-4,"label":"x"})");
    EXPECT_EQ(ReflectUtil::getPropertyList(s, true), list);
}

TEST(ReflectUtil, AssignByNameConvertsAndIgnoresUnknownNames) {
    Sample s;
    EXPECT_TRUE(ReflectUtil::setProperty(s, "count", "17"));
    // Any non-empty text is true, so this turns the flag on.
    EXPECT_TRUE(ReflectUtil::setProperty(s, "on", "false"));
    EXPECT_TRUE(ReflectUtil::setProperty(s, "label", 2.5));
    // Names are matched with their case, so this one is unknown and count stays 17.
    EXPECT_FALSE(ReflectUtil::setProperty(s, "Count", 3));
    EXPECT_EQ(s.count, 17);
    EXPECT_TRUE(s.on);
    EXPECT_EQ(s.label, "2.5");

    Sample t;
    // The result is the number of fields assigned: count is known and other is not, which gives 1.
    // An array or a bare string has no named members and assigns nothing.
    EXPECT_EQ(ReflectUtil::applyObject(t, json::parse(R"({"count": 9, "other": 1})")), 1);
    EXPECT_EQ(t.count, 9);
    EXPECT_EQ(t.label, "x");
    EXPECT_EQ(ReflectUtil::applyObject(t, json::array({1})), 0);
    EXPECT_EQ(ReflectUtil::applyObject(t, json("count")), 0);
    EXPECT_EQ(t.count, 9);
}

TEST(Util, EqualComparesSerialisedBytes) {
    nlohmann::ordered_json a = {{"a", 1}, {"b", "x"}};
    EXPECT_TRUE(Util::equal(a, nlohmann::ordered_json{{"a", 1}, {"b", "x"}}));
    // Order and number type both count, although 1 and 1.0 compare equal with the library's own
    // operator.
    EXPECT_FALSE(Util::equal(a, nlohmann::ordered_json{{"b", "x"}, {"a", 1}}));
    EXPECT_FALSE(Util::equal(a, nlohmann::ordered_json{{"a", 1.0}, {"b", "x"}}));
    // Both texts are invalid UTF-8. Swapping each for the replacement character before comparing
    // would make them equal.
    EXPECT_FALSE(Util::equal(nlohmann::ordered_json("\xFF"), nlohmann::ordered_json("\xFE")));
}

TEST(Util, QueryValuesArePercentEncoded) {
    const std::pair<std::string, std::string> cases[] = {
        {"Tov Escape Games", "Tov%20Escape%20Games"},
        {"a&b=c?d#e", "a%26b%3Dc%3Fd%23e"},
        {"\xC3\xA9", "%C3%A9"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"", ""},
    };
    for (const auto& [text, encoded] : cases) EXPECT_EQ(Util::encodeQueryValue(text), encoded) << text;
}

}  // namespace
}  // namespace pm::test
