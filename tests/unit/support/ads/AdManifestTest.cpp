/*
 * Pins the field table, the default values and the JSON loading of the configuration record
 * AdManifest and its China variant. The first group of tests builds fresh records and compares
 * them, through fieldsOf and ReflectUtil::getPropertyList, with tables written in declaration
 * order, so a field that is added, moved or renamed has to be changed here as well. The second
 * group feeds text to applyConfigurationText, which either applies the members it knows or reports
 * Malformed and leaves the record as it was. Both fixtures hold a TestPlatform, since expected
 * values are looked up in Settings.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <regex>
#include <set>

#include "tests/fakes/TestPlatform.h"
#include "platform/common/OutsideJson.h"
#include "support/ads/model/AdManifest.h"
#include "support/ads/model/AdManifestFields.h"
#include "support/ads/model/AdManifest_china.h"
#include "support/utils/Util.h"

namespace pm::test {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Expected keys and addresses are read from the settings when the test runs, so the tables below
// hold for whatever values the platform supplies.
std::string S(const char* key) { return Settings::get(key); }

std::string googlePlay(const std::string& package) { return "https://play.google.com/store/apps/details?id=" + package; }

// Nested arrays under one text field: `levels` containers in all, the object included.
std::string nested(int levels) {
    // The object itself is one container, so nested(3) gives {"app_id": [[]]}. levels must be at
    // least 1; with 0 the negative count would turn into a huge string length and throw.
    return R"({"app_id": )" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
}

class AdManifestDefaults : public ::testing::Test {
protected:
    // A member of the fixture, so it exists before the test body builds its first record and lasts
    // until the body is done.
    TestPlatform platform;
};

TEST_F(AdManifestDefaults, TableListsTheSeventyEightFieldsInDeclarationOrder) {
    AdManifest m;
    auto fields = fieldsOf(m);
    // Stops the test on a wrong count, which also keeps front() and back() below from running on
    // an empty table.
    ASSERT_EQ(fields.size(), 78u);
    std::set<std::string> names;
    const char* previous = nullptr;
    for (const auto& f : fields) {
        // insert reports false in second when the name is already in the set.
        EXPECT_TRUE(names.insert(f.name).second) << "twice: " << f.name;
        // Members of one access level are laid out in declaration order.
        const char* at = std::visit([&](auto member) { return reinterpret_cast<const char*>(&(m.*member)); }, f.member);
        if (previous) {
            // These are addresses inside m, not texts. Strictly less also catches two rows that
            // point at the same member.
            EXPECT_LT(previous, at) << f.name << " is out of order";
        }
        previous = at;
    }
    EXPECT_STREQ(fields.front().name, "manifest_url");
    EXPECT_STREQ(fields.back().name, "is_scale_y_large_banner");
}

// Nine name stems for each of five networks make 45 lookups, so a network missing one field fails
// under that field's full name.
TEST_F(AdManifestDefaults, EveryNetworkHasItsNineFieldsByName) {
    struct Stem {
        const char* stem;
        FieldType type;
    };
    const Stem stems[] = {
        {"ad_enable_interstitial_", FieldType::Flag}, {"ad_enable_banner_", FieldType::Flag},
        {"ad_show_interstitial_at_game_start_", FieldType::Flag}, {"ad_cache_interstitial_", FieldType::Flag},
        {"ad_id1_", FieldType::Text}, {"ad_id2_", FieldType::Text}, {"ad_interstitial_ration_", FieldType::Int},
        {"ad_interstitial_times_", FieldType::Int}, {"ad_banner_ration_", FieldType::Int},
    };
    AdManifest m;
    auto typeOf = [&](const std::string& name) -> std::optional<FieldType> {
        for (const auto& f : fieldsOf(m)) {
            if (name == f.name) return f.type();
        }
        // An empty result equals no field type, so a missing field fails the comparison just as a
        // wrong type does.
        return std::nullopt;
    };
    for (const char* network : {"admob", "chartboost", "inmobi", "baidu", "iad"}) {
        for (const Stem& s : stems) EXPECT_EQ(typeOf(std::string(s.stem) + network), s.type) << s.stem << network;
    }
    // The Amazon pair comes on top of the nine fields and has no counterpart in the other
    // networks, so it is checked apart.
    EXPECT_EQ(typeOf("ad_id1_amazon_chartboost"), FieldType::Text);
    EXPECT_EQ(typeOf("ad_id2_amazon_chartboost"), FieldType::Text);
}

TEST_F(AdManifestDefaults, StandardAndChinaDefaults) {
    struct Default {
        const char* field;
        json standard;
        std::optional<json> china;  // only where the China variant differs
    };
    // Looked up inside the test, when the platform is in place, and shared by several rows below.
    const std::string promoted = S("promoted_app_package");
    const std::string other = S("other_app_package");
    // One row for each field, in the order of the property list, because the loop below pairs them
    // by index. Empty braces in the last column mean that China uses the standard value. For
    // example, the banner weights of baidu and iad trade places there: 100 and 900 become 900 and
    // 100.
    const Default table[] = {
        {"manifest_url", S("manifest_url"), {}},
        {"app_id", other, {}},
        {"url_moregame", googlePlay(promoted), {}},
        {"url_moregame_amazon", promoted, {}},
        {"url_moregame_samsung", promoted, {}},
        {"url_allgame", "https://play.google.com/store/apps/developer?id=" + Util::encodeQueryValue(S("developer_name")), {}},
        {"is_landscape", true, {}},
        {"is_enable_rate", false, {}},
        {"is_enable_illegal_rate", false, {}},
        {"is_show_interstitial_on_start", false, {}},
        {"is_show_banner_on_game_view", false, {}},
        {"is_show_promotion_on_start", false, {}},
        {"promotion_app", promoted, {}},
        {"is_force_user_promotion", false, {}},
        {"ad_enable_all", true, {}},
        {"ad_hide_banner_when_interstitial", true, {}},
        {"ad_enable_interstitial_admob", true, {}},
        {"ad_enable_banner_admob", true, {}},
        {"ad_show_interstitial_at_game_start_admob", true, {}},
        {"ad_cache_interstitial_admob", false, {}},
        {"ad_id1_admob", S("admob_banner_unit_id"), {}},
        {"ad_id2_admob", S("admob_interstitial_unit_id"), {}},
        {"ad_interstitial_ration_admob", 1, {}},
        {"ad_interstitial_times_admob", 1, {}},
        {"ad_banner_ration_admob", 100, {}},
        {"ad_enable_interstitial_chartboost", true, {}},
        {"ad_enable_banner_chartboost", false, {}},
        {"ad_show_interstitial_at_game_start_chartboost", false, {}},
        {"ad_cache_interstitial_chartboost", false, {}},
        {"ad_id1_chartboost", S("chartboost_app_id"), {}},
        {"ad_id2_chartboost", S("chartboost_app_signature"), {}},
        {"ad_id1_amazon_chartboost", S("chartboost_amazon_app_id"), {}},
        {"ad_id2_amazon_chartboost", S("chartboost_amazon_app_signature"), {}},
        {"ad_interstitial_ration_chartboost", 2, {}},
        {"ad_interstitial_times_chartboost", 999, {}},
        {"ad_banner_ration_chartboost", 0, {}},
        {"ad_enable_interstitial_inmobi", false, {}},
        {"ad_enable_banner_inmobi", false, {}},
        {"ad_show_interstitial_at_game_start_inmobi", false, {}},
        {"ad_cache_interstitial_inmobi", false, {}},
        {"ad_id1_inmobi", S("inmobi_property_id"), {}},
        {"ad_id2_inmobi", S("inmobi_property_id"), {}},
        {"ad_interstitial_ration_inmobi", 3, {}},
        {"ad_interstitial_times_inmobi", 2, {}},
        {"ad_banner_ration_inmobi", 100, {}},
        {"ad_enable_interstitial_baidu", false, true},
        {"ad_enable_banner_baidu", false, true},
        {"ad_show_interstitial_at_game_start_baidu", false, {}},
        {"ad_cache_interstitial_baidu", false, {}},
        {"ad_id1_baidu", S("baidu_app_id"), {}},
        {"ad_id2_baidu", S("baidu_app_id"), {}},
        {"ad_interstitial_ration_baidu", 4, {}},
        {"ad_interstitial_times_baidu", 2, 1},
        {"ad_banner_ration_baidu", 100, 900},
        {"ad_enable_interstitial_iad", true, false},
        {"ad_enable_banner_iad", true, false},
        {"ad_show_interstitial_at_game_start_iad", false, {}},
        {"ad_cache_interstitial_iad", true, {}},
        {"ad_id1_iad", "", {}},
        {"ad_id2_iad", "", {}},
        {"ad_interstitial_ration_iad", 5, {}},
        {"ad_interstitial_times_iad", 3, {}},
        {"ad_banner_ration_iad", 900, 100},
        {"walkthrough", S("walkthrough_url"), S("walkthrough_url_china")},
        {"is_moregame_target_one", false, {}},
        {"is_moregame_linkto_all_apps", true, {}},
        {"sequel_app", S("sequel_app_package"), googlePlay(S("sequel_app_package"))},
        {"app_link", googlePlay(other), {}},
        {"interstitial_frequency", 1, {}},
        {"hints_rate", 5, {}},
        {"hints_share", 5, {}},
        {"rate_for_walkthrough", true, {}},
        {"share_for_walkthrough", false, {}},
        {"hints_default", 5, {}},
        {"promotion_enable", false, {}},
        {"wechatAppId", S("wechat_app_id"), {}},
        {"is_scale_y_small_banner", false, {}},
        {"is_scale_y_large_banner", true, {}},
    };
    // ordered_json keeps the order of insertion. The plain json type sorts its keys, and pairing
    // by index would then fail.
    ordered_json standard = ReflectUtil::getPropertyList(AdManifest());
    ordered_json china = ReflectUtil::getPropertyList(AdManifest_china());
    // Must stop the test on a difference, or table[i] could run past the end of the table.
    ASSERT_EQ(standard.size(), std::size(table));
    size_t i = 0;
    for (auto it = standard.begin(); it != standard.end(); ++it, ++i) {
        const Default& d = table[i];
        // One misplaced row would put every later row out of step, so the first mismatch ends the
        // test.
        ASSERT_EQ(it.key(), d.field);
        EXPECT_EQ(*it, d.standard) << d.field;
        // China is looked up by name. A field it lacks would come back as null and fail against
        // the expected value.
        EXPECT_EQ(china[d.field], d.china.value_or(d.standard)) << d.field << " (China)";
    }
}

TEST_F(AdManifestDefaults, KeysAndAddressesHaveTheirForms) {
    AdManifest m;
    // The patterns check shape only, so keys can be replaced without touching the test. The whole
    // value has to match; the manifest_url pattern is one optional group, so an empty value passes
    // as well.
    const std::pair<std::string, const char*> forms[] = {
        {m.ad_id1_admob, "ca-app-pub-[0-9]{16}/[0-9]{10}"},
        {m.ad_id2_admob, "ca-app-pub-[0-9]{16}/[0-9]{10}"},
        {m.ad_id1_chartboost, "[0-9a-f]{24}"},
        {m.ad_id2_chartboost, "[0-9a-f]{40}"},
        {m.ad_id1_amazon_chartboost, "[0-9a-f]{24}"},
        {m.ad_id2_amazon_chartboost, "[0-9a-f]{40}"},
        {m.ad_id1_inmobi, "[0-9a-f]{32}"},
        {m.ad_id1_baidu, "[0-9a-f]{8}"},
        {m.wechatAppId, "[a-z]{2}[0-9a-f]{16}"},
        {m.manifest_url, "(https?://.+/public/project/)?"},
        {m.app_id, "[a-z][a-z0-9_]*(\\.[a-z][a-z0-9_]*)+"},
        {m.promotion_app, "[a-z][a-z0-9_]*(\\.[a-z][a-z0-9_]*)+"},
        {m.sequel_app, "[a-z][a-z0-9_]*(\\.[a-z][a-z0-9_]*)+"},
        {m.walkthrough, "https://.+"},
        {AdManifest_china().walkthrough, "https://.+"},
    };
    for (const auto& [value, form] : forms) EXPECT_TRUE(std::regex_match(value, std::regex(form))) << value << " vs " << form;
    // The prefix has 11 characters, the first number 16, the slash 1 and the second number 10,
    // which makes 38. The 27 characters compared next are the prefix and the first number.
    EXPECT_EQ(m.ad_id1_admob.size(), 38u);
    EXPECT_EQ(m.ad_id1_admob.substr(0, 27), m.ad_id2_admob.substr(0, 27)) << "one publisher number";
    EXPECT_NE(m.ad_id1_admob, m.ad_id2_admob);
    // The Amazon build has its own pair; a copy of the standard keys would pass the patterns above
    // but fails here.
    EXPECT_NE(m.ad_id1_chartboost, m.ad_id1_amazon_chartboost);
    EXPECT_NE(m.ad_id2_chartboost, m.ad_id2_amazon_chartboost);
}

class ConfigurationText : public ::testing::Test {
protected:
    TestPlatform platform;
};

TEST_F(ConfigurationText, KnownMembersAreConvertedAndTheRestKeepTheirValues) {
    AdManifest m;
    // Each member tries one conversion: a number into a flag, digits in quotes into an int, a
    // number and null into text, a fraction into an int, and a repeated name. The unknown name is
    // skipped without spoiling the result.
    ApplyResult r = applyConfigurationText(m, R"({
        "ad_banner_ration_admob": 250, "not_a_field": 1, "is_landscape": "false", "ad_enable_all": 0,
        "hints_share": "7", "app_id": 12, "walkthrough": null, "interstitial_frequency": 3.9,
        "hints_rate": 1, "hints_rate": 2
    })");
    EXPECT_EQ(r.outcome, ApplyOutcome::Applied);
    EXPECT_EQ(m.ad_banner_ration_admob, 250);
    // The word "false" in quotes does not switch the flag off, while the number 0 does for
    // ad_enable_all.
    EXPECT_TRUE(m.is_landscape);
    EXPECT_FALSE(m.ad_enable_all);
    EXPECT_EQ(m.hints_share, 7);
    EXPECT_EQ(m.app_id, "12");
    EXPECT_EQ(m.walkthrough, "null");
    // 3.9 loses its fraction; it is not rounded to 4.
    EXPECT_EQ(m.interstitial_frequency, 3);
    EXPECT_EQ(m.hints_rate, 2) << "the last of repeated members wins";
    // Fields that the text does not name keep their defaults.
    EXPECT_EQ(m.ad_banner_ration_iad, 900);
    EXPECT_EQ(m.manifest_url, S("manifest_url"));
}

TEST_F(ConfigurationText, TextsThatAreNoObjectChangeNothing) {
    // The list covers empty and cut texts, trailing characters, valid JSON that is no object,
    // broken character encoding, numbers out of range and too deep nesting. The text with the zero
    // byte is given its length of 19, because without it the string would end before that byte and
    // be a valid object.
    const std::string cases[] = {
        "",
        "   ",
        "{",
        R"({"hints_share": 9)",
        R"({"hints_share": 9} x)",
        R"({'hints_share': 9})",
        "[1, 2]",
        "42",
        "null",
        R"("text")",
        "{\"app_id\": \"\xFF\xFE\"}",
        R"({"app_id": "\ud800"})",
        R"({"hints_share": 1e400})",
        R"({"hints_share": NaN})",
        std::string("{\"hints_share\": 9}\0", 19),
        nested(kMaxOutsideJsonDepth + 1),
        std::string(200000, '['),
    };
    // Several texts carry a readable hints_share of 9 before their error. Comparing the whole
    // property list shows that nothing was applied on the way to it.
    const ordered_json fresh = ReflectUtil::getPropertyList(AdManifest());
    for (const std::string& text : cases) {
        AdManifest m;
        ApplyResult r = applyConfigurationText(m, text);
        // Only the first 40 characters are printed, since the last text is 200000 brackets long.
        EXPECT_EQ(r.outcome, ApplyOutcome::Malformed) << text.substr(0, 40);
        EXPECT_FALSE(r.message.empty());
        EXPECT_TRUE(Util::equal(ReflectUtil::getPropertyList(m), fresh)) << text.substr(0, 40);
    }
}

// The limit is inclusive: this depth is applied, and one more level is Malformed in the test
// above.
TEST_F(ConfigurationText, NestingUpToTheLimitIsText) {
    AdManifest m;
    ASSERT_EQ(applyConfigurationText(m, nested(kMaxOutsideJsonDepth)).outcome, ApplyOutcome::Applied);
    // The object takes one level, so limit minus one arrays remain, and the text field receives
    // them as their JSON text.
    EXPECT_EQ(m.app_id, std::string(kMaxOutsideJsonDepth - 1, '[') + std::string(kMaxOutsideJsonDepth - 1, ']'));
}

TEST_F(ConfigurationText, ErrorMessagesNeverQuoteTheText) {
    AdManifest m;
    // One text ends inside the quoted value and the other has the value without quotes, so in both
    // the parser stops right at the key. The message has to say where it stopped without repeating
    // what stands there.
    for (const char* text : {R"({"ad_id2_chartboost": "SECRETSIGNATURE)", R"({"ad_id2_chartboost": SECRETSIGNATURE})"}) {
        ApplyResult r = applyConfigurationText(m, text);
        EXPECT_EQ(r.outcome, ApplyOutcome::Malformed);
        // Searching for the first part of the word also catches a message that quotes the value
        // cut short.
        EXPECT_EQ(r.message.find("SECRET"), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("column"), std::string::npos) << r.message;
    }
}

TEST_F(ConfigurationText, PropertyListRoundTripsThroughItsJsonText) {
    // The source is the China variant and the target a standard record, so every field where the
    // two differ has to travel through the text for the final comparison to hold.
    AdManifest_china source;
    source.hints_share = -12;
    // Valid UTF-8 beyond ASCII, plus quotes that must be escaped. dump() throws on invalid UTF-8,
    // so these bytes cannot be changed freely.
    source.app_id = "\xE9\x80\x83 \"quoted\"";
    ordered_json list = ReflectUtil::getPropertyList(source);
    AdManifest copy;
    ASSERT_EQ(applyConfigurationText(copy, list.dump()).outcome, ApplyOutcome::Applied);
    EXPECT_TRUE(Util::equal(ReflectUtil::getPropertyList(copy), list));
}

}  // namespace
}  // namespace pm::test
