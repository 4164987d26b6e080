/*
 * Drives the AdMob, InMobi, Baidu and Chartboost adapters and checks the calls they make to the
 * native bridge, by name and arguments. The usual path is to build a record with recordWith,
 * publish it as LibConsts::manifest, make the adapter from it, call init, then show or cache and
 * look at the recorded calls. Singletons and recorded calls outlive an adapter, so the tables that
 * make new adapters for each row reset both first. The start-up test instead goes through
 * AdIosUtil and plays the native side by sending events.
 */
#include <gtest/gtest.h>

#include "AdFixture.h"
#include "support/ads/AdAdmob.h"
#include "support/ads/AdBaidu.h"
#include "support/ads/AdChartboost.h"
#include "support/ads/AdInmobi.h"

namespace pm::test {

namespace {

using Adapters = AdFixture;

}  // namespace

TEST_F(Adapters, AdmobBannerSizeFollowsDeviceOrientationAndForm) {
    struct Case {
        const char* device;  // "ipad", "iphone" or "android"
        bool landscape;
        bool small;
        int width;
        int height;
    };
    // On the iPad the small banner call changes nothing and the size follows the orientation. On
    // phones it gives 320 by 50 either way, and the ordinary call gives 468 by 60 in landscape and
    // 320 by 50 in portrait.
    const std::vector<Case> cases = {
        {"ipad", true, false, 1024, 90},  {"ipad", false, false, 769, 90},   {"ipad", true, true, 1024, 90},
        {"iphone", true, false, 468, 60}, {"iphone", false, false, 320, 50}, {"iphone", true, true, 320, 50},
        {"iphone", false, true, 320, 50}, {"android", true, false, 468, 60}, {"android", true, true, 320, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + (c.landscape ? " landscape" : " portrait") + (c.small ? " 320_50" : ""));
        resetAdSingletons();
        forgetCalls();
        // Every row starts as an Android device; the two calls below turn it into an Apple one
        // where the row asks for that.
        device.maker = "Android Linux";
        device.os = "Android 4.4";
        // One side is made a std::string so that the text is compared; two char pointers would
        // compare addresses.
        if (c.device == std::string("ipad")) onIpad();
        if (c.device == std::string("iphone")) onIphone();
        auto record = recordWith({{.name = "admob", .banner = true, .weight = 100}});
        record->is_landscape = c.landscape;
        LibConsts::manifest = record;
        AdAdmob admob(record);
        admob.init();
        if (c.small) {
            admob.showBanner320_50();
        } else {
            admob.showBanner();
        }
        // Fatal, because the next line indexes the first call.
        ASSERT_EQ(calls("admobInitBanner").size(), 1u);
        EXPECT_EQ(calls("admobInitBanner")[0].args, (std::vector<nlohmann::json>{c.width, c.height, "id1-admob"}));
        EXPECT_EQ(calls("admobShowBanner")[0].args, (std::vector<nlohmann::json>{8, ""}));
    }
}

TEST_F(Adapters, InmobiAndBaiduUseTheirOwnPadSizes) {
    // On the iPad both networks ask for 728 by 90, where AdMob above asks for 1024 or 769 by 90.
    onIpad();
    auto record = recordWith({{.name = "inmobi", .banner = true, .weight = 100},
                              {.name = "baidu", .banner = true, .weight = 100}});
    LibConsts::manifest = record;
    AdInmobi inmobi(record);
    AdBaidu baidu(record);
    inmobi.init();
    baidu.init();
    inmobi.showBanner();
    baidu.showBanner();
    baidu.showBannerAbsolute(10, 20);
    baidu.hideBanner();
    EXPECT_EQ(calls("inmobiInitBanner")[0].args, (std::vector<nlohmann::json>{728, 90, "id1-inmobi"}));
    EXPECT_EQ(calls("baiduShowBanner")[0].args, (std::vector<nlohmann::json>{728, 90}));
    // The position follows the size in the argument list, so 10 and 20 come last.
    EXPECT_EQ(calls("baiduShowBannerAbsolute")[0].args, (std::vector<nlohmann::json>{728, 90, 10, 20}));
    EXPECT_TRUE(called("baiduHideBanner"));
    // Baidu gets its two ids in a call of their own, while InMobi's id travels with the banner's
    // size.
    EXPECT_EQ(calls("baiduSetKeys")[0].args, (std::vector<nlohmann::json>{"id1-baidu", "id2-baidu"}));
}

TEST_F(Adapters, BannerSizeOutsideTheTableIs320By50) {
    auto record = recordWith({{.name = "admob", .banner = true, .weight = 100}});
    AdAdmob admob(record);
    AdChartboost chartboost(record);
    // One slot below the table and two above it: each must fall back to the default size and not
    // index past the ends.
    for (int slot : {-1, 5, 99}) {
        EXPECT_EQ(admob.getBannerSize(slot).width, 320) << slot;
        EXPECT_EQ(admob.getBannerSize(slot).height, 50) << slot;
    }
    // A slot inside the table, to show that the fallback is not simply the answer to everything.
    EXPECT_EQ(admob.getBannerSize(AdSize::IAB_MRECT).height, 250);
    EXPECT_EQ(chartboost.getBannerSize(AdSize::PAD_LANDSCAPE).width, 320) << "Chartboost has no banner table";
}

// The fallback goes one way only. An empty first id makes the banner use the second, but an empty
// second id stays empty for the interstitial and does not borrow the first.
TEST_F(Adapters, AdmobWithOnlyTheInterstitialUnitUsesItForBoth) {
    struct Case {
        const char* id1;
        const char* id2;
        const char* bannerKey;
        const char* interstitialKey;
    };
    for (const Case& c : {Case{"", "unit-2", "unit-2", "unit-2"}, Case{"unit-1", "unit-2", "unit-1", "unit-2"},
                          Case{"unit-1", "", "unit-1", ""}}) {
        resetAdSingletons();
        forgetCalls();
        auto record = recordWith({{.name = "admob", .interstitial = true, .banner = true, .ratio = 1, .weight = 100}});
        // Replaces the ids recordWith filled in, before the record is published and the adapter
        // made.
        record->ad_id1_admob = c.id1;
        record->ad_id2_admob = c.id2;
        LibConsts::manifest = record;
        AdAdmob admob(record);
        admob.init();
        admob.showBanner();
        admob.cacheInterstitial();
        // The banner call carries width, height and unit, so the unit is argument 2; the
        // interstitial call has it first.
        EXPECT_EQ(calls("admobInitBanner")[0].args[2], c.bannerKey) << c.id1 << "/" << c.id2;
        EXPECT_EQ(calls("admobInitInterstitial")[0].args[0], c.interstitialKey) << c.id1 << "/" << c.id2;
    }
}

TEST_F(Adapters, AmazonBuildGivesChartboostTheAmazonPair) {
    struct Case {
        std::string store;
        const char* appId;
        const char* signature;
    };
    for (const Case& c : {Case{LibConsts::TARGET_APP_STORE_AMAZON, "amazon-app", "amazon-signature"},
                          Case{LibConsts::TARGET_APP_STORE_GOOGLE, "id1-chartboost", "id2-chartboost"}}) {
        resetAdSingletons();
        forgetCalls();
        // Set before the adapter is made and initialised, so the choice of ids already sees the
        // right store. The record holds both pairs in both rows, so only the store decides.
        LibConsts::targetAppStore = c.store;
        auto record = recordWith({{.name = "chartboost", .interstitial = true, .ratio = 1}});
        record->ad_id1_amazon_chartboost = "amazon-app";
        record->ad_id2_amazon_chartboost = "amazon-signature";
        LibConsts::manifest = record;
        AdChartboost chartboost(record);
        chartboost.init();
        chartboost.cacheInterstitial();
        EXPECT_EQ(calls("initInterstitial")[0].args, (std::vector<nlohmann::json>{c.appId, c.signature})) << c.store;
        // The keys for more apps are asked of the singleton, not of the adapter, and must be the
        // same pair.
        EXPECT_EQ(Chartboost::getInstance()->getMoreAppKeys(), (AdKeys{c.appId, std::string(c.signature)})) << c.store;
    }
}

TEST_F(Adapters, OnlyTheStartUpNetworksFirstLoadIsShownAtOnce) {
    // How each network puts the load on screen: AdMob and InMobi through the wrapped show, Chartboost
    // and Baidu by the bridge's show alone.
    struct Network {
        const char* name;
        const char* extension;
        const char* show;
        bool wrapped;
    };
    const Network admob{"admob", kAdmobExt, "admobShowInterstitial", true};
    const Network inmobi{"inmobi", kInmobiExt, "inmobiShowInterstitial", true};
    const Network chartboost{"chartboost", kChartboostExt, "showInterstitial", false};
    const Network baidu{"baidu", kBaiduExt, "baiduShowInterstitial", false};
    struct Case {
        Network net;
        bool atStart;
        int times;
        const char* events;  // Q a request of the game, R a load arriving
        size_t shown;
    };
    // In the first row, the first request and load put an ad on screen; the second load comes
    // after a second request and is not shown, so the count stays 1. In "QRR" the second load has
    // no new request and is not shown either. In "RQR" the load that came before any request has
    // used up the chance, so the later one counts for nothing.
    const Case cases[] = {
        {admob, true, 3, "QRQR", 1},
        {admob, false, 3, "QRQR", 0},
        {admob, false, 1, "QRQR", 0},
        // Only the run's first load, and only while the first request is the only one.
        {admob, true, 3, "QRR", 1},
        {admob, true, 3, "RQR", 0},
        {inmobi, true, 3, "QR", 1},
        {chartboost, true, 3, "QR", 1},
        {baidu, true, 3, "QR", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.net.name) + (c.atStart ? " start-up network" : " other network") + ", budget " +
                     std::to_string(c.times) + ", " + c.events);
        resetAdSingletons();
        forgetCalls();
        AdIosUtil& ads = start(recordWith(
            {{.name = c.net.name, .interstitial = true, .ratio = 1, .times = c.times, .atStart = c.atStart}}));
        // Plays the letters in order up to the terminating NUL; the order of requests and loads is
        // what the rows differ in.
        for (const char* e = c.events; *e; ++e) {
            if (*e == 'Q') {
                ads.showInterstitialAd();
            } else {
                native(c.net.extension)->send(AdEvent::onInterstitialReceive);
            }
        }
        EXPECT_EQ(calls(c.net.show).size(), c.shown);
        // The log line belongs to the wrapped show, so it must be absent for Chartboost and Baidu
        // even when their ad was shown.
        EXPECT_EQ(logged("[" + std::string(c.net.name) + "]\tshowInterstitial_wrap_native "),
                  c.shown > 0 && c.net.wrapped);
    }
}

TEST_F(Adapters, ReadyInterstitialIsShownAndCountsAsARequest) {
    auto record = recordWith({{.name = "inmobi", .interstitial = true, .ratio = 1, .times = 5}});
    LibConsts::manifest = record;
    AdInmobi inmobi(record);
    inmobi.init();
    inmobi.cacheInterstitial();
    // Sets the bridge's answer to the readiness question, so the show below takes the path for an
    // ad that is already loaded.
    native(kInmobiExt)->answer("inmobiIsInterstitialReady", {true});
    inmobi.showInterstitial();
    EXPECT_EQ(calls("inmobiShowInterstitial").size(), 1u);
    EXPECT_EQ(calls("inmobiCacheInterstitial").size(), 1u) << "a ready interstitial is not loaded again";
    // The load before it did not count; only the show did.
    EXPECT_EQ(inmobi.interstitial_request_times(), 1);
    EXPECT_TRUE(logged("[inmobi]\tshowInterstitial success (interstitial already cached) "));
}

TEST_F(Adapters, StayUninitialisedWithoutADeviceOrAnythingToServe) {
    struct Case {
        const char* maker;
        bool interstitial;
        bool banner;
        int weight;
        bool inits;
    };
    // An enabled banner with weight 0 is nothing to serve, so that row stays uninitialised. The
    // iOS row also has weight 0 but starts because its interstitial is on. The desktop row has
    // everything enabled and fails on the device alone.
    for (const Case& c : {Case{"Desktop", true, true, 100, false}, Case{"Android Linux", false, false, 100, false},
                          Case{"Android Linux", false, true, 0, false}, Case{"Android Linux", false, true, 100, true},
                          Case{"iOS", true, false, 0, true}}) {
        resetAdSingletons();
        forgetCalls();
        device.maker = c.maker;
        auto record = recordWith({{.name = "inmobi", .interstitial = c.interstitial, .banner = c.banner, .ratio = 1,
                                   .weight = c.weight}});
        LibConsts::manifest = record;
        AdInmobi inmobi(record);
        inmobi.init();
        EXPECT_EQ(inmobi.initedOk(), c.inits) << c.maker << c.interstitial << c.banner << c.weight;
        // Called in every row, because on an uninitialised adapter it must not reach the bridge.
        // The rows that do start are not checked for it, as the last of them has its banner off.
        inmobi.showBanner();
        if (!c.inits) {
            EXPECT_FALSE(called("inmobiShowBanner"));
        }
    }
}

// The adapter is made from one record while another is published, and updateManifest must take the
// published one. The two differ in banner, ratio, times and weight, so a value left over from the
// first, such as 4 in place of 7, would show.
TEST_F(Adapters, FieldsAreReadFromTheAppsRecordByTheirBuiltNames) {
    auto given = recordWith({{.name = "baidu", .interstitial = true, .banner = true, .ratio = 4, .times = 2, .weight = 900}});
    auto current = recordWith({{.name = "baidu", .interstitial = true, .banner = false, .ratio = 7, .times = 3,
                                .weight = 50, .atStart = true, .cache = true}});
    current->ad_id1_baidu = "fresh";
    LibConsts::manifest = current;
    AdBaidu baidu(given);
    baidu.updateManifest();
    EXPECT_TRUE(baidu.ad_enable_interstitial);
    EXPECT_FALSE(baidu.ad_enable_banner);
    EXPECT_TRUE(baidu.ad_show_interstitial_at_game_start);
    EXPECT_TRUE(baidu.ad_cache_interstitial);
    EXPECT_EQ(baidu.ad_id1, "fresh");
    EXPECT_EQ(baidu.ad_id2, "id2-baidu");
    EXPECT_EQ(baidu.ad_interstitial_ration, 7);
    EXPECT_EQ(baidu.ad_interstitial_times, 3);
    // The weight of the record ends up as the banner's ration, while its ratio is the
    // interstitial's, checked above.
    EXPECT_EQ(baidu.ad_banner_ration, 50);
    EXPECT_TRUE(baidu.ad_id1_amazon.empty());
}

}  // namespace pm::test
