/*
 * Drives the demo ad network through its public calls on a manually advanced clock and checks what
 * it returns, draws, logs and reports. A test makes a network with a chosen fill mode, opens an
 * extension by id and sends it function names with JSON arguments. Loads and status events then
 * need the clock to move, so a test alternates calls with advances and takes the events gathered
 * in between. What is on screen is read back from the display list, and changes to it from the
 * revision number. The tables at the top hold each network's function names, so one test body can
 * serve several networks.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Services.h"
#include "platform/common/DemoAdNetwork.h"
#include "tests/fakes/RecordingLog.h"

namespace pm {

using json = nlohmann::json;
using Args = std::vector<json>;

namespace {

// One status event as the listener got it, with the circumstances of its delivery.
struct Event {
    std::string code;
    std::string level;
    int64_t atMs;
    // A copy of the fixture's flag at the moment of delivery. True means the event was sent before
    // the extension call had returned, which take() reports as a failure.
    bool insideCall;
};

// One network's interstitial functions, with the arguments its bridge passes.
struct InterstitialContract {
    const char* id;
    const char* init;
    // A list because the count differs by network: one key for two of them, a pair of strings for
    // the other two.
    Args initArgs;
    const char* cache;
    const char* show;
    const char* ready;
    // Passed to both the cache and the show function. It is empty for Baidu, whose functions take
    // no argument here and reject an extra one.
    Args testing;
};

// One row per network for the shared life-cycle test. The names differ but the timing, events and
// results expected of them are the same.
const InterstitialContract kInterstitials[] = {
    {DemoAdNetwork::kAdmobId, "admobInitInterstitial", {"key"}, "admobCacheInterstitial", "admobShowInterstitial",
     "admobIsInterstitialReady", {""}},
    {DemoAdNetwork::kChartboostId, "initInterstitial", {"app", "sig"}, "cacheInterstitial", "showInterstitial",
     "isInterstitialReady", {""}},
    {DemoAdNetwork::kInmobiId, "inmobiInitInterstitial", {"key"}, "inmobiCacheInterstitial", "inmobiShowInterstitial",
     "inmobiIsInterstitialReady", {""}},
    {DemoAdNetwork::kBaiduId, "baiduSetKeys", {"id1", "id2"}, "baiduCacheInterstitial", "baiduShowInterstitial",
     "baiduIsInterstitialReady", {}},
};

// A function name with its arguments. They are held as JSON so that numbers, booleans and strings
// can stand in one list, and so that wrong types can be passed on purpose.
struct Call {
    const char* name;
    Args args;
};

// Every function each extension answers, with valid arguments.
const std::vector<std::pair<const char*, std::vector<Call>>> kAnswered = {
    {DemoAdNetwork::kAdmobId,
     {{"admobInitInterstitial", {"key"}},
      {"admobCacheInterstitial", {""}},
      {"admobShowInterstitial", {""}},
      {"admobIsInterstitialReady", {}},
      {"admobCacheMoreApp", {}},
      {"admobShowMoreApp", {}},
      {"admobIsMoreAppReady", {}},
      {"admobInitBanner", {320, 50, "key"}},
      {"admobShowBanner", {8, ""}},
      {"admobShowBannerAbsolute", {10, 20, ""}},
      {"admobHideBanner", {}},
      {"admobShowLogFromNativeSide", {true}},
      {"admobSetCacheInterstitialAfterDismissInterstitial", {false}}}},
    {DemoAdNetwork::kChartboostId,
     {{"initInterstitial", {"app", "sig"}},
      {"cacheInterstitial", {""}},
      {"showInterstitial", {""}},
      {"isInterstitialReady", {}},
      {"cacheMoreApp", {}},
      {"showMoreApp", {}},
      {"isMoreAppReady", {}},
      {"initBanner", {320, 50, "key"}},
      {"showBanner", {8, ""}},
      {"showBannerAbsolute", {10, 20, ""}},
      {"hideBanner", {}},
      {"showLogFromNativeSide", {true}},
      {"cacheInterstitialAfterDismissInterstitial", {false}},
      {"setAnimationsOff", {true}},
      {"displayLoadingViewForMoreApps", {true}},
      {"cacheMoreAppsAfterDismissMoreApps", {false}}}},
    {DemoAdNetwork::kInmobiId,
     {{"inmobiInitInterstitial", {"key"}},
      {"inmobiCacheInterstitial", {""}},
      {"inmobiShowInterstitial", {""}},
      {"inmobiIsInterstitialReady", {}},
      {"cacheMoreApp", {}},
      {"showMoreApp", {}},
      {"isMoreAppReady", {}},
      {"inmobiInitBanner", {320, 50, "key"}},
      {"inmobiShowBanner", {8, ""}},
      {"inmobiShowBannerAbsolute", {10, 20, ""}},
      {"inmobiHideBanner", {}},
      {"inmobiShowLogFromNativeSide", {true}},
      {"inmobiCacheInterstitialAfterDismissInterstitial", {false}}}},
    {DemoAdNetwork::kBaiduId,
     {{"baiduSetKeys", {"id1", "id2"}},
      {"baiduIsInterstitialReady", {}},
      {"baiduCacheInterstitial", {}},
      {"baiduShowInterstitial", {}},
      {"baiduShowBanner", {320, 50}},
      {"baiduShowBannerAbsolute", {320, 50, 10, 20}},
      {"baiduHideBanner", {}}}},
};

// The smallest rectangle around all items drawn, found by tracking the outermost corners. An empty
// list gives an empty rectangle at the origin, so a test that must tell "nothing drawn" from
// "drawn at 0,0" checks the items themselves.
Rect boundsOf(const DisplayList& list) {
    if (list.items.empty()) return {};
    // The corners start inside out, so the first item replaces all four of them.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const DrawItem& item : list.items) {
        x0 = std::min(x0, item.rect.x);
        y0 = std::min(y0, item.rect.y);
        x1 = std::max(x1, item.rect.x + item.rect.w);
        y1 = std::max(y1, item.rect.y + item.rect.h);
    }
    // Turns corners back into position and size: corners 240,435 and 560,485 give 240, 435, 320,
    // 50.
    return {x0, y0, x1 - x0, y1 - y0};
}

// Looks for an item of this kind whose source matches exactly. For a text item the source is the
// text itself, for a picture its path.
bool shows(const DisplayList& list, DrawItem::Kind kind, const std::string& source) {
    return std::any_of(list.items.begin(), list.items.end(),
                       [&](const DrawItem& i) { return i.kind == kind && i.source == source; });
}

}  // namespace

// A demo network on its own clock; every call goes through `call`, which notes that a call is running.
class DemoAdNetworkTest : public ::testing::Test {
protected:
    // The log must be in place before a test makes a network, because the tests count the lines
    // that rejected calls write to it.
    void SetUp() override {
        Services s;
        s.log = &log;
        installServices(s);
    }
    // Puts empty services back, so that the pointer to this fixture's log does not outlive the
    // fixture.
    void TearDown() override { installServices(Services{}); }

    // Starts a test row on a new network with no events recorded. The clock keeps its time and the
    // log keeps its lines, so rows in a loop rely on time differences and clear the log themselves
    // where they count lines.
    void make(DemoFill fill) {
        ads = std::make_unique<DemoAdNetwork>(clock, fill);
        events.clear();
    }

    // Opens an extension and records its events. An unknown id gives null, which is passed on
    // without a listener. The listener refers to the fixture, and replacing it on the extension,
    // as one test does, means recording there as well.
    std::shared_ptr<IExtension> open(const std::string& id) {
        auto ext = ads->open(id);
        if (ext) {
            ext->setStatusListener([this](const std::string& code, const std::string& level) {
                events.push_back({code, level, clock.nowMs(), insideCall});
            });
        }
        return ext;
    }

    // Runs one extension function with the flag raised, so that an event sent synchronously is
    // caught by its record.
    json call(IExtension& ext, const std::string& name, const Args& args = {}) {
        insideCall = true;
        json result = ext.call(name, args);
        // Cleared outright and not restored to an earlier value, so this must not be entered from
        // inside another call. A listener may use it, because listeners run from the clock.
        insideCall = false;
        return result;
    }

    // The status events since the last take, without the native side's log lines.
    std::vector<std::pair<std::string, std::string>> take() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const Event& e : events) {
            // Checked before the filter below, so log lines too must arrive outside a call.
            EXPECT_FALSE(e.insideCall) << e.code << " was sent inside a call";
            if (e.code != "LOGGING") out.emplace_back(e.code, e.level);
        }
        // Each take starts from nothing, so a later expectation lists only what happened since.
        events.clear();
        return out;
    }

    // The network appends to the list it is given, so each look starts with an empty one and shows
    // just what is up now.
    DisplayList drawn() {
        DisplayList list;
        ads->appendTo(list);
        return list;
    }

    // The centre of the close button, found where it is drawn.
    Point closeButton() {
        // The loop runs over a member of a temporary list. Binding to the member keeps the whole
        // temporary alive until the loop ends.
        for (const DrawItem& item : drawn().items) {
            if (item.kind == DrawItem::Kind::Text && item.source == "\u00D7") {
                return {item.rect.x + item.rect.w / 2, item.rect.y + item.rect.h / 2};
            }
        }
        // Marks the test as failed but lets it go on, so a point outside the canvas is returned
        // for the caller to use.
        ADD_FAILURE() << "no close button drawn";
        return {-1, -1};
    }

    // Declared before the network so that it is destroyed after it; members go in reverse order.
    Clock clock;
    test::RecordingLog log;
    std::unique_ptr<DemoAdNetwork> ads;
    std::vector<Event> events;
    // True only while call() is running a function.
    bool insideCall = false;
};

using Sent = std::vector<std::pair<std::string, std::string>>;

// A second open of the same id must give the same object, not an equal one, since several holders
// share the extension's state.
TEST_F(DemoAdNetworkTest, OpensTheFourIdsOnceEachAndNothingElse) {
    make(DemoFill::Fill);
    for (const char* id : {DemoAdNetwork::kAdmobId, DemoAdNetwork::kChartboostId, DemoAdNetwork::kInmobiId,
                           DemoAdNetwork::kBaiduId}) {
        auto first = ads->open(id);
        ASSERT_NE(first, nullptr) << id;
        EXPECT_EQ(ads->open(id), first) << id;
    }
    EXPECT_NE(ads->open(DemoAdNetwork::kAdmobId), ads->open(DemoAdNetwork::kInmobiId));
    // The last id ends in a space: ids are compared whole, without trimming.
    for (const char* id : {"com.orv.ane.ad.flurry", "", "com.orv.ane.ad.admob "}) EXPECT_EQ(ads->open(id), nullptr) << id;
}

// Works in two passes. The first gathers the names of all networks; the second calls each
// network's own functions, then every name it does not have. Names that two networks share, such
// as cacheMoreApp, are in both own sets and are not counted as foreign.
TEST_F(DemoAdNetworkTest, EachNetworkAnswersExactlyItsContractsFunctionNames) {
    std::set<std::string> everyName;
    for (const auto& [id, calls] : kAnswered) {
        for (const Call& c : calls) everyName.insert(c.name);
    }
    for (const auto& [id, calls] : kAnswered) {
        make(DemoFill::Fill);
        auto ext = open(id);
        std::set<std::string> own;
        for (const Call& c : calls) {
            own.insert(c.name);
            json result = call(*ext, c.name, c.args);
            std::string name = c.name;
            // The names tell queries from commands here: one containing "Ready" must answer with a
            // boolean, any other with null.
            bool query = name.find("Ready") != std::string::npos;
            EXPECT_TRUE(query ? result.is_boolean() : result.is_null()) << id << " " << name << " gave " << result.dump();
        }
        EXPECT_TRUE(log.lines.empty()) << id << ": " << (log.lines.empty() ? "" : log.lines.front());
        for (const std::string& name : everyName) {
            if (own.count(name)) continue;
            // Cleared for each name, so that the count of one below belongs to this name alone.
            log.lines.clear();
            EXPECT_TRUE(call(*ext, name, {}).is_null()) << id << " " << name;
            EXPECT_EQ(log.lines.size(), 1u) << id << " answered " << name;
        }
        // Lets everything the calls started run out. take() is used for its check that no event
        // came inside a call; its result is not needed.
        clock.advanceMs(10000);
        take();
        log.lines.clear();
    }
}

TEST_F(DemoAdNetworkTest, UnknownNamesAndWrongArgumentsAreLoggedAndIgnored) {
    struct Case {
        const char* id;
        Call call;
    };
    // The rows cover a misspelt name, another network's name, too few and too many arguments, and
    // wrong types. Grid positions run from 1 to 9, so 0 and 10 are refused, and so is 2.5. The
    // number 1 does not pass for a boolean.
    const Case cases[] = {
        {DemoAdNetwork::kAdmobId, {"admobCacheInterstitials", {""}}},
        {DemoAdNetwork::kAdmobId, {"cacheInterstitial", {""}}},
        {DemoAdNetwork::kAdmobId, {"admobCacheInterstitial", {}}},
        {DemoAdNetwork::kAdmobId, {"admobCacheInterstitial", {"", ""}}},
        {DemoAdNetwork::kAdmobId, {"admobShowInterstitial", {7}}},
        {DemoAdNetwork::kAdmobId, {"admobInitBanner", {"320", 50, "key"}}},
        {DemoAdNetwork::kAdmobId, {"admobShowBanner", {0, ""}}},
        {DemoAdNetwork::kAdmobId, {"admobShowBanner", {10, ""}}},
        {DemoAdNetwork::kAdmobId, {"admobShowBanner", {2.5, ""}}},
        {DemoAdNetwork::kAdmobId, {"admobShowLogFromNativeSide", {1}}},
        {DemoAdNetwork::kChartboostId, {"initInterstitial", {"app"}}},
        {DemoAdNetwork::kChartboostId, {"admobShowInterstitial", {""}}},
        {DemoAdNetwork::kInmobiId, {"inmobiIsMoreAppReady", {}}},
        {DemoAdNetwork::kInmobiId, {"inmobiShowMoreApp", {}}},
        {DemoAdNetwork::kInmobiId, {"inmobiInitInterstitial", {"a", "b"}}},
        {DemoAdNetwork::kBaiduId, {"baiduShowBanner", {320}}},
        {DemoAdNetwork::kBaiduId, {"baiduCacheInterstitial", {""}}},
        {DemoAdNetwork::kBaiduId, {"baiduSetKeys", {"id1", 2}}},
    };
    for (const Case& c : cases) {
        make(DemoFill::Fill);
        auto ext = open(c.id);
        // Read after the open, so that only the rejected call could change it.
        uint64_t revision = ads->revision();
        log.lines.clear();
        EXPECT_TRUE(call(*ext, c.call.name, c.call.args).is_null()) << c.call.name;
        // An assertion, because the next lines read the first log line.
        ASSERT_EQ(log.lines.size(), 1u) << c.call.name;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(log.lines[0].rfind("Error Log:\t", 0), 0u) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.call.name), std::string::npos) << log.lines[0];
        // Longer than a banner's 500 ms and an interstitial's 1500 ms, so a load started by
        // mistake would have shown itself by now.
        clock.advanceMs(5000);
        // The message is built only when the check fails, and then there is a first event to name.
        EXPECT_TRUE(events.empty()) << c.call.name << " sent " << events.front().code;
        EXPECT_EQ(ads->revision(), revision) << c.call.name;
        EXPECT_TRUE(drawn().items.empty()) << c.call.name;
    }
}

TEST_F(DemoAdNetworkTest, InterstitialLoadsShowsAndClosesThroughTheContract) {
    for (const InterstitialContract& n : kInterstitials) {
        SCOPED_TRACE(n.id);
        make(DemoFill::Fill);
        auto ext = open(n.id);
        call(*ext, n.init, n.initArgs);
        // Initialising alone loads nothing; the cache call below does.
        EXPECT_EQ(call(*ext, n.ready), json(false));
        call(*ext, n.cache, n.testing);
        // Stopping 1 ms short and then adding that 1 ms pins the load time at exactly 1500 ms.
        clock.advanceMs(1499);
        EXPECT_EQ(take(), Sent{});
        EXPECT_EQ(call(*ext, n.ready), json(false));
        clock.advanceMs(1);
        EXPECT_EQ(take(), (Sent{{"onInterstitialReceive", "Castle Gate Escape"}}));
        EXPECT_EQ(call(*ext, n.ready), json(true));
        EXPECT_FALSE(ads->coversCanvas());

        uint64_t before = ads->revision();
        // Showing takes effect on the canvas at once, while its event waits for the clock.
        call(*ext, n.show, n.testing);
        EXPECT_TRUE(ads->coversCanvas());
        EXPECT_NE(ads->revision(), before);
        EXPECT_EQ(take(), Sent{});
        // An advance by zero runs what is already due without moving time, which delivers the
        // queued event.
        clock.advanceMs(0);
        EXPECT_EQ(take(), (Sent{{"onInterstitialPresent", "Castle Gate Escape"}}));
        EXPECT_EQ(call(*ext, n.ready), json(false)) << "the shown advert is used up";

        before = ads->revision();
        EXPECT_TRUE(ads->closeFullScreen());
        EXPECT_FALSE(ads->coversCanvas());
        EXPECT_NE(ads->revision(), before);
        EXPECT_TRUE(drawn().items.empty());
        clock.advanceMs(0);
        EXPECT_EQ(take(), (Sent{{"onInterstitialDismiss", "Castle Gate Escape"}}));
        // Nothing is open any more, so a second close reports false and sends no second dismissal.
        EXPECT_FALSE(ads->closeFullScreen());
        // With the cache-after-dismiss option left alone, closing starts no new load; 5000 ms
        // would have been enough for one to arrive.
        clock.advanceMs(5000);
        EXPECT_EQ(take(), Sent{});
    }
}

TEST_F(DemoAdNetworkTest, FillModesGiveTheirFixedOutcomes) {
    const std::pair<std::string, std::string> castle{"onInterstitialReceive", "Castle Gate Escape"},
        ship{"onInterstitialReceive", "Night Ship Escape"}, noFill{"onInterstitialFailedReceive", "no fill"},
        error{"onInterstitialFailedReceive", "network error"};
    struct Case {
        const char* mode;
        Sent outcomes;  // of six loads in a row, each filled one shown and closed before the next
    };
    // The fail mode repeats in threes: loads 1 and 2 fail and load 3 fills, then 4 and 5 fail and
    // 6 fills. The two games alternate over filled loads only, so load 3 brings the first game and
    // load 6 the second.
    const Case cases[] = {
        {"fill", {castle, ship, castle, ship, castle, ship}},
        {"nofill", {noFill, noFill, noFill, noFill, noFill, noFill}},
        {"fail", {error, error, castle, error, error, ship}},
    };
    for (const Case& c : cases) {
        // The mode goes in as text, so the reading of the text is covered too.
        make(DemoAdNetwork::fillFromText(c.mode));
        auto ext = open(DemoAdNetwork::kAdmobId);
        Sent outcomes;
        for (int i = 0; i < 6; ++i) {
            call(*ext, "admobCacheInterstitial", {""});
            clock.advanceMs(1500);
            Sent sent = take();
            ASSERT_EQ(sent.size(), 1u) << c.mode << " load " << i;
            outcomes.push_back(sent[0]);
            bool filled = sent[0].first == "onInterstitialReceive";
            EXPECT_EQ(call(*ext, "admobIsInterstitialReady"), json(filled)) << c.mode << " load " << i;
            // A filled advert is shown and closed so that the next pass begins with nothing
            // loaded.
            if (filled) {
                call(*ext, "admobShowInterstitial", {""});
                ads->closeFullScreen();
                clock.advanceMs(0);
                // Drops the present and dismiss events. Left in, they would make the next pass see
                // three events where it expects one.
                take();
            }
        }
        EXPECT_EQ(outcomes, c.outcomes) << c.mode;
    }
}

TEST_F(DemoAdNetworkTest, ShowWithNothingLoadedLoadsAndShowsWhenItArrives) {
    struct Case {
        DemoFill fill;
        Sent sent;
        bool covers;
    };
    // A filled load is shown as soon as it arrives, so receive and present come in the same
    // advance. The other modes report only the failure and leave the canvas free.
    const Case cases[] = {
        {DemoFill::Fill, {{"onInterstitialReceive", "Castle Gate Escape"}, {"onInterstitialPresent", "Castle Gate Escape"}}, true},
        {DemoFill::NoFill, {{"onInterstitialFailedReceive", "no fill"}}, false},
        {DemoFill::Fail, {{"onInterstitialFailedReceive", "network error"}}, false},
    };
    for (const Case& c : cases) {
        make(c.fill);
        auto ext = open(DemoAdNetwork::kInmobiId);
        call(*ext, "inmobiShowInterstitial", {""});
        EXPECT_FALSE(ads->coversCanvas());
        clock.advanceMs(1499);
        EXPECT_EQ(take(), Sent{});
        clock.advanceMs(1);
        EXPECT_EQ(take(), c.sent);
        EXPECT_EQ(ads->coversCanvas(), c.covers);
        // False in every row: the filled advert was used up by being shown, and the others never
        // had one.
        EXPECT_EQ(call(*ext, "inmobiIsInterstitialReady"), json(false));
        if (c.fill != DemoFill::Fail) continue;
        // A failed show is not remembered: the load that fills later only waits for a request.
        for (int i = 0; i < 2; ++i) {
            // The failed show was load 1 of the fail pattern, so these requests are load 2, which
            // fails, and load 3, which fills.
            call(*ext, "inmobiCacheInterstitial", {""});
            clock.advanceMs(1500);
        }
        EXPECT_EQ(call(*ext, "inmobiIsInterstitialReady"), json(true));
        EXPECT_FALSE(ads->coversCanvas());
    }
}

// Follows a whole cycle with a listener that requests the next advert while it is handling the
// dismissal. That request is made from the clock, outside any call, so the flag stays right.
TEST_F(DemoAdNetworkTest, EventsArriveOnlyFromTheClock) {
    make(DemoFill::Fill);
    auto ext = open(DemoAdNetwork::kAdmobId);
    // A listener that calls back into the extension, as an adapter pre-loading the next advert does.
    ext->setStatusListener([&](const std::string& code, const std::string& level) {
        events.push_back({code, level, clock.nowMs(), insideCall});
        if (code == "onInterstitialDismiss") call(*ext, "admobCacheInterstitial", {""});
    });
    call(*ext, "admobInitInterstitial", {"key"});
    call(*ext, "admobShowInterstitial", {""});
    EXPECT_TRUE(events.empty());
    clock.advanceMs(1500);
    ads->closeFullScreen();
    // The advert has been closed but the clock has not moved since, so the dismissal is not among
    // the events yet.
    EXPECT_EQ(events.size(), 3u) << "LOGGING, receive and present so far";
    // Delivers the dismissal, and with it the listener's new request. The next 1500 ms complete
    // that load.
    clock.advanceMs(0);
    clock.advanceMs(1500);
    EXPECT_EQ(take(), (Sent{{"onInterstitialReceive", "Castle Gate Escape"},
                            {"onInterstitialPresent", "Castle Gate Escape"},
                            {"onInterstitialDismiss", "Castle Gate Escape"},
                            {"onInterstitialReceive", "Night Ship Escape"}}));
}

// Reads the recorded events directly, because take() leaves LOGGING out.
TEST_F(DemoAdNetworkTest, InitSendsALoggingLineThatIsNoStatusOfAnAdvert) {
    make(DemoFill::Fill);
    auto ext = open(DemoAdNetwork::kChartboostId);
    call(*ext, "initInterstitial", {"app", "sig"});
    EXPECT_TRUE(events.empty());
    clock.advanceMs(0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, "LOGGING");
    EXPECT_FALSE(events[0].level.empty());
}

TEST_F(DemoAdNetworkTest, CloseButtonClosesAndEveryOtherTapIsSwallowed) {
    make(DemoFill::Fill);
    auto ext = open(DemoAdNetwork::kChartboostId);
    // With nothing up, a tap is not taken and may go on to whatever lies below.
    EXPECT_FALSE(ads->tapAt({400, 240}));
    call(*ext, "cacheInterstitial", {""});
    clock.advanceMs(1500);
    call(*ext, "showInterstitial", {""});
    clock.advanceMs(0);
    take();

    DisplayList list = drawn();
    Rect all = boundsOf(list);
    // The items together must reach past or up to all four edges, so no part of the game shows
    // around the advert.
    EXPECT_LE(all.x, 0);
    EXPECT_LE(all.y, 0);
    EXPECT_GE(all.x + all.w, kCanvasWidth);
    EXPECT_GE(all.y + all.h, kCanvasHeight);
    EXPECT_TRUE(shows(list, DrawItem::Kind::Picture, "pictures/shell/promo_app1.svg"));
    EXPECT_TRUE(shows(list, DrawItem::Kind::Text, "Castle Gate Escape"));
    EXPECT_TRUE(shows(list, DrawItem::Kind::Text, "Ad"));
    for (const DrawItem& item : list.items) {
        // The loop checks nothing if no button is drawn; closeButton() below reports that case.
        if (item.source != "\u00D7") continue;
        EXPECT_GE(item.rect.w, 44);
        EXPECT_GE(item.rect.h, 44);
        EXPECT_GT(item.rect.x, kCanvasWidth / 2) << "top right";
        EXPECT_LT(item.rect.y, kCanvasHeight / 4) << "top right";
    }

    Point close = closeButton();
    // Besides the middle and the lower left corner, the points lie 60 units left of and below the
    // button's centre, close enough to catch a tap area much larger than the button.
    for (Point elsewhere : {Point{400, 240}, Point{5, 480}, Point{close.x - 60, close.y}, Point{close.x, close.y + 60}}) {
        EXPECT_TRUE(ads->takesTapAt(elsewhere)) << elsewhere.x << "," << elsewhere.y;
        EXPECT_TRUE(ads->tapAt(elsewhere)) << elsewhere.x << "," << elsewhere.y;
        EXPECT_TRUE(ads->coversCanvas());
    }
    // Swallowed taps must also leave no event behind.
    clock.advanceMs(1000);
    EXPECT_EQ(take(), Sent{});

    EXPECT_TRUE(ads->tapAt(close));
    EXPECT_FALSE(ads->coversCanvas());
    clock.advanceMs(0);
    EXPECT_EQ(take(), (Sent{{"onInterstitialDismiss", "Castle Gate Escape"}}));
    // Once the advert is gone, the same point is free again.
    EXPECT_FALSE(ads->takesTapAt(close));
    EXPECT_FALSE(ads->tapAt(close));
}

// The page lists both games, yet its events carry a single name, that of the first game here.
TEST_F(DemoAdNetworkTest, MoreAppsPageLoadsShowsAndClosesLikeAnInterstitial) {
    struct Case {
        const char* id;
        const char* cache;
        const char* show;
        const char* ready;
    };
    const Case cases[] = {
        {DemoAdNetwork::kChartboostId, "cacheMoreApp", "showMoreApp", "isMoreAppReady"},
        {DemoAdNetwork::kInmobiId, "cacheMoreApp", "showMoreApp", "isMoreAppReady"},
        {DemoAdNetwork::kAdmobId, "admobCacheMoreApp", "admobShowMoreApp", "admobIsMoreAppReady"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        make(DemoFill::Fill);
        auto ext = open(c.id);
        EXPECT_EQ(call(*ext, c.ready), json(false));
        call(*ext, c.cache);
        clock.advanceMs(1500);
        EXPECT_EQ(take(), (Sent{{"onMoreAppReceive", "Castle Gate Escape"}}));
        EXPECT_EQ(call(*ext, c.ready), json(true));
        call(*ext, c.show);
        EXPECT_TRUE(ads->coversCanvas());
        DisplayList list = drawn();
        EXPECT_TRUE(shows(list, DrawItem::Kind::Text, "Castle Gate Escape"));
        EXPECT_TRUE(shows(list, DrawItem::Kind::Text, "Night Ship Escape"));
        // Closed before the clock has delivered the present event. Both events are then due
        // together and must still arrive in order, present before dismiss.
        EXPECT_TRUE(ads->tapAt(closeButton()));
        clock.advanceMs(0);
        EXPECT_EQ(take(), (Sent{{"onMoreAppPresent", "Castle Gate Escape"}, {"onMoreAppDismiss", "Castle Gate Escape"}}));
        EXPECT_EQ(call(*ext, c.ready), json(false));
    }
}

TEST_F(DemoAdNetworkTest, BannerStandsAtItsGridPositionInItsSize) {
    struct Case {
        int w, h, position;
        Rect rect;
    };
    // Positions count row by row from the top left of an 800 by 485 canvas. Position 8 is bottom
    // centre: x is (800 - 320) / 2 = 240 and y is 485 - 50 = 435. Position 6 is middle right, with
    // y (485 - 50) / 2 = 217.5. A banner wider than the canvas shrinks in proportion: 1024 by 90
    // scales by 0.78125 to 800 by 70.3125.
    const Case cases[] = {
        {320, 50, 8, {240, 435, 320, 50}},
        {320, 50, 1, {0, 0, 320, 50}},
        {320, 50, 3, {480, 0, 320, 50}},
        {320, 50, 6, {480, 217.5f, 320, 50}},
        {320, 50, 7, {0, 435, 320, 50}},
        {468, 60, 2, {166, 0, 468, 60}},
        {728, 90, 5, {36, 197.5f, 728, 90}},
        {300, 250, 4, {0, 117.5f, 300, 250}},
        {1024, 90, 9, {0, 485 - 70.3125f, 800, 70.3125f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.position));
        make(DemoFill::Fill);
        auto ext = open(DemoAdNetwork::kAdmobId);
        call(*ext, "admobInitBanner", {c.w, c.h, "key"});
        call(*ext, "admobShowBanner", {c.position, ""});
        // One millisecond short of the 500 ms a banner takes to arrive.
        clock.advanceMs(499);
        EXPECT_TRUE(drawn().items.empty());
        clock.advanceMs(1);
        Rect r = boundsOf(drawn());
        EXPECT_FLOAT_EQ(r.x, c.rect.x);
        EXPECT_FLOAT_EQ(r.y, c.rect.y);
        EXPECT_FLOAT_EQ(r.w, c.rect.w);
        EXPECT_FLOAT_EQ(r.h, c.rect.h);
        EXPECT_FALSE(ads->coversCanvas());
        // Asking whether a tap would be taken gives the tap's own answer.
        Point inside{c.rect.x + c.rect.w / 2, c.rect.y + c.rect.h / 2}, beside{c.rect.x + c.rect.w + 1, inside.y};
        EXPECT_TRUE(ads->takesTapAt(inside));
        EXPECT_FALSE(ads->takesTapAt(beside));
        EXPECT_TRUE(ads->tapAt(inside));
        EXPECT_FALSE(ads->tapAt(beside));
        // The receive event gives the size asked for, even when the banner is drawn smaller:
        // 1024_90 for the one that is scaled down. The tap above adds no event.
        EXPECT_EQ(take(), (Sent{{"onBannerReceive", std::to_string(c.w) + "_" + std::to_string(c.h)},
                                {"onBannerPresent", "Castle Gate Escape"}}));
    }
}

TEST_F(DemoAdNetworkTest, BannerShowsReceivesPresentsAndHides) {
    make(DemoFill::Fill);
    auto ext = open(DemoAdNetwork::kInmobiId);
    call(*ext, "inmobiInitBanner", {320, 50, "key"});
    uint64_t before = ads->revision();
    call(*ext, "inmobiShowBanner", {8, ""});
    // The request alone changes nothing on screen, so a renderer watching the revision has no
    // reason to redraw.
    EXPECT_EQ(ads->revision(), before) << "nothing is up before the banner arrives";
    clock.advanceMs(500);
    EXPECT_NE(ads->revision(), before);
    DisplayList list = drawn();
    EXPECT_TRUE(shows(list, DrawItem::Kind::Picture, "pictures/shell/promo_app1.svg"));
    EXPECT_TRUE(shows(list, DrawItem::Kind::Text, "Castle Gate Escape"));
    EXPECT_TRUE(shows(list, DrawItem::Kind::Text, "Ad"));
    EXPECT_EQ(take(), (Sent{{"onBannerReceive", "320_50"}, {"onBannerPresent", "Castle Gate Escape"}}));

    // A second request replaces the banner with the other game once it arrives.
    call(*ext, "inmobiShowBanner", {2, ""});
    clock.advanceMs(500);
    EXPECT_TRUE(shows(drawn(), DrawItem::Kind::Text, "Night Ship Escape"));
    EXPECT_FLOAT_EQ(boundsOf(drawn()).y, 0);
    take();

    before = ads->revision();
    call(*ext, "inmobiHideBanner");
    EXPECT_NE(ads->revision(), before);
    EXPECT_TRUE(drawn().items.empty());
    // This was the middle of the banner at position 2, which spanned 240 to 560 across and 0 to 50
    // down.
    EXPECT_FALSE(ads->tapAt({400, 25}));
    clock.advanceMs(0);
    EXPECT_EQ(take(), (Sent{{"onBannerDismiss", "Night Ship Escape"}}));
    // Hiding when no banner is up is harmless and sends no second dismissal.
    call(*ext, "inmobiHideBanner");
    clock.advanceMs(1000);
    EXPECT_EQ(take(), Sent{});
}

TEST_F(DemoAdNetworkTest, BannerRequestsThatCannotFill) {
    struct Case {
        DemoFill fill;
        bool init;
        std::string level;
    };
    // The last row uses the mode that would fill, so its failure comes only from the skipped
    // initialisation. It too is reported through an event after the call.
    const Case cases[] = {
        {DemoFill::NoFill, true, "no fill"},
        {DemoFill::Fail, true, "network error"},
        {DemoFill::Fill, false, "banner not initialised"},
    };
    for (const Case& c : cases) {
        make(c.fill);
        auto ext = open(DemoAdNetwork::kAdmobId);
        if (c.init) call(*ext, "admobInitBanner", {320, 50, "key"});
        call(*ext, "admobShowBanner", {8, ""});
        clock.advanceMs(500);
        EXPECT_TRUE(drawn().items.empty()) << c.level;
        EXPECT_EQ(take(), (Sent{{"onBannerFailedReceive", c.level}}));
    }
}

TEST_F(DemoAdNetworkTest, HidingBeforeTheBannerArrivesCancelsIt) {
    make(DemoFill::Fill);
    auto ext = open(DemoAdNetwork::kAdmobId);
    call(*ext, "admobInitBanner", {320, 50, "key"});
    call(*ext, "admobShowBanner", {8, ""});
    clock.advanceMs(200);
    // The hide comes 200 ms into the 500 ms wait. No dismissal follows, because the banner was
    // never presented.
    call(*ext, "admobHideBanner");
    clock.advanceMs(1000);
    EXPECT_TRUE(drawn().items.empty());
    EXPECT_EQ(take(), Sent{});
}

TEST_F(DemoAdNetworkTest, AbsoluteAndBaiduBannersStandWhereAsked) {
    struct Case {
        const char* id;
        std::vector<Call> calls;
        Rect rect;
        std::string level;
    };
    // Absolute coordinates are used as given. Baidu passes the size with the show call and needs
    // no init; without coordinates its banner stands bottom centre. The last row's negative sizes
    // turn into the full width of 800 and a height of 50, and the event reports those resolved
    // numbers.
    const Case cases[] = {
        {DemoAdNetwork::kAdmobId, {{"admobInitBanner", {320, 50, "k"}}, {"admobShowBannerAbsolute", {100, 200, ""}}},
         {100, 200, 320, 50}, "320_50"},
        {DemoAdNetwork::kInmobiId, {{"inmobiInitBanner", {468, 60, "k"}}, {"inmobiShowBannerAbsolute", {0, 10, ""}}},
         {0, 10, 468, 60}, "468_60"},
        {DemoAdNetwork::kBaiduId, {{"baiduShowBanner", {320, 50}}}, {240, 435, 320, 50}, "320_50"},
        {DemoAdNetwork::kBaiduId, {{"baiduShowBannerAbsolute", {728, 90, 30, 40}}}, {30, 40, 728, 90}, "728_90"},
        {DemoAdNetwork::kAdmobId, {{"admobInitBanner", {-1, -2, "k"}}, {"admobShowBanner", {8, ""}}},
         {0, 435, 800, 50}, "800_50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls.back().name);
        make(DemoFill::Fill);
        auto ext = open(c.id);
        for (const Call& k : c.calls) call(*ext, k.name, k.args);
        clock.advanceMs(500);
        Rect r = boundsOf(drawn());
        EXPECT_FLOAT_EQ(r.x, c.rect.x);
        EXPECT_FLOAT_EQ(r.y, c.rect.y);
        EXPECT_FLOAT_EQ(r.w, c.rect.w);
        EXPECT_FLOAT_EQ(r.h, c.rect.h);
        Sent sent = take();
        // Guards the access to the first event. Only the receive event is compared, as the present
        // event that follows says nothing about the size.
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent[0], (std::pair<std::string, std::string>{"onBannerReceive", c.level}));
    }
}

// The banner functions are accepted here as valid calls, so they write no error line, but they
// draw nothing and do not even report a failed load.
TEST_F(DemoAdNetworkTest, ChartboostServesNoBanners) {
    make(DemoFill::Fill);
    auto ext = open(DemoAdNetwork::kChartboostId);
    call(*ext, "initBanner", {320, 50, "key"});
    call(*ext, "showBanner", {8, ""});
    clock.advanceMs(1000);
    EXPECT_TRUE(drawn().items.empty());
    EXPECT_EQ(take(), Sent{});
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(DemoAdNetworkTest, FullScreenAdvertCoversTheBannerAndLeavesItAfterwards) {
    make(DemoFill::Fill);
    auto banner = open(DemoAdNetwork::kAdmobId);
    auto other = open(DemoAdNetwork::kChartboostId);
    call(*banner, "admobInitBanner", {320, 50, "key"});
    call(*banner, "admobShowBanner", {8, ""});
    call(*other, "cacheInterstitial", {""});
    // Long enough for both: the banner is up after 500 ms and the interstitial is loaded after
    // 1500 ms.
    clock.advanceMs(1500);
    call(*other, "showInterstitial", {""});
    // The banner is drawn first, the advert over it, and a tap on the banner's place goes to the advert.
    DisplayList list = drawn();
    ASSERT_FALSE(list.items.empty());
    EXPECT_FLOAT_EQ(list.items.front().rect.y, 435);
    // The middle of the banner, which spans 435 to 485 down. The tap is swallowed and the advert
    // stays.
    EXPECT_TRUE(ads->tapAt({400, 460}));
    EXPECT_TRUE(ads->coversCanvas());
    ads->closeFullScreen();
    // With the advert gone, the topmost thing drawn is the banner's upper edge again.
    EXPECT_FLOAT_EQ(boundsOf(drawn()).y, 435);
}

TEST_F(DemoAdNetworkTest, OneFullScreenAdvertAtATime) {
    make(DemoFill::Fill);
    auto admob = open(DemoAdNetwork::kAdmobId);
    auto inmobi = open(DemoAdNetwork::kInmobiId);
    call(*admob, "admobCacheInterstitial", {""});
    call(*inmobi, "inmobiCacheInterstitial", {""});
    clock.advanceMs(1500);
    take();
    call(*admob, "admobShowInterstitial", {""});
    // Asked for while the other network's advert is up. The request is dropped, not queued: no
    // event follows and the loaded advert stays ready.
    call(*inmobi, "inmobiShowInterstitial", {""});
    clock.advanceMs(0);
    EXPECT_EQ(take(), (Sent{{"onInterstitialPresent", "Castle Gate Escape"}}));
    EXPECT_EQ(call(*inmobi, "inmobiIsInterstitialReady"), json(true)) << "kept for a later show";
    ads->closeFullScreen();
    call(*inmobi, "inmobiShowInterstitial", {""});
    clock.advanceMs(0);
    // The second network shows the second game, because the alternation runs across all extensions
    // of one demo network and not separately in each.
    EXPECT_EQ(take(), (Sent{{"onInterstitialDismiss", "Castle Gate Escape"}, {"onInterstitialPresent", "Night Ship Escape"}}));
}

TEST_F(DemoAdNetworkTest, CacheAfterDismissFlagLoadsTheNextAdvert) {
    make(DemoFill::Fill);
    auto ext = open(DemoAdNetwork::kAdmobId);
    call(*ext, "admobSetCacheInterstitialAfterDismissInterstitial", {true});
    // Nothing is loaded yet, so this one call both loads and shows; the advert is up after the
    // 1500 ms below.
    call(*ext, "admobShowInterstitial", {""});
    clock.advanceMs(1500);
    ads->closeFullScreen();
    // Covers the dismissal and the full load that it triggers without another request.
    clock.advanceMs(1500);
    EXPECT_EQ(call(*ext, "admobIsInterstitialReady"), json(true));
    EXPECT_EQ(take().back(), (std::pair<std::string, std::string>{"onInterstitialReceive", "Night Ship Escape"}));
}

// Disposal takes down both the banner and the full-screen advert and changes the revision, but
// sends no dismissal for either.
TEST_F(DemoAdNetworkTest, DisposedExtensionGoesQuietAndOpeningAgainGivesAFreshOne) {
    make(DemoFill::Fill);
    auto ext = open(DemoAdNetwork::kAdmobId);
    call(*ext, "admobInitBanner", {320, 50, "key"});
    call(*ext, "admobShowBanner", {8, ""});
    call(*ext, "admobShowInterstitial", {""});
    clock.advanceMs(1500);
    ASSERT_TRUE(ads->coversCanvas());
    take();
    uint64_t before = ads->revision();
    ext->dispose();
    EXPECT_FALSE(ads->coversCanvas());
    EXPECT_TRUE(drawn().items.empty());
    EXPECT_NE(ads->revision(), before);
    // A live extension answers this query with a boolean, so null shows that the call is no longer
    // handled.
    EXPECT_TRUE(call(*ext, "admobIsInterstitialReady").is_null());
    clock.advanceMs(5000);
    EXPECT_EQ(take(), Sent{});

    auto fresh = open(DemoAdNetwork::kAdmobId);
    // The old handle is still held here, so its address cannot be reused and the comparison is
    // reliable.
    ASSERT_NE(fresh, ext);
    call(*fresh, "admobCacheInterstitial", {""});
    clock.advanceMs(1500);
    EXPECT_EQ(call(*fresh, "admobIsInterstitialReady"), json(true));
}

// The extension handle and the clock both outlive the network. Work still waiting on the clock,
// and calls made through the handle, must not reach the destroyed network.
TEST_F(DemoAdNetworkTest, HandlesOutlivingTheNetworkDoNothing) {
    make(DemoFill::Fill);
    auto ext = open(DemoAdNetwork::kBaiduId);
    call(*ext, "baiduCacheInterstitial");
    call(*ext, "baiduShowBanner", {320, 50});
    // Destroyed while a load and a banner are still on their way, so the advance below passes the
    // times at which both were due.
    ads.reset();
    clock.advanceMs(5000);
    // Looks at the raw record, because take() would hide a late LOGGING event.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(call(*ext, "baiduIsInterstitialReady").is_null());
    call(*ext, "baiduShowInterstitial");
    ext->dispose();
    clock.advanceMs(5000);
    EXPECT_TRUE(events.empty());
}

}  // namespace pm
