/*
 * Checks how the game reads its device and locale, and how it behaves from launch through leaving
 * and returning. The first two tests feed tables of strings to plain functions and need no game.
 * The Startup tests drive a running game through its host and move its clock by hand, so time
 * limits are tested to the millisecond. Results are read from the static LibConsts, the log, the
 * audio and the dialog state.
 */
#include <nlohmann/json.hpp>
#include <tuple>

#include "tests/fakes/GameFixture.h"
#include "support/model/LibConsts.h"
#include "support/utils/DeviceUtil.h"
#include "support/utils/Dispatcher.h"
#include "platform/common/ConfiguredDevice.h"

namespace pm::test {

TEST(DeviceUtil, AppleModelsAndVersions) {
    struct Case {
        const char* os;
        bool ipad;
        bool low;
    };
    // The product number decides what is low: iPad2,5 is and iPad3,1 is not, iPhone3,1 is and
    // iPhone4,1 is not. An unreadable number, as in iPadX,1, still counts as an iPad but as a low
    // one, and a string without a known product is low and no iPad.
    const Case cases[] = {
        {"iPhone OS 7.0.4 iPad2,5", true, true},    {"iPhone OS 7.0.4 iPad3,1", true, false},
        {"iPhone OS 6.1.3 iPhone3,1", false, true}, {"iPhone OS 7.0.4 iPhone4,1", false, false},
        {"iPhone OS 7.0 iPhone10,1", false, true},  {"iPhone OS 6.1 iPod4,1", false, true},
        {"iPhone OS 7.1 iPod5,1", false, false},    {"iPhone OS 7.1 iPadX,1", true, true},
        {"iPhone OS 7.1 AppleTV3,1", false, true},  {"Android 4.4.2", false, true},
        {"iPhone OS", false, true},                 {"", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceUtil::isIpad(c.os), c.ipad) << c.os;
        EXPECT_EQ(DeviceUtil::isLowAppleProduct(c.os), c.low) << c.os;
    }
    // The version is what stands between the system name and the product; another system gives an
    // empty string.
    EXPECT_EQ(DeviceUtil::iosVersion("iPhone OS 6.1.3 iPhone5,1"), "6.1.3");
    EXPECT_EQ(DeviceUtil::iosVersion("Android 4.4"), "");
}

TEST(ConfiguredDevice, LocalesMapToTheGamesLanguageCodes) {
    // For Chinese without a script the region decides: TW, HK and MO give zh-TW, the others here
    // zh-CN. Suffixes such as .UTF-8 and @euro are dropped. A language the game lacks keeps its
    // own code, as de does, while C and an empty locale fall back to en.
    const std::pair<const char*, const char*> cases[] = {
        {"zh_CN.UTF-8", "zh-CN"}, {"zh_SG", "zh-CN"}, {"zh_TW", "zh-TW"}, {"zh_HK.UTF-8", "zh-TW"},
        {"zh_MO", "zh-TW"},       {"ru_RU.UTF-8", "ru"}, {"it_IT@euro", "it"}, {"en_GB", "en"},
        {"de_DE", "de"},          {"C", "en"},          {"", "en"},
        // The tags browsers send: a script subtag outweighs the region.
        {"zh-Hant-TW", "zh-TW"},  {"zh-Hant-HK", "zh-TW"}, {"zh-Hant", "zh-TW"}, {"zh-HK", "zh-TW"},
        {"zh-Hans-CN", "zh-CN"},  {"zh-Hans-HK", "zh-CN"}, {"zh", "zh-CN"},      {"ru-RU", "ru"},
    };
    for (auto [locale, code] : cases) EXPECT_EQ(languageFromLocale(locale), code) << locale;
}

class Startup : public GameFixture {};

TEST_F(Startup, SettingsAreFilledAndTheSplashCoversForFiveSeconds) {
    EXPECT_EQ(LibConsts::frameRate, 24);
    EXPECT_EQ(LibConsts::SPLASH_TIME, 5000);
    EXPECT_EQ(LibConsts::APP_NAME_EN, "Pellimore");
    EXPECT_EQ(LibConsts::SHARED_OBJECT_NAME, "pellimore_lek_so");
    EXPECT_FALSE(LibConsts::isDebug);
    EXPECT_EQ(LibConsts::root, &d());
    // The limit is exact: at 4999 ms the splash still shows, and one more millisecond removes it.
    run->clock().advanceMs(4999);
    EXPECT_TRUE(d().splashShown());
    run->clock().advanceMs(1);
    EXPECT_FALSE(d().splashShown());
}

TEST_F(Startup, IosVersionAndIpadMenuButton) {
    start("ipad", "iPhone OS 6.1.3 iPad3,1");
    EXPECT_TRUE(LibConsts::isIOS);
    EXPECT_FALSE(LibConsts::isIOS7);
    EXPECT_EQ(LibConsts::os_version, "6.1.3");
    EXPECT_EQ(d().obj("menuNupp")->canvasPos().x, 135);
    // LibConsts is static, so this second start must overwrite what the first left there: isIOS7
    // turns from false to true.
    start("iphone", "iPhone OS 7.0.4 iPhone4,1");
    EXPECT_TRUE(LibConsts::isIOS7);
    EXPECT_EQ(d().obj("menuNupp")->canvasPos().x, 10);
}

// Interstitial requests show in the log while the mediator has no configuration.
TEST_F(Startup, LongAbsenceAsksForOneInterstitial) {
    toTitle();
    mark();
    run->host().activate();  // nothing pending right after start-up
    EXPECT_FALSE(logged("showInterstitialAd"));

    struct Case {
        int64_t absenceMs;
        bool asks;
    };
    // The limit of 120000 ms is inclusive, so the two cases sit one millisecond apart on either
    // side of it.
    for (Case c : {Case{119999, false}, Case{120000, true}}) {
        run->host().deactivate();
        EXPECT_FALSE(LibConsts::isActvated);
        EXPECT_EQ(run->audio().volume(), 0);
        run->clock().advanceMs(c.absenceMs);
        // Marked after the wait, so that only lines written by the activation itself are searched.
        mark();
        run->host().activate();
        EXPECT_EQ(logged("showInterstitialAd"), c.asks) << c.absenceMs;
        EXPECT_EQ(run->audio().volume(), 1);
        EXPECT_TRUE(run->system().keepAwake());
    }
    mark();
    // No deactivation came in between: the request has used up the absence, and it must not ask
    // again.
    run->host().activate();  // a second activation after the same absence
    EXPECT_FALSE(logged("showInterstitialAd"));
}

TEST_F(Startup, ShorterAbsenceIsMeasuredFromTheSameDeactivation) {
    toTitle();
    run->host().deactivate();
    run->clock().advanceMs(60000);
    // A return after 60000 ms is below the limit and leaves the deactivation time standing. The
    // next activation therefore measures 60000 + 60000 = 120000 ms and asks.
    run->host().activate();
    run->clock().advanceMs(60000);
    mark();
    run->host().activate();
    EXPECT_TRUE(logged("showInterstitialAd"));
}

TEST_F(Startup, AssigningTheManifestFlagAlwaysAnnouncesIt) {
    int events = 0;
    Dispatcher::eventDispatcher().addEventListener(OrvEvent::LOAD_MANIFEST_AD_OK, [&](const OrvEvent& e) {
        ++events;
        // The event carries the assigned value as a std::any holding exactly a bool; any_cast
        // throws for another type.
        EXPECT_FALSE(std::any_cast<bool>(e.params));
    });
    LibConsts::setIsLoadMinifestOk(false);
    // The value does not change here, yet listeners must hear of it again, hence two events.
    LibConsts::setIsLoadMinifestOk(false);
    EXPECT_EQ(events, 2);
}

TEST_F(Startup, MenuKeyDoesNothingWithoutDebug) {
    toTitle();
    run->host().keyDown(DeviceKey::Menu);
    run->host().keyDown(DeviceKey::Home);
    EXPECT_FALSE(run->dialog().isOpen());
    EXPECT_FALSE(run->system().exitRequested());
    // Scene 2 is the title, so neither key has moved the game on.
    EXPECT_EQ(d().scene(), 2);
}

}  // namespace pm::test
