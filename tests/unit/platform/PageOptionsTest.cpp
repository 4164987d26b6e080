/*
 * Checks how the query of a page's address and the page's base address become the Options of the
 * game. Each test passes both to optionsFromPageQuery with a fresh log, then compares the fields
 * and the log lines. Defaults come from the base, the query overrides them, and what is refused
 * leaves a log line while the rest still applies.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/common/PageOptions.h"
#include "tests/fakes/RecordingLog.h"

namespace pm {

namespace {

using test::RecordingLog;

// A loopback address, so the tests that use it may pass settings in the query.
constexpr const char* kBase = "http://127.0.0.1:8000/games/pellimore/";

}  // namespace

TEST(PageOptions, TheMakersServersAreTheStaticFilesBesideThePage) {
    RecordingLog log;
    Options o = optionsFromPageQuery("", kBase, log);
    EXPECT_EQ(o.settings.at("manifest_url"), "http://127.0.0.1:8000/games/pellimore/public/project/");
    // The trailing slash of the base is dropped here, while the manifest address builds on it.
    EXPECT_EQ(o.settings.at("promotion_host"), "http://127.0.0.1:8000/games/pellimore");
    EXPECT_EQ(o.device, "desktop");
    EXPECT_EQ(o.lang, "");
    EXPECT_TRUE(log.lines.empty());
}

TEST(PageOptions, TheQueryGivesWhatACommandLineWould) {
    RecordingLog log;
    // Values are decoded as form text: a plus becomes a space and %2C a comma.
    Options o = optionsFromPageQuery(
        "?lang=zh-TW&device=android&ads=nofill&os=iPhone+OS+7.0.4+iPad3%2C1"
        "&setting=manifest_url=http%3A%2F%2Fcdn.test%2Fp%2F&setting=is_debug=true&setting=a=b=c",
        kBase, log);
    EXPECT_EQ(o.lang, "zh-TW");
    EXPECT_EQ(o.device, "android");
    EXPECT_EQ(o.ads, "nofill");
    EXPECT_EQ(o.os, "iPhone OS 7.0.4 iPad3,1");
    EXPECT_EQ(o.settings.at("manifest_url"), "http://cdn.test/p/");
    EXPECT_EQ(o.settings.at("is_debug"), "true");
    // Only the first '=' of a setting splits it.
    EXPECT_EQ(o.settings.at("a"), "b=c");
    EXPECT_TRUE(log.lines.empty());
}

// A published page takes no settings from its address: a link could point the game at other
// servers or stores. A page served from this machine is the developer's and does.
TEST(PageOptions, SettingsFromTheAddressOnlyOnAPageServedFromThisMachine) {
    struct Case {
        const char* base;
        bool taken;
    };
    // The second host only begins with the loopback address, so matching a prefix would wrongly
    // let its setting in.
    for (const Case& c : {Case{"https://games.example/pellimore/", false}, Case{"http://127.0.0.1.example/", false},
                          Case{"http://localhost:8000/", true}, Case{"http://[::1]/site/", true}}) {
        RecordingLog log;
        Options o = optionsFromPageQuery("?setting=affiliate_token=theirs&lang=ru", c.base, log);
        EXPECT_EQ(o.settings.count("affiliate_token"), c.taken ? 1u : 0u) << c.base;
        EXPECT_EQ(log.count("is left out: settings come from the address only"), c.taken ? 0 : 1) << c.base;
        EXPECT_EQ(o.lang, "ru") << c.base;
    }
}

TEST(PageOptions, UnknownKeysAndValuesOutsideTheChoicesAreLoggedAndLeftOut) {
    // Besides unknown keys and values, these cover a setting without '=', one with an empty name,
    // a key with no value and an empty language.
    const char* cases[] = {"device=tv", "ads=sometimes", "setting=novalue", "setting==x", "data-dir=/etc",
                           "headless", "lang="};
    for (const char* query : cases) {
        RecordingLog log;
        Options o = optionsFromPageQuery(query, kBase, log);
        EXPECT_EQ(o.device, "desktop") << query;
        EXPECT_EQ(o.ads, "fill") << query;
        EXPECT_EQ(o.lang, "") << query;
        // The two are manifest_url and promotion_host, which come from the base; a third would be
        // a refused setting that slipped in.
        EXPECT_EQ(o.settings.size(), 2u) << query;
        EXPECT_EQ(log.count("is not known and is left out"), 1) << query;
    }
    // A malformed escape stays as it is, and empty pairs are no options.
    RecordingLog log;
    // Splitting at '&' gives three empty pieces around lang=r%u, and %u is kept because no two hex
    // digits follow the percent sign.
    EXPECT_EQ(optionsFromPageQuery("&&lang=r%u&", kBase, log).lang, "r%u");
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace pm
