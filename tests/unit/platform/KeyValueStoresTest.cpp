/*
 * Checks how JSON stores behave over a key-value backend with a byte quota, both in a plain round
 * trip and when a value, a name or the space is bad. Each test builds a Fixture, may plant values
 * in its map or shrink the quota behind the stores' back, then compares the loaded JSON, the map
 * and the recorded log.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

#include "platform/common/FileStores.h"
#include "platform/common/KeyValueStores.h"
#include "tests/fakes/RecordingLog.h"

namespace pm {

namespace {

using test::RecordingLog;

// localStorage as the stores see it: a map with a byte quota over every key and value.
struct QuotaBackend : IKeyValueBackend {
    std::map<std::string, std::string> values;
    size_t quota = 64 * 1024 * 1024;

    // Summed afresh on each call, so values a test puts straight into the map count too.
    size_t used() const {
        size_t n = 0;
        for (const auto& [k, v] : values) n += k.size() + v.size();
        return n;
    }
    std::optional<std::string> get(const std::string& key) override {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    bool set(const std::string& key, const std::string& value) override {
        // An overwrite gives back the bytes of the entry it replaces, so only the growth counts
        // against the quota.
        size_t old = values.count(key) ? key.size() + values[key].size() : 0;
        if (used() - old + key.size() + value.size() > quota) return false;
        values[key] = value;
        return true;
    }
    void remove(const std::string& key) override { values.erase(key); }
};

struct Fixture {
    QuotaBackend backend;
    RecordingLog log;
    // Declared last, since members are built in order and the stores work on the two above. The
    // fixed clock makes the name of a moved value predictable.
    KeyValueStores stores{backend, log, [] { return int64_t{1700}; }};
};

}  // namespace

TEST(KeyValueStores, RoundTripKeepsJsonTypesUnderTheStoresKey) {
    Fixture f;
    nlohmann::json data = {{"EscChaName", 3}, {"name", "x"}, {"on", true}};
    ASSERT_TRUE(f.stores.save("pellimore_lek_so_123s", data));
    EXPECT_EQ(f.backend.values.at("pellimore_lek_so_123s.json"), R"({"EscChaName":3,"name":"x","on":true})");
    EXPECT_EQ(f.stores.load("pellimore_lek_so_123s"), data);
    EXPECT_EQ(f.stores.load("missing"), nlohmann::json::object());
    EXPECT_TRUE(f.log.lines.empty());
}

TEST(KeyValueStores, AValueThatCannotBeAStoreIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        std::string text;
        const char* why;
    };
    // The 100 bracket pairs are also no object, yet depth is the reason expected, so it must be
    // tested before the type. The last text is 8 bytes over the limit: 6 before the padding, 2
    // after.
    const Case cases[] = {
        {"{\"EscChaName\": 3", "does not parse"},
        {std::string(100, '[') + std::string(100, ']'), "is nested deeper than"},
        {"[1, 2]", "is not a JSON object"},
        {"{\"a\":\"" + std::string(kMaxStoreBytes, 'x') + "\"}", "is larger than"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.backend.values["s.json"] = c.text;
        EXPECT_EQ(f.stores.load("s"), nlohmann::json::object()) << c.why;
        EXPECT_FALSE(f.backend.values.count("s.json")) << c.why;
        EXPECT_EQ(f.backend.values.at("s.json.corrupt-1700"), c.text) << c.why;
        EXPECT_TRUE(f.log.has("store s.json " + std::string(c.why))) << c.why;
        EXPECT_TRUE(f.log.has("moved aside to s.json.corrupt-1700")) << c.why;
    }
}

TEST(KeyValueStores, AFullStorageKeepsTheOldValueAndReportsTroubleOnce) {
    Fixture f;
    int troubles = 0;
    f.stores.setTroubleListener([&] { ++troubles; });
    ASSERT_TRUE(f.stores.save("s", {{"EscChaName", 2}}));
    // The entry takes 6 bytes of key and 16 of value, so the quota becomes 26; the next save needs
    // 96.
    f.backend.quota = f.backend.used() + 4;
    EXPECT_FALSE(f.stores.save("s", {{"EscChaName", 3}, {"more", std::string(64, 'x')}}));
    EXPECT_FALSE(f.stores.save("s", {{"EscChaName", 4}, {"more", std::string(64, 'x')}}));
    EXPECT_EQ(f.stores.load("s"), nlohmann::json({{"EscChaName", 2}}));
    EXPECT_EQ(troubles, 1);
    EXPECT_EQ(f.log.count("store s not written: the storage is full"), 2);

    // A corrupt value with no room for its copy stays in place, and the store still reads as empty.
    f.backend.values["s.json"] = "{broken";
    // The copy needs 19 + 7 bytes beside the 13 of the original, 39 against 26. It would fit if
    // the original were removed first, so this also pins the order: copy, then remove.
    EXPECT_EQ(f.stores.load("s"), nlohmann::json::object());
    EXPECT_EQ(f.backend.values.at("s.json"), "{broken");
    EXPECT_TRUE(f.log.has("could not be moved aside"));
}

TEST(KeyValueStores, NamesThatAreNoStoreNamesAreRefused) {
    Fixture f;
    EXPECT_FALSE(f.stores.save("../x", {{"a", 1}}));
    EXPECT_FALSE(f.stores.save("", {{"a", 1}}));
    EXPECT_TRUE(f.backend.values.empty());
    EXPECT_TRUE(f.log.has("refused store name ../x"));
}

}  // namespace pm
