/*
 * Drives the Admob, Chartboost, Inmobi and BaiduExtension bridges against fake native extensions,
 * checking which calls reach the native side and which events come back. Requests go from a bridge
 * singleton into extensions.journal, which the tests read through calls and callsTo; events go the
 * other way, from native(id)->send to listeners gathered in a Heard. The fixture resets the
 * singletons around each test, so a loop that needs a new bridge for its next case has to reset
 * them itself. Set-up is lazy in the three network bridges: keys are stored first, and the init
 * call appears with the first request that needs it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/ads/BaiduExtension.h"
#include "support/bridges/Admob.h"
#include "support/bridges/Chartboost.h"
#include "support/bridges/Inmobi.h"
#include "AdFixture.h"

namespace pm::test {

namespace {

using Bridges = AdFixture;

// Every status event the bridge passes on, in order.
struct Heard {
    std::vector<AdEvent> events;
    void listenTo(EventSource<AdEvent>& source, std::initializer_list<const char*> types) {
        // The listener keeps a pointer to this Heard, so the object must stay where it is and
        // outlive every event sent to that source. The event is copied, which lets a test inspect
        // it after send returns.
        for (const char* type : types) source.addEventListener(type, [this](const AdEvent& e) { events.push_back(e); });
    }
};

}  // namespace

// The first request that needs a set-up makes the init call with the stored keys; the second
// showInterstitial goes straight to the native show.
TEST_F(Bridges, InterstitialIsSetUpOnceThenLoadedAndShownWithTheTestingText) {
    auto admob = Admob::getInstance();
    admob->setInterstitialKeys("unit-2");
    admob->showInterstitial();
    admob->showInterstitial();
    EXPECT_EQ(callsTo(kAdmobExt),
              (std::vector<std::string>{"admobInitInterstitial", "admobShowInterstitial", "admobShowInterstitial"}));
    EXPECT_EQ(calls("admobInitInterstitial")[0].args, std::vector<nlohmann::json>{"unit-2"});
    EXPECT_EQ(calls("admobShowInterstitial")[0].args, std::vector<nlohmann::json>{""});

    auto chartboost = Chartboost::getInstance();
    chartboost->setInterstitialKeys("app", "signature");
    chartboost->cacheInterstitial();
    // The more-app page makes no set-up call of its own here: the journal goes from
    // cacheInterstitial directly to showMoreApp.
    chartboost->showMoreApp();
    EXPECT_EQ(callsTo(kChartboostExt),
              (std::vector<std::string>{"initInterstitial", "cacheInterstitial", "showMoreApp"}));
    EXPECT_EQ(calls("initInterstitial")[0].args, (std::vector<nlohmann::json>{"app", "signature"}));
    EXPECT_TRUE(calls("showMoreApp")[0].args.empty());
}

TEST_F(Bridges, ReadyCheckAsksTheNativeSideOnlyAfterTheSetUp) {
    auto inmobi = Inmobi::getInstance();
    inmobi->setInterstitialKeys("property");
    // The native side is prepared to say yes, so the false below can only come from the bridge
    // itself, which the empty journal for that name confirms.
    native(kInmobiExt)->answer("inmobiIsInterstitialReady", {true});
    EXPECT_FALSE(inmobi->isInterstitialReady());
    EXPECT_FALSE(called("inmobiIsInterstitialReady"));
    // Loading performs the set-up, and from then on the question is passed to the native side.
    inmobi->cacheInterstitial();
    EXPECT_TRUE(inmobi->isInterstitialReady());
    native(kInmobiExt)->answer("inmobiIsInterstitialReady", {"yes"});
    EXPECT_FALSE(inmobi->isInterstitialReady()) << "an answer that is not a boolean reads as not ready";
}

TEST_F(Bridges, InterstitialWithoutKeysCallsNothing) {
    auto admob = Admob::getInstance();
    admob->cacheInterstitial();
    admob->showInterstitial();
    EXPECT_TRUE(extensions.journal.empty());
    EXPECT_FALSE(admob->isInterstitialReady());
}

// A key setter writes its own kind and also any kind that has no keys yet, so the order of the
// setter calls matters.
TEST_F(Bridges, KeySettersFillEveryKindStillWithoutKeys) {
    auto chartboost = Chartboost::getInstance();
    chartboost->setInterstitialKeys("app", "signature");
    AdKeys pair{"app", "signature"};
    EXPECT_EQ(chartboost->getInterstitialKeys(), pair);
    EXPECT_EQ(chartboost->getBannerKeys(), pair);
    EXPECT_EQ(chartboost->getMoreAppKeys(), pair);

    // All three kinds hold keys by now, so only the more-app pair is replaced.
    chartboost->setMoreAppKeys("other", "sig2");
    EXPECT_EQ(chartboost->getMoreAppKeys(), (AdKeys{"other", "sig2"}));
    EXPECT_EQ(chartboost->getInterstitialKeys(), pair);
    EXPECT_EQ(chartboost->getBannerKeys(), pair);

    auto admob = Admob::getInstance();
    admob->setBannerKeys("banner-unit");
    // The interstitial kind already took "banner-unit" from the call before; its own setter
    // overwrites that and leaves the banner keys alone.
    admob->setInterstitialKeys("interstitial-unit");
    EXPECT_EQ(admob->getBannerKeys(), (AdKeys{"banner-unit", std::nullopt}));
    EXPECT_EQ(admob->getInterstitialKeys(), (AdKeys{"interstitial-unit", std::nullopt}));
}

// Four requests give two set-ups: 320x50 once, then 468x60 once for the three requests that share
// that size, the absolute one included.
TEST_F(Bridges, BannerIsSetUpAgainOnlyWhenTheSizeChanges) {
    auto admob = Admob::getInstance();
    admob->setBannerKeys("banner-unit");
    admob->showBanner(Admob::BANNER, AdmobPosition::BOTTOM_CENTER);
    admob->showBanner(Admob::IAB_BANNER, AdmobPosition::TOP_LEFT);
    admob->showBanner(Admob::IAB_BANNER, AdmobPosition::TOP_LEFT);
    admob->showBannerAbsolute(Admob::IAB_BANNER, 10, 20);
    auto inits = calls("admobInitBanner");
    ASSERT_EQ(inits.size(), 2u);
    EXPECT_EQ(inits[0].args, (std::vector<nlohmann::json>{320, 50, "banner-unit"}));
    EXPECT_EQ(inits[1].args, (std::vector<nlohmann::json>{468, 60, "banner-unit"}));
    auto shows = calls("admobShowBanner");
    ASSERT_EQ(shows.size(), 3u);
    EXPECT_EQ(shows[0].args, (std::vector<nlohmann::json>{8, ""}));
    EXPECT_EQ(shows[1].args, (std::vector<nlohmann::json>{1, ""}));
    EXPECT_EQ(calls("admobShowBannerAbsolute")[0].args, (std::vector<nlohmann::json>{10, 20, ""}));
}

TEST_F(Bridges, HideBannerBeforeAnyBannerMakesNoNativeCall) {
    Admob::getInstance()->hideBanner();
    Inmobi::getInstance()->hideBanner();
    EXPECT_TRUE(extensions.journal.empty());

    // The counterpart: once a banner was requested, the hide does go through. Only the last call
    // is compared, because the set-up and the show come before it.
    auto inmobi = Inmobi::getInstance();
    inmobi->setBannerKeys("property", "property");
    inmobi->showBanner(Inmobi::BANNER, InmobiPosition::BOTTOM_CENTER);
    inmobi->hideBanner();
    EXPECT_EQ(callsTo(kInmobiExt).back(), "inmobiHideBanner");
}

TEST_F(Bridges, LoggingIsNeverPassedOnAndOtherCodesAreWithTheirLevel) {
    struct Case {
        const char* id;
        // A function rather than a reference, so each singleton is created when its case runs; the
        // declared return type brings the four bridge classes under one event source type.
        std::function<EventSource<AdEvent>&()> bridge;
    };
    const std::vector<Case> cases = {
        {kAdmobExt, [] () -> EventSource<AdEvent>& { return *Admob::getInstance(); }},
        {kChartboostExt, [] () -> EventSource<AdEvent>& { return *Chartboost::getInstance(); }},
        {kInmobiExt, [] () -> EventSource<AdEvent>& { return *Inmobi::getInstance(); }},
        {kBaiduExt, [] () -> EventSource<AdEvent>& { return *BaiduExtension::getInstance(); }},
    };
    for (const Case& c : cases) {
        Heard heard;
        heard.listenTo(c.bridge(), {"LOGGING", AdEvent::onInterstitialReceive});
        // Heard listens for LOGGING too, so the single event found below proves that the bridge
        // dropped this one, not that nobody was listening.
        native(c.id)->send("LOGGING", "native says hello");
        native(c.id)->send(AdEvent::onInterstitialReceive, "detail");
        ASSERT_EQ(heard.events.size(), 1u) << c.id;
        EXPECT_EQ(heard.events[0].type, AdEvent::onInterstitialReceive) << c.id;
        // level() returns a pointer that may be null, so this must stop the test before the next
        // line dereferences it.
        ASSERT_NE(heard.events[0].level(), nullptr) << c.id;
        EXPECT_EQ(*heard.events[0].level(), "detail") << c.id;
    }
}

TEST_F(Bridges, ReceivedBannerCarriesItsSize) {
    struct Case {
        const char* id;
        std::string level;
        std::optional<AdSize> size;  // none: the level is passed on as text
    };
    // Two numbers joined by an underscore become a size, negative ones included. A text without
    // both numbers, such as "320_", stays a level, while a number too large for int is held at
    // 2147483647 instead of being refused.
    const std::vector<Case> cases = {
        {kAdmobExt, "320_50", AdSize(320, 50)},
        {kInmobiExt, "728_90", AdSize(728, 90)},
        {kAdmobExt, "-1_-2", AdSize(-1, -2)},
        {kAdmobExt, "wide", std::nullopt},
        {kInmobiExt, "320_", std::nullopt},
        {kAdmobExt, "99999999999999999999_50", AdSize(2147483647, 50)},
    };
    for (const Case& c : cases) {
        Heard heard;
        // The cast gives both branches of the conditional one type. The id is compared as a
        // std::string, because comparing two char pointers would compare addresses.
        EventSource<AdEvent>& source = c.id == std::string(kAdmobExt) ? static_cast<EventSource<AdEvent>&>(*Admob::getInstance())
                                                                       : *Inmobi::getInstance();
        heard.listenTo(source, {AdEvent::onBannerReceive});
        native(c.id)->send(AdEvent::onBannerReceive, c.level);
        ASSERT_EQ(heard.events.size(), 1u) << c.level;
        if (c.size) {
            ASSERT_NE(heard.events[0].size(), nullptr) << c.level;
            EXPECT_TRUE(heard.events[0].size()->equals(&*c.size)) << c.level;
        } else {
            ASSERT_NE(heard.events[0].level(), nullptr) << c.level;
            EXPECT_EQ(*heard.events[0].level(), c.level);
        }
        // Admob and Inmobi come up several times in the table. Without a new bridge, the listener
        // of this case would still be attached in the next one and write into a Heard that no
        // longer exists.
        resetAdSingletons();
    }
}

TEST_F(Bridges, ChartboostNeedsIosSixOrLater) {
    struct Case {
        const char* os;
        bool supported;
    };
    // A system name without a version, the last case, counts as supported.
    for (const Case& c : {Case{"iPhone OS 5.1.1 iPhone4,1", false}, Case{"iPhone OS 6.0 iPhone5,1", true},
                          Case{"iPhone OS 7.0.4 iPad3,1", true}, Case{"iPhone", true}}) {
        // The bridge is built anew for each system string, and the journal must start empty
        // because supported cases leave calls in it.
        resetAdSingletons();
        extensions.journal.clear();
        onIos(c.os);
        auto chartboost = Chartboost::getInstance();
        EXPECT_EQ(chartboost->supportDevice(), c.supported) << c.os;
        chartboost->setInterstitialKeys("app", "signature");
        chartboost->cacheInterstitial();
        chartboost->showInterstitial();
        chartboost->isInterstitialReady();
        chartboost->cacheMoreApp();
        // On an unsupported system all four requests above stay silent; on a supported one at
        // least one reaches the native side.
        EXPECT_EQ(extensions.journal.empty(), !c.supported) << c.os;
    }
}

TEST_F(Bridges, WithoutTheExtensionNothingIsSupportedAndNothingCalled) {
    // Set before the first getInstance, so the bridge finds no extension when it is built.
    extensions.missing = {kAdmobExt};
    auto admob = Admob::getInstance();
    EXPECT_FALSE(admob->supportDevice());
    EXPECT_FALSE(admob->supportedBanner());
    admob->setBannerKeys("unit");
    admob->showBanner(Admob::BANNER, 8);
    admob->cacheInterstitial();
    EXPECT_FALSE(admob->isInterstitialReady());
    EXPECT_TRUE(extensions.journal.empty());

    device.maker = "Desktop";
    auto inmobi = Inmobi::getInstance();
    EXPECT_FALSE(inmobi->supportDevice()) << "the extension is there, but the device is no phone";
}

// The object has to survive dispose: the test calls it once more, expecting silence, and then
// compares its address with that of the next singleton.
TEST_F(Bridges, DisposeReleasesTheExtensionAndTheNextBridgeIsNew) {
    auto admob = Admob::getInstance();
    admob->setInterstitialKeys("unit");
    admob->dispose();
    EXPECT_TRUE(native(kAdmobExt)->disposed);
    EXPECT_FALSE(native(kAdmobExt)->listening());
    admob->cacheInterstitial();
    EXPECT_TRUE(extensions.journal.empty());
    EXPECT_NE(Admob::getInstance(), admob);
}

// Here setKeys is a native call of its own, and readiness can be asked without a load first,
// unlike with Inmobi above.
TEST_F(Bridges, BaiduCallsCarryTheDocumentedArguments) {
    auto baidu = BaiduExtension::getInstance();
    native(kBaiduExt)->answer("baiduIsInterstitialReady", {true});
    baidu->setKeys("a1", "a2");
    EXPECT_TRUE(baidu->isInterstitialReady());
    baidu->showBanner(320, 50);
    baidu->showBannerAbsolute(468, 60, 5, 6);
    baidu->hideBanner();
    EXPECT_EQ(calls("baiduSetKeys")[0].args, (std::vector<nlohmann::json>{"a1", "a2"}));
    EXPECT_EQ(calls("baiduShowBanner")[0].args, (std::vector<nlohmann::json>{320, 50}));
    EXPECT_EQ(calls("baiduShowBannerAbsolute")[0].args, (std::vector<nlohmann::json>{468, 60, 5, 6}));
    EXPECT_TRUE(called("baiduHideBanner"));
}

TEST(AdSizes, EqualsNeedsAnotherSizeWithBothNumbers) {
    AdmobSize a(320, 50);
    InmobiSize b(320, 50);
    ChartboostSize c;
    EXPECT_TRUE(a.equals(&b));
    // A ChartboostSize built without arguments equals 320x50, and equality looks at the numbers,
    // not at the network's size type.
    EXPECT_TRUE(a.equals(&c));
    EXPECT_FALSE(a.equals(nullptr));
    EXPECT_FALSE(a.equals(&Admob::IAB_BANNER));
    EXPECT_EQ(Admob::IPAD_PORTRAIT.width, 769);
    EXPECT_EQ(Admob::SMART_BANNER.height, -2);
}

}  // namespace pm::test
