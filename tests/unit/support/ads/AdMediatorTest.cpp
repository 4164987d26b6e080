/*
 * Drives the ad mediator through its public calls and checks which native calls come out, in what
 * order, and how its counters and lists change. A test builds a record with recordWith(), passes
 * it to start(), then makes requests or sends events as a network's native side would. The fakes
 * write calls into one shared journal, which serves both as the result and as proof that nothing
 * happened. The mediator is a singleton, so a test that runs several cases resets it before each
 * and starts it again from a new record.
 */
#include <gtest/gtest.h>

#include <climits>

#include "AdFixture.h"
#include "support/ads/AdBase.h"

namespace pm::test {

namespace {

// Adds control of the banner draw and a banner-only view of the journal to the shared fixture. The
// draw has to be fixed, or a test with two banner networks could not tell which one will show.
class Mediator : public AdFixture {
protected:
    // The banner draw gives r exactly for a total weight of `total`.
    void drawR(int r, double total) {
        // The half puts the number in the middle of r's slot, so floating-point error cannot tip
        // it into a neighbour. For r = 100 of 200 this returns 0.5025, which scales back to 100.5
        // and is cut to 100. Both values are captured by copy because the function runs after
        // drawR has returned.
        AdIosUtil::getInstance().setRandom([r, total] { return (r + 0.5) / total; });
    }
    // The banner calls one extension received, without the set-up calls.
    std::vector<std::string> bannerCallsTo(const std::string& id) const {
        // Filters by name, since the journal mixes banner and interstitial calls. admobInitBanner
        // contains "Banner" too, so names with "Init" are dropped and what remains is the sequence
        // of shows and hides.
        std::vector<std::string> out;
        for (const auto& name : callsTo(id)) {
            if (name.find("Banner") != std::string::npos && name.find("Init") == std::string::npos) out.push_back(name);
        }
        return out;
    }
};

// AdMob first with budget 1, serving the start-up interstitial and the only banner; Chartboost second.
const std::vector<Net> kDefaultLike = {
    {.name = "admob", .interstitial = true, .banner = true, .ratio = 1, .times = 1, .weight = 100, .atStart = true},
    {.name = "chartboost", .interstitial = true, .ratio = 2, .times = 999},
};

}  // namespace

// The networks are given out of order on purpose, so the expected lists can come only from
// sorting.
TEST_F(Mediator, BuildsListsSortedByPlaceAndWeight) {
    AdIosUtil& ads = start(recordWith({
        {.name = "baidu", .interstitial = true, .banner = true, .ratio = 1, .weight = 900},
        {.name = "admob", .interstitial = true, .banner = true, .ratio = 3, .weight = 100},
        {.name = "chartboost", .interstitial = true, .ratio = 2},
        {.name = "iad", .interstitial = true, .banner = true, .ratio = 0, .weight = 50},
    }));
    // Lightest weight first: 100 before 900. Iad is switched on in the record for both kinds, yet
    // it gets into neither list.
    EXPECT_EQ(names(ads.adBannerList()), (std::vector<std::string>{"admob", "baidu"}));
    // Smallest ratio first: 1, 2, 3. Iad's ratio of 0 would have put it at the front had it been
    // listed.
    EXPECT_EQ(names(ads.adInterstitialList()), (std::vector<std::string>{"baidu", "chartboost", "admob"}));
    // AdMob and Baidu serve both kinds but count once here, which gives 3 and not 5.
    EXPECT_EQ(ads.adList().size(), 3u);
    EXPECT_EQ(ads.curRation, 1);
    EXPECT_TRUE(logged("admob,chartboost,inmobi,baidu,iad"));
}

// The maker has to change before start(), because the lists are built during init. With empty
// lists a request for an interstitial ends in the log line about used-up places, and no extension
// is touched.
TEST_F(Mediator, OffThePhonePlatformsNothingIsListedAndNothingCalled) {
    device.maker = "Desktop";
    AdIosUtil& ads = start(recordWith(kDefaultLike));
    EXPECT_TRUE(ads.adList().empty());
    EXPECT_TRUE(ads.adInterstitialList().empty());
    EXPECT_FALSE(logged("全屏广告展示次数超过"));
    ads.showInterstitialAd();
    ads.showBannerAd();
    EXPECT_TRUE(logged("所有全屏广告名额已经用完!"));
    EXPECT_TRUE(extensions.journal.empty());
}

// start() hands ad_enable_all to setEnable() before init, so the mediator is already off when the
// requests arrive. An interstitial request leaves no trace, not even in the counter, while a
// banner request is still remembered in isBannerShowed.
TEST_F(Mediator, DisabledMediatorIgnoresRequests) {
    auto record = recordWith(kDefaultLike);
    record->ad_enable_all = false;
    AdIosUtil& ads = start(record);
    EXPECT_FALSE(ads.enable());
    forgetCalls();
    ads.showInterstitialAd();
    ads.showGameStartInterstitial();
    ads.showBannerAd();
    EXPECT_TRUE(ads.isBannerShowed) << "the banner is still meant to be on screen";
    EXPECT_EQ(ads.numInterstitials, 0);
    EXPECT_TRUE(extensions.journal.empty());
}

// Follows one interstitial from request to screen. AdMob has a budget of 1, so the request that
// starts its load also takes it out of the rotation, yet the load must still be shown when it
// arrives. A network that has left therefore has to keep hearing its native events.
TEST_F(Mediator, FirstRequestLoadsAtTheCursorSpendsTheBudgetAndTheLoadIsShownAtOnce) {
    AdIosUtil& ads = start(recordWith(kDefaultLike));
    ads.showInterstitialAd();
    EXPECT_EQ(callsTo(kAdmobExt), (std::vector<std::string>{"admobInitInterstitial", "admobCacheInterstitial"}));
    EXPECT_EQ(calls("admobInitInterstitial")[0].args, std::vector<nlohmann::json>{"id2-admob"});
    EXPECT_EQ(names(ads.adInterstitialList()), std::vector<std::string>{"chartboost"});
    // The two lists are separate: leaving the interstitial rotation keeps the banner place. That
    // is also why no dispose is logged below, as disposing of AdMob here would end its banners.
    EXPECT_EQ(names(ads.adBannerList()), std::vector<std::string>{"admob"}) << "its banners go on";
    EXPECT_EQ(names(ads.adList()), std::vector<std::string>{"chartboost"});
    EXPECT_TRUE(logged("[Ios AdManager]\tRemove InterstitialAdPlatform admob "));
    EXPECT_FALSE(logged("[admob]\tdispose "));

    native(kAdmobExt)->send(AdEvent::onInterstitialReceive);
    EXPECT_EQ(calls("admobShowInterstitial").size(), 1u);

    native(kAdmobExt)->send(AdEvent::onInterstitialPresent);
    // The cursor moves when the ad comes up, not when it is requested or loaded. The same event
    // moves the preload place to 2 and starts Chartboost's load, so the next request can find an
    // ad waiting.
    EXPECT_EQ(ads.curRation, 2);
    EXPECT_EQ(ads.curCacheInterstitialRation, 2);
    EXPECT_EQ(callsTo(kChartboostExt), (std::vector<std::string>{"initInterstitial", "cacheInterstitial"}));

    // Readiness is a question put to the native side, so the fake must be told the answer before
    // the request. A ready ad is shown at once, without another load.
    native(kChartboostExt)->answer("isInterstitialReady", {true});
    ads.showInterstitialAd();
    EXPECT_EQ(callsTo(kChartboostExt).back(), "showInterstitial");
    EXPECT_EQ(calls("admobShowInterstitial").size(), 1u);
}

// The run's first request goes to the network at the cursor without asking whether it can serve.
// Here it cannot, so that request is lost; the second one does ask and passes on to Chartboost.
TEST_F(Mediator, FirstRequestOfTheRunGoesToTheCursorUnasked) {
    auto record = recordWith({{.name = "admob", .interstitial = true, .ratio = 1},
                              {.name = "chartboost", .interstitial = true, .ratio = 2}});
    AdIosUtil& ads = start(record);
    // Switched off after the lists were built, AdMob stays at the cursor but cannot serve.
    record->ad_enable_interstitial_admob = false;
    // Makes the mediator take in the edited record. The lists are not rebuilt by this, which is
    // what leaves AdMob at the cursor while switched off.
    ads.updateManifest();
    forgetCalls();
    ads.showInterstitialAd();
    EXPECT_TRUE(extensions.journal.empty()) << "the first request is AdMob's, asked or not";
    ads.showInterstitialAd();
    EXPECT_EQ(callsTo(kChartboostExt), (std::vector<std::string>{"initInterstitial", "cacheInterstitial"}));
}

// AdMob serves at start-up with a budget of 1. If the start-up interstitial runs, it spends that
// budget and the game's own first request falls to Chartboost; if not, that request still goes to
// AdMob.
TEST_F(Mediator, StartUpInterstitialCountsAsTheFirstRequest) {
    struct Case {
        bool startUp;
        const char* loadedByTheGamesFirstRequest;
    };
    for (const Case& c : {Case{false, "admobCacheInterstitial"}, Case{true, "cacheInterstitial"}}) {
        // SetUp runs once per test, not once per case, so the loop has to clear the singletons and
        // the journal itself. Without this the second case would start with the first one's
        // counters.
        resetAdSingletons();
        forgetCalls();
        AdIosUtil& ads = start(recordWith(kDefaultLike));
        if (c.startUp) {
            ads.showGameStartInterstitial();
            EXPECT_EQ(ads.numInterstitials, 1);
            // The start-up request is counted but leaves the cursor at 1, since no ad has come up
            // yet.
            EXPECT_EQ(ads.curRation, 1);
            EXPECT_TRUE(called("admobCacheInterstitial"));
        }
        forgetCalls();
        ads.showInterstitialAd();
        // Names are compared whole, so Chartboost's "cacheInterstitial" is not mistaken for
        // "admobCacheInterstitial".
        EXPECT_TRUE(called(c.loadedByTheGamesFirstRequest)) << c.startUp;
        EXPECT_EQ(extensions.journal.back().name, c.loadedByTheGamesFirstRequest) << c.startUp;
    }
}

// A budget of n allows exactly n requests, and the network is gone right after the n-th, not at
// the one that follows. A budget of 0 keeps it out from the start.
TEST_F(Mediator, BudgetTakesTheNetworkOutAtTheRequestThatSpendsIt) {
    struct Case {
        int times;
        bool banner;
    };
    for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE("budget " + std::to_string(c.times) + (c.banner ? " with banners" : ""));
        resetAdSingletons();
        forgetCalls();
        AdIosUtil& ads = start(recordWith(
            {{.name = "inmobi", .interstitial = true, .banner = c.banner, .ratio = 1, .times = c.times, .weight = 100}}));
        for (int request = 1; request <= c.times; ++request) {
            // Checked before each request to show that the network does not leave early: with a
            // budget of 2 it is still listed before request 2.
            EXPECT_EQ(ads.adInterstitialList().size(), 1u) << "before request " << request;
            ads.showInterstitialAd();
        }
        EXPECT_TRUE(ads.adInterstitialList().empty());
        // No load is ever reported here, so no ad is ready and each request starts another load.
        // That makes the number of loads equal to the budget.
        EXPECT_EQ(calls("inmobiCacheInterstitial").size(), static_cast<size_t>(c.times));
        // Dispose belongs to a network that was in use and has no work left. With a budget of 0 it
        // is not logged, and with banners the network is still needed.
        EXPECT_EQ(logged("[inmobi]\tdispose "), c.times > 0 && !c.banner);
        EXPECT_EQ(ads.adBannerList().size(), c.banner ? 1u : 0u);

        forgetCalls();
        ads.showInterstitialAd();
        EXPECT_TRUE(logged("[Ios AdManager]\t所有全屏广告名额已经用完! "));
        EXPECT_TRUE(extensions.journal.empty());
    }
}

// In these cases a network leaves after 5 failures in a row, or after as many as its budget if
// that is larger: with a budget of 1 the fifth failure removes it, with 7 the seventh. A
// successful load starts the count again, so FFFFRFFFF, eight failures in all, keeps it in.
TEST_F(Mediator, LoadFailuresTakeTheNetworkOutAtTheThreshold) {
    struct Case {
        int times;
        const char* events;  // F a failed load, R a load
        bool leaves;
    };
    for (const Case& c : {Case{1, "FFFF", false}, Case{1, "FFFFF", true}, Case{7, "FFFFFF", false},
                          Case{7, "FFFFFFF", true}, Case{1, "FFFFRFFFF", false}, Case{1, "FFFFRFFFFF", true}}) {
        SCOPED_TRACE(std::string(c.events) + " with budget " + std::to_string(c.times));
        resetAdSingletons();
        AdIosUtil& ads = start(recordWith({{.name = "inmobi", .interstitial = true, .ratio = 1, .times = c.times},
                                           {.name = "chartboost", .interstitial = true, .ratio = 2}}));
        for (const char* e = c.events; *e; ++e) {
            native(kInmobiExt)->send(*e == 'F' ? AdEvent::onInterstitialFailedReceive : AdEvent::onInterstitialReceive);
        }
        // InMobi holds place 1 and is at the front for as long as it is listed. Chartboost at
        // place 2 keeps the list from being empty, which front() needs.
        EXPECT_EQ(names(ads.adInterstitialList()).front() != "inmobi", c.leaves);
    }
}

// A failed load passes the turn to the next network and starts its load. With a single network
// there is nowhere to go, so the cursor stays and nothing is loaded again, which avoids a loop of
// failing loads.
TEST_F(Mediator, FailedLoadMovesOnUnlessThisIsTheLastNetwork) {
    AdIosUtil& ads = start(recordWith({{.name = "admob", .interstitial = true, .ratio = 1},
                                       {.name = "chartboost", .interstitial = true, .ratio = 2}}));
    native(kAdmobExt)->send(AdEvent::onInterstitialFailedReceive);
    EXPECT_EQ(ads.curRation, 2);
    EXPECT_EQ(callsTo(kChartboostExt), (std::vector<std::string>{"initInterstitial", "cacheInterstitial"}));

    resetAdSingletons();
    forgetCalls();
    AdIosUtil& alone = start(recordWith({{.name = "admob", .interstitial = true, .ratio = 1}}));
    forgetCalls();
    native(kAdmobExt)->send(AdEvent::onInterstitialFailedReceive);
    EXPECT_EQ(alone.curRation, 1);
    EXPECT_TRUE(extensions.journal.empty());
}

// A step goes to the next place if a network holds it. Across a gap it lands just before the next
// held place: among 1 and 5, the cursor goes from 1 to 4, then 5, then back to 1. With no networks
// it just adds one, 3 to 4.
TEST_F(Mediator, CursorWalksThePlacesThatNetworksHold) {
    struct Case {
        std::vector<int> ratios;
        int from;
        int to;
    };
    const std::vector<Case> cases = {
        {{1, 2}, 1, 2}, {{1, 2}, 2, 1}, {{1, 5}, 1, 4}, {{1, 5}, 4, 5}, {{1, 5}, 5, 1}, {{}, 3, 4},
    };
    const char* networks[] = {"admob", "inmobi"};
    for (const Case& c : cases) {
        resetAdSingletons();
        std::vector<Net> nets;
        for (size_t i = 0; i < c.ratios.size(); ++i) {
            nets.push_back({.name = networks[i], .interstitial = true, .ratio = c.ratios[i]});
        }
        AdIosUtil& ads = start(recordWith(nets));
        // Set by hand so that each step can be tested alone, without the requests and events that
        // would lead there.
        ads.curRation = c.from;
        ads.increaseRation();
        EXPECT_EQ(ads.curRation, c.to) << c.from << " among " << c.ratios.size() << " networks";
    }
}

// After AdMob's ad comes up, the cursor crosses the gap between 1 and 5 and stops at 4, which no
// network holds. The request must not be lost there: the search walks the list from its front and
// finds AdMob, which has budget left and an ad ready.
TEST_F(Mediator, RequestAtAPlaceNobodyHoldsIsServedByTheWalk) {
    AdIosUtil& ads = start(recordWith({{.name = "admob", .interstitial = true, .ratio = 1, .times = 2},
                                       {.name = "inmobi", .interstitial = true, .ratio = 5, .times = 2}}));
    ads.showInterstitialAd();
    native(kAdmobExt)->send(AdEvent::onInterstitialPresent);
    EXPECT_EQ(ads.curRation, 4);
    native(kAdmobExt)->answer("admobIsInterstitialReady", {true});
    forgetCalls();
    ads.showInterstitialAd();
    EXPECT_EQ(calls("admobShowInterstitial").size(), 1u);
    EXPECT_TRUE(callsTo(kInmobiExt).empty());
}

// Removing a network shifts the later ones down by one while the search is still running. These
// cases pin down which network then gets the request. In the second, two of four leave at the
// cursor, the two askings reach the new length of two, and the walk from the front picks AdMob,
// although Baidu also holds place 2.
TEST_F(Mediator, NetworkLeavingDuringTheSearchIsNotReplacedByTheOneMovingUp) {
    struct Case {
        const char* what;
        std::vector<int> ratios;    // of admob, chartboost, inmobi, baidu; AdMob serves the first request
        int cursor;                 // after AdMob's interstitial came up
        std::vector<size_t> spent;  // positions in the rotation whose budget is spent before request 2
        size_t served;              // the position that serves request 2
    };
    const Case cases[] = {
        {"asked again at the cursor", {1, 2, 2}, 2, {1}, 2},
        // The asking stops at the list's length as it is after each network left.
        {"asked again while the list is long enough", {1, 2, 2, 2}, 2, {1, 2}, 0},
        // AdMob leaves during the walk; the network moving into its position is skipped.
        {"the walk skips the one moving up", {1, 6, 7}, 5, {0}, 2},
    };
    const char* networks[] = {"admob", "chartboost", "inmobi", "baidu"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetAdSingletons();
        forgetCalls();
        std::vector<Net> nets;
        for (size_t i = 0; i < c.ratios.size(); ++i) {
            nets.push_back({.name = networks[i], .interstitial = true, .ratio = c.ratios[i]});
        }
        auto record = recordWith(nets);
        AdIosUtil& ads = start(record);
        // AdMob takes the first request because that one goes to the cursor unasked. The behaviour
        // under test begins with the second, which asks for availability.
        ads.showInterstitialAd();
        native(kAdmobExt)->send(AdEvent::onInterstitialPresent);
        ASSERT_EQ(ads.curRation, c.cursor);

        // Spent budgets that only the next availability question finds.
        const std::vector<AdIosUtil::Adapter> rotation = ads.adInterstitialList();
        // Lowers the budget to the number of requests already made, so nothing is left. The
        // rotation is a copy taken beforehand, so its positions stay valid after networks leave
        // the mediator's own list.
        for (size_t i : c.spent) {
            set(*record, "ad_interstitial_times", rotation[i]->name(), rotation[i]->interstitial_request_times());
        }
        ads.updateManifest();
        // Confirms that reading the record again removed nothing; otherwise the networks would be
        // gone before the search and the case would prove nothing.
        ASSERT_EQ(ads.adInterstitialList().size(), rotation.size());
        std::vector<int> before;
        for (const auto& ad : rotation) before.push_back(ad->interstitial_request_times());

        ads.showInterstitialAd();
        for (size_t i = 0; i < rotation.size(); ++i) {
            // Checks every network, not just the expected one: the one that serves gains one
            // request, and those asked, skipped or removed gain none.
            EXPECT_EQ(rotation[i]->interstitial_request_times(), before[i] + (i == c.served ? 1 : 0))
                << rotation[i]->name() << " at position " << i;
        }
        EXPECT_EQ(ads.adInterstitialList().size(), rotation.size() - c.spent.size());
        EXPECT_FALSE(logged("所有全屏广告名额已经用完!"));
    }
}

// The draw is compared with the running sum of weights, and the border belongs to the earlier
// network. With 100 and 100, draws 0 to 100 go to AdMob and 101 to 199 to InMobi.
TEST_F(Mediator, BannerDrawFollowsTheWeights) {
    struct Case {
        int r;
        const char* shownBy;
    };
    for (const Case& c : {Case{0, "admobShowBanner"}, Case{1, "admobShowBanner"}, Case{100, "admobShowBanner"},
                          Case{101, "inmobiShowBanner"}, Case{199, "inmobiShowBanner"}}) {
        resetAdSingletons();
        forgetCalls();
        AdIosUtil& ads = start(recordWith({{.name = "admob", .banner = true, .weight = 100},
                                           {.name = "inmobi", .banner = true, .weight = 100}}));
        drawR(c.r, 200);
        ads.showBannerAd();
        EXPECT_EQ(extensions.journal.back().name, c.shownBy) << c.r;
        EXPECT_TRUE(logged("[Ios AdManager]\tshowBanner " + std::to_string(c.r) + " 100 200 ")) << c.r;
        EXPECT_TRUE(ads.isBannerShowed);
    }
}

// The draws are 0, 150 and 150, so the banner passes from AdMob to InMobi and then stays. Staying
// with the same network shows again without a hide.
TEST_F(Mediator, ANewBannerNetworkHidesTheOldBannerFirst) {
    AdIosUtil& ads = start(recordWith({{.name = "admob", .banner = true, .weight = 100},
                                       {.name = "inmobi", .banner = true, .weight = 100}}));
    drawR(0, 200);
    ads.showBannerAd();
    drawR(150, 200);
    ads.showBannerAd();
    ads.showBannerAd();
    EXPECT_EQ(bannerCallsTo(kAdmobExt), (std::vector<std::string>{"admobShowBanner", "admobHideBanner"}));
    EXPECT_EQ(bannerCallsTo(kInmobiExt), (std::vector<std::string>{"inmobiShowBanner", "inmobiShowBanner"}));
    // The lists per extension say nothing about order between two extensions, so the positions are
    // compared in the shared journal. A hide after the show would leave both banners on screen for
    // a moment.
    auto hide = std::find_if(extensions.journal.begin(), extensions.journal.end(),
                             [](const NativeCall& c) { return c.name == "admobHideBanner"; });
    auto show = std::find_if(extensions.journal.begin(), extensions.journal.end(),
                             [](const NativeCall& c) { return c.name == "inmobiShowBanner"; });
    EXPECT_LT(hide - extensions.journal.begin(), show - extensions.journal.begin());
}

// With neither flag set, the caller's choice decides: 320 wide for small, 468 for large. Either
// flag overrides the caller, and small wins when both are set.
TEST_F(Mediator, RecordCanForceTheBannerForm) {
    struct Case {
        bool smallFlag;
        bool largeFlag;
        bool askedSmall;
        int width;
    };
    for (const Case& c : {Case{false, false, false, 468}, Case{false, false, true, 320}, Case{true, true, false, 320},
                          Case{false, true, true, 468}}) {
        resetAdSingletons();
        forgetCalls();
        auto record = recordWith({{.name = "admob", .banner = true, .weight = 100}});
        record->is_scale_y_small_banner = c.smallFlag;
        record->is_scale_y_large_banner = c.largeFlag;
        start(record).showBannerAd(c.askedSmall);
        // Guards the index into the calls on the next line; an EXPECT would go on and read an
        // empty vector.
        ASSERT_EQ(calls("admobInitBanner").size(), 1u);
        EXPECT_EQ(calls("admobInitBanner")[0].args[0], c.width) << c.smallFlag << c.largeFlag << c.askedSmall;
    }
}

// The alignment is set before the banner exists, so the mediator has to hold it and pass it on at
// the show, where TOP_CENTER arrives as 2.
TEST_F(Mediator, BannerAlignReachesEveryBannerNetwork) {
    AdIosUtil& ads = start(recordWith({{.name = "admob", .banner = true, .weight = 100}}));
    ads.setBannerAligh(AdPosition::TOP_CENTER);
    ads.showBannerAd();
    EXPECT_EQ(calls("admobShowBanner")[0].args, (std::vector<nlohmann::json>{2, ""}));
}

// The large flag is on and a small banner is asked for. showBannerAd() would turn that into 468,
// but the absolute call keeps 320.
TEST_F(Mediator, AbsoluteBannerKeepsTheFormItWasAskedFor) {
    auto record = recordWith({{.name = "admob", .banner = true, .weight = 100}});
    record->is_scale_y_large_banner = true;
    AdIosUtil& ads = start(record);
    ads.showBannerAbsolute(10, 20, true);
    EXPECT_EQ(calls("admobInitBanner")[0].args[0], 320);
    EXPECT_EQ(calls("admobShowBannerAbsolute")[0].args, (std::vector<nlohmann::json>{10, 20, ""}));
    EXPECT_TRUE(logged("[Ios AdManager]\tshowBannerAbsolute "));
}

// A banner hidden for an interstitial returns on closing, but one that was not on screen must not
// appear. hideBannerByShowInterstitial carries that fact from the present event to the dismiss
// event.
TEST_F(Mediator, InterstitialHidesTheBannerAndItsClosingBringsOneBack) {
    struct Case {
        bool bannerShown;
        bool hideFlag;
        std::vector<std::string> bannerCalls;
    };
    const std::vector<Case> cases = {
        {true, true, {"admobShowBanner", "admobHideBanner", "admobShowBanner", "admobHideBanner", "admobShowBanner"}},
        {false, true, {}},
        {true, false, {"admobShowBanner"}},
    };
    for (const Case& c : cases) {
        resetAdSingletons();
        forgetCalls();
        auto record = recordWith({{.name = "admob", .banner = true, .weight = 100},
                                  {.name = "chartboost", .interstitial = true, .ratio = 1}});
        record->ad_hide_banner_when_interstitial = c.hideFlag;
        AdIosUtil& ads = start(record);
        if (c.bannerShown) ads.showBannerAd();
        // Two rounds show that the closing restores the state fully: if isBannerShowed stayed
        // false or the flag stayed set, the second round would give different calls.
        for (int shown = 0; shown < 2; ++shown) {
            native(kChartboostExt)->send(AdEvent::onInterstitialPresent);
            if (c.bannerShown && c.hideFlag) {
                EXPECT_FALSE(ads.isBannerShowed);
                EXPECT_TRUE(ads.hideBannerByShowInterstitial);
            }
            native(kChartboostExt)->send(AdEvent::onInterstitialDismiss);
        }
        EXPECT_EQ(bannerCallsTo(kAdmobExt), c.bannerCalls) << c.bannerShown << c.hideFlag;
        EXPECT_FALSE(ads.hideBannerByShowInterstitial);
    }
}

// Closing an ad loads the next one only if the network's cache setting is on and the preload place
// allows it. AdMob and the cursor are both at 1: a preload place of 2 lets it reload, a place of 1
// does not.
TEST_F(Mediator, ClosedInterstitialReloadsWhenNoOtherNetworkIsPreloading) {
    struct Case {
        bool cache;
        int preloading;
        bool reloads;
    };
    for (const Case& c : {Case{true, 2, true}, Case{true, 1, false}, Case{false, 2, false}}) {
        resetAdSingletons();
        forgetCalls();
        AdIosUtil& ads = start(recordWith({{.name = "admob", .interstitial = true, .ratio = 1, .cache = c.cache}}));
        ads.curCacheInterstitialRation = c.preloading;
        native(kAdmobExt)->send(AdEvent::onInterstitialDismiss);
        EXPECT_EQ(called("admobCacheInterstitial"), c.reloads) << c.cache << " " << c.preloading;
    }
}

// An ad is due when the win count divides evenly by the frequency: 6 by 3 is, 6 by 4 leaves 2.
// Zero has to be turned away before the division, and so does -1, because INT_MIN % -1 overflows.
// A count of 0 with frequency 1 does show.
TEST_F(Mediator, WinTimesAskForAnInterstitialEveryFrequencyWins) {
    struct Case {
        int frequency;
        int count;
        bool shows;
    };
    for (const Case& c : {Case{3, 6, true}, Case{4, 6, false}, Case{0, 6, false}, Case{0, 0, false},
                          Case{1, 0, true}, Case{-1, INT_MIN, false}}) {
        resetAdSingletons();
        auto record = recordWith({{.name = "admob", .interstitial = true, .ratio = 1}});
        record->interstitial_frequency = c.frequency;
        AdIosUtil& ads = start(record);
        EXPECT_EQ(ads.showInterstitialAdByWinTimes(c.count), c.shows) << c.frequency << " " << c.count;
        EXPECT_EQ(ads.numInterstitials, c.shows ? 1 : 0);
    }
    AdIosUtil::getInstance().setEnable(false);
    EXPECT_FALSE(AdIosUtil::getInstance().showInterstitialAdByWinTimes(1));
}

// Numbers a configuration may carry, however large: each is held to 0..1000000 where it is read, so
// no sum or step of the rotation leaves the integers (the sanitised build traps on either).
TEST_F(Mediator, HostileNumbersStayInsideTheRotation) {
    struct Case {
        const char* label;
        int ratio;
        int weight;
        int times;
    };
    for (const Case& c : {Case{"largest ration", INT_MAX, 1, 5}, Case{"banner weights past INT_MAX", 1, INT_MAX, 5},
                          Case{"negative everything", INT_MIN, INT_MIN, INT_MIN}}) {
        SCOPED_TRACE(c.label);
        resetAdSingletons();
        forgetCalls();
        onIphone();
        AdIosUtil& ads = start(recordWith({{.name = "admob", .interstitial = true, .banner = true, .ratio = c.ratio,
                                            .times = c.times, .weight = c.weight},
                                           {.name = "inmobi", .interstitial = true, .banner = true, .ratio = c.ratio,
                                            .times = c.times, .weight = c.weight}}));
        // Draws close to the top of the range, where a wrong total or a rounding slip would run
        // past the last banner network.
        ads.setRandom([] { return 0.999999; });
        for (int request = 0; request < 4; ++request) ads.showInterstitialAd();
        ads.showBannerAd();
        // The extra one leaves room for a single step beyond the largest place. Two weights of
        // INT_MAX would overflow as an int sum; held to the limit, they add up to at most twice
        // that limit.
        EXPECT_LE(ads.curRation, kMaxConfiguredNumber + 1);
        EXPECT_GE(ads.bannerRationTotal, 0);
        EXPECT_LE(ads.bannerRationTotal, 2.0 * kMaxConfiguredNumber);
    }
}

// The instance exists as soon as it is asked for, but without init it has no record or lists. Each
// call has to return quietly, and the interstitial request must not be counted, or the later first
// request would lose its special treatment.
TEST_F(Mediator, RequestBeforeInitIsIgnored) {
    AdIosUtil& ads = AdIosUtil::getInstance();
    ads.showInterstitialAd();
    ads.showBannerAd();
    ads.hiddenBannerAd();
    ads.cacheNextInterstitialAd();
    ads.updateManifest();
    EXPECT_EQ(ads.numInterstitials, 0);
    EXPECT_TRUE(extensions.journal.empty());
}

}  // namespace pm::test
