/*
 * Runs the configuration loader from start-up to the outcome of its download against a fake
 * platform whose server, stores, clock and log the test controls. A start picks built-in defaults
 * or the stored copy, applies them and asks the server; the test then plays the reply or the
 * failure. A usable reply is applied, stored and announced as true, anything else leaves the
 * record alone and is announced as false, and in both cases the mediator starts unless the record
 * switches ads off. Tests that loop over cases call restart() first, so that each case begins like
 * a new process.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/fakes/TestPlatform.h"
#include "support/ads/ManifestUtil_IOS.h"
#include "support/ads/model/AdManifest.h"
#include "support/ads/model/AdManifest_china.h"
#include "app/Root.h"
#include "support/utils/ReflectUtil.h"
#include "support/utils/Util.h"

namespace pm::test {
namespace {

// A root whose splash the test puts up or takes down.
struct SplashRoot : Root {};

// The mediator keeps the record it was started with.
bool mediatorStarted() { return AdIosUtil::getInstance().manifest() != nullptr; }

// The configured server followed by the Android path and the app id. The tests append the ending,
// which differs between the standard and the China configuration.
const std::string kAddress = "http://127.0.0.1:9/public/project/android/config/air.com.tov.escape.pellimore";

class ManifestLoader : public ::testing::Test {
protected:
    void SetUp() override { LibConsts::root = &root; }

    // A new start on the same device and stores, as a new process would see them.
    void restart() {
        // The old loader goes before the platform restarts, so it cannot react to anything in the
        // new run. The stored files and the log are not cleared here; cases that need them empty
        // do that themselves.
        loader.reset();
        announced.clear();
        // Makes index 0 the first request of the new run, which the tests rely on.
        platform.http.requests.clear();
        TestPlatform::restart();
        // Root and listener are put in place after the platform restart, so whatever that resets,
        // both hold for the new run.
        LibConsts::root = &root;
        listen();
    }
    void start() {
        // After restart() the listener is already there. Adding a second would record each
        // announcement twice and break the comparisons with a single value.
        if (!listening_) listen();
        loader = std::make_unique<ManifestUtil_IOS>();
        loader->initialize("");
    }
    void listen() {
        listening_ = true;
        // Registered before the loader runs, so an announcement made too early, inside initialize,
        // would be caught as well. The cast throws if the event carries anything but a bool.
        Dispatcher::eventDispatcher().addEventListener(OrvEvent::LOAD_MANIFEST_AD_OK, [this](const OrvEvent& e) {
            announced.push_back(std::any_cast<bool>(e.params));
        });
    }
    void storeCopy(const nlohmann::json& value) {
        platform.stores.files["pellimore_lek_so"] = {{"game_ad_manifest", value}};
    }
    // Reading through the index operator gives null for a missing copy but also creates the entry,
    // so a check on whether the file exists has to come before this.
    nlohmann::json storedCopy() { return platform.stores.files["pellimore_lek_so"]["game_ad_manifest"]; }
    // Builds a separate list of the properties, so one taken earlier can be compared with the
    // record later. Needs a start first, because it dereferences the global record.
    nlohmann::ordered_json record() const { return ReflectUtil::getPropertyList(*LibConsts::manifest); }
    const AdManifest& m() const { return *LibConsts::manifest; }

    // Declared before the loader and therefore destroyed after it, so the loader can still use the
    // platform while it is torn down.
    TestPlatform platform{true, {{"manifest_url", "http://127.0.0.1:9/public/project/"}}};
    SplashRoot root;
    std::unique_ptr<ManifestUtil_IOS> loader;
    std::vector<bool> announced;

private:
    bool listening_ = false;
};

TEST_F(ManifestLoader, FirstStartAppliesTheStandardDefaultsAndAsksTheServer) {
    start();
    ASSERT_TRUE(LibConsts::manifest);
    EXPECT_TRUE(Util::equal(record(), ReflectUtil::getPropertyList(AdManifest())));
    EXPECT_TRUE(platform.log.has("updateAdManifest from embed data"));
    ASSERT_EQ(platform.http.requests.size(), 1u);
    EXPECT_EQ(platform.http.requests[0].url, kAddress + ".manifest.json");
    EXPECT_EQ(platform.http.requests[0].limits.connectTimeoutMs, 5000);
    EXPECT_EQ(platform.http.requests[0].limits.totalTimeoutMs, 15000);
    EXPECT_EQ(platform.http.requests[0].limits.maxBodyBytes, 256u * 1024);
    // The request has been sent but not answered, so nothing may count as loaded or be announced
    // yet.
    EXPECT_FALSE(LibConsts::isLoadMinifestOk());
    EXPECT_TRUE(announced.empty());
    EXPECT_FALSE(mediatorStarted()) << "the mediator waits for the download";
}

TEST_F(ManifestLoader, ChinaFirstStartOfflineRunsOnTheChinaDefaults) {
    platform.device.lang = "zh-CN";
    start();
    EXPECT_TRUE(Util::equal(record(), ReflectUtil::getPropertyList(AdManifest_china())));
    // These values differ from the standard record, where for example the same weight is 100, so
    // they show that the China set was really applied.
    EXPECT_EQ(m().ad_banner_ration_baidu, 900);
    EXPECT_EQ(m().ad_interstitial_times_baidu, 1);
    EXPECT_FALSE(m().ad_enable_interstitial_iad);
    ASSERT_EQ(platform.http.requests.size(), 1u);
    EXPECT_EQ(platform.http.requests[0].url, kAddress + "_china.manifest.json");

    platform.http.finish(0, HttpOutcome::IoError, "", "Could not connect to server");
    EXPECT_TRUE(platform.log.has("ioErrorHandler: Could not connect to server"));
    EXPECT_EQ(announced, std::vector<bool>{false});
    EXPECT_TRUE(AdIosUtil::getInstance().enable());
    EXPECT_TRUE(mediatorStarted());
}

TEST_F(ManifestLoader, OtherChineseCodesGetTheStandardConfiguration) {
    // Only the exact code zh-CN is used for China in these tests; a loader that matched on the zh
    // prefix would fail here.
    platform.device.lang = "zh-HK";
    start();
    EXPECT_TRUE(Util::equal(record(), ReflectUtil::getPropertyList(AdManifest())));
    EXPECT_EQ(platform.http.requests.at(0).url, kAddress + ".manifest.json");
}

TEST_F(ManifestLoader, StoredCopyOverlaysTheStandardDefaultsEvenInChina) {
    platform.device.lang = "zh-CN";
    storeCopy(R"({"hints_share": 9, "ad_enable_banner_baidu": true})");
    start();
    // The expected record is the standard one with just the two stored fields changed. The
    // language still decides which file is requested, so the China ending goes together with
    // standard defaults.
    AdManifest expected;
    expected.hints_share = 9;
    expected.ad_enable_banner_baidu = true;
    EXPECT_TRUE(Util::equal(record(), ReflectUtil::getPropertyList(expected)));
    EXPECT_EQ(m().ad_banner_ration_baidu, 100) << "standard, not China";
    EXPECT_TRUE(platform.log.has("updateAdManifest from embed data"));
    EXPECT_TRUE(platform.log.has("stored copy"));
    EXPECT_EQ(platform.http.requests.at(0).url, kAddress + "_china.manifest.json");
}

TEST_F(ManifestLoader, StoredAddressTakesEffectAtOnce) {
    // The copy has to be applied before the address is built, otherwise this start would still ask
    // the configured server.
    storeCopy(R"({"manifest_url": "http://10.1.2.3/cfg/"})");
    start();
    EXPECT_EQ(platform.http.requests.at(0).url,
              "http://10.1.2.3/cfg/android/config/air.com.tov.escape.pellimore.manifest.json");
}

TEST_F(ManifestLoader, IosAsksForTheAppleId) {
    LibConsts::isIOS = true;
    GameURLs::APPLE_APP_ID = "913845207";
    start();
    EXPECT_EQ(platform.http.requests.at(0).url, "http://127.0.0.1:9/public/project/ios/config/913845207.manifest.json");
}

TEST_F(ManifestLoader, DamagedStoredCopyCountsAsNone) {
    struct Case {
        nlohmann::json stored;
        bool logged;
    };
    // An empty string and null mean that there is no copy, so they log nothing. The rest are
    // errors: cut-off text, an array instead of an object, a number instead of text, and brackets
    // nested 130000 deep, which could exhaust the stack of a recursive parser.
    const Case cases[] = {
        {"{\"hints_share\": 9", true}, {"[1]", true}, {42, true}, {"", false}, {nullptr, false},
        {std::string(130000, '[') + std::string(130000, ']'), true},
    };
    for (const Case& c : cases) {
        restart();
        platform.log.lines.clear();
        // Makes the fallback visible: a usable copy would be laid over the standard defaults, so
        // ending up on the China defaults proves that the damaged one was ignored entirely.
        platform.device.lang = "zh-CN";
        storeCopy(c.stored);
        start();
        EXPECT_TRUE(Util::equal(record(), ReflectUtil::getPropertyList(AdManifest_china()))) << c.stored.dump();
        EXPECT_EQ(platform.log.has("Error Log:\tupdateAdManifest"), c.logged) << c.stored.dump();
    }
}

TEST_F(ManifestLoader, CompleteAppliesStoresAnnouncesAndStartsTheMediator) {
    struct Case {
        bool saves;
        int nextStartWeight;
        std::string nextStartAddress;
    };
    const Case cases[] = {
        {true, 250, "http://10.9.9.9/p/android/config/air.com.tov.escape.pellimore.manifest.json"},
        // A store that cannot be written: this run still uses the reply, the next one never sees it.
        {false, 100, kAddress + ".manifest.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saves ? "store writes" : "store write fails");
        restart();
        // Without this the file written by the first case would still exist in the second, where
        // the write fails and no file is expected.
        platform.stores.files.clear();
        platform.log.lines.clear();
        platform.stores.saves = c.saves;
        start();
        // One known field, one the record does not have, and a new server address. The unknown
        // field must not keep the others from being applied.
        const std::string reply =
            R"({"ad_banner_ration_admob": 250, "not_a_field": [1], "manifest_url": "http://10.9.9.9/p/"})";
        platform.http.complete(reply);
        EXPECT_EQ(m().ad_banner_ration_admob, 250);
        // Not named in the reply, so it keeps its default: a reply changes fields and does not
        // replace the whole record.
        EXPECT_EQ(m().ad_banner_ration_iad, 900);
        EXPECT_EQ(platform.stores.files.count("pellimore_lek_so") == 1, c.saves);
        EXPECT_EQ(platform.log.has("Traced Log:\tupdateAdManifest reply stored under game_ad_manifest"), c.saves);
        EXPECT_EQ(platform.log.has("Error Log:\tupdateAdManifest reply not stored under game_ad_manifest"), !c.saves);
        EXPECT_TRUE(LibConsts::isLoadMinifestOk());
        EXPECT_EQ(announced, std::vector<bool>{true});
        EXPECT_TRUE(platform.log.has("updateAdManifest when load from server"));
        EXPECT_TRUE(mediatorStarted());
        EXPECT_TRUE(AdIosUtil::getInstance().enable());

        // The stored reply, and its address, are the next start's.
        restart();
        platform.stores.saves = true;
        start();
        // With a stored reply the weight is 250 again before any download; without one it is back
        // at the default of 100.
        EXPECT_EQ(m().ad_banner_ration_admob, c.nextStartWeight);
        EXPECT_EQ(platform.http.requests.at(0).url, c.nextStartAddress);
        if (c.saves) {
            // The reply is kept as the text that arrived, unknown field included, not as a
            // rewritten record.
            EXPECT_EQ(storedCopy(), reply);
        }
    }
}

TEST_F(ManifestLoader, FailedDownloadKeepsTheRecordAndStillStartsTheMediator) {
    struct Case {
        HttpOutcome outcome;
        std::string error;
        std::string line;
    };
    // The last case has no error text, and the log line then falls back to a general message.
    const Case cases[] = {
        {HttpOutcome::SecurityError, "scheme refused", "securityErrorHandler: scheme refused"},
        {HttpOutcome::IoError, "Timeout was reached", "ioErrorHandler: Timeout was reached"},
        {HttpOutcome::IoError, "", "ioErrorHandler: the download failed"},
    };
    for (const Case& c : cases) {
        restart();
        storeCopy(R"({"hints_share": 9})");
        start();
        platform.log.lines.clear();
        // Taken after the start and before the failure, so it already includes the stored value
        // and any change made by the failure would show.
        nlohmann::ordered_json before = record();
        platform.http.finish(0, c.outcome, "", c.error);
        EXPECT_TRUE(platform.log.has(c.line)) << c.line;
        EXPECT_TRUE(Util::equal(record(), before));
        EXPECT_EQ(storedCopy(), R"({"hints_share": 9})");
        EXPECT_EQ(announced, std::vector<bool>{false});
        EXPECT_TRUE(mediatorStarted());
    }
}

TEST_F(ManifestLoader, MalformedReplyNeverReplacesTheStoredCopy) {
    const std::string cases[] = {
        "", "{", "[]", "null", "<html>502 Bad Gateway</html>", R"({"hints_share": 3)", "{\"app_id\": \"\xC0\xAF\"}",
        "{\"a\":" + std::string(1000, '[') + std::string(1000, ']') + "}",
        "{\"a\":" + std::string(130000, '[') + std::string(130000, ']') + "}",
    };
    // The download itself succeeds in all these cases, so the body has to be checked before it is
    // applied or stored. Some are valid JSON but not an object, one holds bytes that are not valid
    // UTF-8, and the last two are objects nested too deeply, where 1000 levels are already
    // refused.
    for (const std::string& reply : cases) {
        restart();
        storeCopy(R"({"hints_share": 9})");
        start();
        platform.log.lines.clear();
        platform.http.complete(reply);
        EXPECT_EQ(storedCopy(), R"({"hints_share": 9})") << reply.substr(0, 30);
        EXPECT_EQ(m().hints_share, 9);
        EXPECT_EQ(announced, std::vector<bool>{false}) << "not a configuration: not loaded";
        EXPECT_TRUE(platform.log.has("Error Log:\tupdateAdManifest"));
        EXPECT_FALSE(platform.log.has("updateAdManifest when load from server"));
        EXPECT_TRUE(mediatorStarted());
    }
}

TEST_F(ManifestLoader, NoDownloadsIsAnInputOutputErrorAfterStartUp) {
    services().http = nullptr;
    start();
    EXPECT_TRUE(announced.empty()) << "never inside initialize";
    // The failure is put off to the clock, so listeners hear of it only after initialize has
    // returned, just as with a real download.
    platform.clock.advanceMs(1);
    EXPECT_TRUE(platform.log.has("ioErrorHandler: this platform has no downloads"));
    EXPECT_EQ(announced, std::vector<bool>{false});
    EXPECT_TRUE(mediatorStarted());
}

TEST_F(ManifestLoader, WithoutAServerNothingIsAskedAndTheMediatorStartsAsAfterAFailure) {
    struct Case {
        nlohmann::json stored;
        std::string runsOn;
        size_t requests;
    };
    const Case cases[] = {
        {nullptr, "built-in", 0},
        {R"({"hints_share": 9})", "stored", 0},
        // A stored configuration that names its own server is asked, as at any start.
        {R"({"manifest_url": "http://10.1.2.3/cfg/"})", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        restart();
        platform.log.lines.clear();
        Settings::set("manifest_url", "");
        platform.stores.files.clear();
        // With null no file is created at all, which is the state of a first start.
        if (!c.stored.is_null()) storeCopy(c.stored);
        start();
        EXPECT_EQ(platform.http.requests.size(), c.requests);
        // This case has a request waiting for its reply, so the checks below, which expect an
        // immediate end without a server, do not apply to it.
        if (c.requests != 0) continue;
        EXPECT_EQ(platform.log.count("no configuration server is set (manifest_url is empty): the game runs on its " +
                                     c.runsOn + " configuration"),
                  1);
        EXPECT_TRUE(announced.empty()) << "never inside initialize";
        EXPECT_FALSE(mediatorStarted());
        platform.clock.advanceMs(1);
        EXPECT_EQ(announced, std::vector<bool>{false});
        EXPECT_TRUE(mediatorStarted());
        // A server that was never set is not reported as a failed download, unlike a platform that
        // has no downloads.
        EXPECT_FALSE(platform.log.has("ioErrorHandler"));
    }
}

TEST_F(ManifestLoader, MediatorSwitchedOffStaysUninitialised) {
    start();
    // The reply also asks for the start-up interstitial and banner, so only the main switch can
    // explain why the mediator and the timer stay off.
    platform.http.complete(R"({"ad_enable_all": false, "is_show_interstitial_on_start": true,
                               "is_show_banner_on_game_view": true})");
    EXPECT_FALSE(AdIosUtil::getInstance().enable());
    EXPECT_FALSE(mediatorStarted());
    EXPECT_FALSE(loader->bannerTimerRunning());
}

TEST_F(ManifestLoader, StartUpBannerNeedsTheStartUpInterstitial) {
    struct Case {
        bool interstitial, banner, splash, promotion;
        bool timer, bannerNow, promotes;
    };
    // The timer needs both interstitial and banner. The banner is drawn at once if the splash is
    // gone as well, and the promotion also needs its own flag. In the third row the splash is up,
    // so the timer runs but there is no banner and no promotion yet.
    const Case cases[] = {
        {false, true, false, true, false, false, false},
        {true, false, false, true, false, false, false},
        {true, true, true, true, true, false, false},
        {true, true, false, false, true, true, false},
        {true, true, false, true, true, true, true},
    };
    for (const Case& c : cases) {
        restart();
        root.splash = c.splash;
        start();
        platform.log.lines.clear();
        nlohmann::json reply = {{"is_show_interstitial_on_start", c.interstitial},
                                {"is_show_banner_on_game_view", c.banner},
                                {"is_show_promotion_on_start", c.promotion}};
        platform.http.complete(reply.dump());
        std::string at = reply.dump() + (c.splash ? " splash up" : " splash gone");
        EXPECT_EQ(loader->bannerTimerRunning(), c.timer) << at;
        EXPECT_EQ(LibConsts::SCALE_Y == LibConsts::SCALE_Y_DEFAULT, c.bannerNow) << at;
        EXPECT_EQ(platform.log.has("tryPromotion"), c.promotes) << at;
    }
}

TEST_F(ManifestLoader, BannerTimerRedrawsEveryMinuteWhileActiveAndEndsWithTheLoader) {
    const int64_t minute = ManifestUtil_IOS::BANNER_REFRESH_MS;
    // Each step moves the clock on and gives the banner draws expected since the download ended.
    struct Step {
        int64_t ms;
        bool active;
        int draws;
    };
    struct Case {
        bool splash;
        int drawnAtOnce;
        std::vector<Step> steps;
    };
    // In the first case ticks fall at 1, 2, 3, 4 and 5 intervals. Those at 3 and 4 come while
    // inactive and draw nothing, so the count goes from 1 at once to 2, 3 and finally 4 at the
    // fifth tick.
    const Case cases[] = {
        {false,
         1,
         {{minute - 1, true, 1},
          {1, true, 2},
          {minute, true, 3},
          // Ticks in the background draw nothing, and coming back draws nothing by itself...
          {2 * minute, false, 3},
          {minute - 1, true, 3},
          // ...the timer kept its minute, so the next tick after the return draws again.
          {1, true, 4}}},
        // With the splash still up nothing is drawn at once; the timer runs all the same.
        {true, 0, {{minute, true, 1}, {minute, false, 1}, {minute, true, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.splash ? "splash up" : "splash gone");
        restart();
        root.splash = c.splash;
        start();
        platform.log.lines.clear();
        platform.http.complete(R"({"is_show_interstitial_on_start": true, "is_show_banner_on_game_view": true})");
        ASSERT_TRUE(loader->bannerTimerRunning());
        auto draws = [this] {
            int n = 0;
            // Adds one for each line that begins with this text. The log was emptied just before
            // the reply, so the count covers everything since the download ended.
            for (const auto& line : platform.log.lines) n += line.find("[Ios AdManager]\tshowBanner ") == 0;
            return n;
        };
        EXPECT_EQ(draws(), c.drawnAtOnce);
        int64_t elapsed = 0;
        for (const Step& step : c.steps) {
            // Set before the clock moves, so it holds for all ticks within the step. Both cases
            // end on an active step, which leaves the flag on for whatever follows.
            LibConsts::isActvated = step.active;
            platform.clock.advanceMs(step.ms);
            elapsed += step.ms;
            EXPECT_EQ(draws(), step.draws) << "at " << elapsed << " ms";
            EXPECT_TRUE(loader->bannerTimerRunning()) << "at " << elapsed << " ms";
        }
        EXPECT_TRUE(AdIosUtil::getInstance().isBannerShowed);

        // Under the sanitisers a tick reaching the destroyed loader would fail here.
        int before = draws();
        loader.reset();
        // Long enough for two more ticks, so a timer that outlived the loader would have had its
        // chance to draw.
        platform.clock.advanceMs(minute * 2);
        EXPECT_EQ(draws(), before);
    }
}

TEST_F(ManifestLoader, OutcomeAfterTheLoaderIsGoneIsIgnored) {
    start();
    loader.reset();
    platform.http.complete(R"({"hints_share": 1})");
    // The default value, not the 1 from the late reply, which must be neither applied, announced
    // nor stored.
    EXPECT_EQ(m().hints_share, 5);
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(storedCopy().is_null());
}

}  // namespace
}  // namespace pm::test
