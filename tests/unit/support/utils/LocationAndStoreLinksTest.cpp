/*
 * Checks how the device language decides the three region tests, and how store addresses are built
 * from the app ids, the iOS 7 flag and the settings. Apart from the test without a device, a
 * TestPlatform is set up first, and then the statics of GameURLs and LibConsts that the call
 * depends on. An id or flag changed between two calls shows in the next address. The Facebook test
 * opens a page; the other address tests compare returned strings.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>

#include "tests/fakes/TestPlatform.h"
#include "support/model/GameURLs.h"
#include "support/utils/LocationUtil.h"

namespace pm::test {
namespace {

// Codes are compared exactly, including case, separator and length. So zh-CN is China, while zh,
// zh-cn, zh_CN and zh-CN with a trailing space match none of the three.
TEST(LocationUtil, OnlyWholeCodesCount) {
    struct Case {
        const char* language;
        bool china, taiwan, russian;
    };
    const Case cases[] = {
        {"zh-CN", true, false, false}, {"zh-TW", false, true, false}, {"ru", false, false, true},
        {"zh", false, false, false},   {"zh-HK", false, false, false}, {"zh-cn", false, false, false},
        {"zh_CN", false, false, false}, {"zh-CN ", false, false, false}, {"ru-RU", false, false, false},
        {"en", false, false, false},   {"", false, false, false},
    };
    TestPlatform platform;
    for (const Case& c : cases) {
        // The language changes on one live platform, so an answer remembered from an earlier row
        // would fail the next one.
        platform.device.lang = c.language;
        EXPECT_EQ(LocationUtil::language(), c.language);
        EXPECT_EQ(LocationUtil::isLocatedInChina(), c.china) << c.language;
        EXPECT_EQ(LocationUtil::isLocatedInTaiwan(), c.taiwan) << c.language;
        EXPECT_EQ(LocationUtil::isLocatedInRussian(), c.russian) << c.language;
    }
}

TEST(LocationUtil, NoDeviceIsNoLanguage) {
    // An empty Services holds no device. The language then falls back to the empty string, which
    // is no region's code.
    installServices(Services{});
    EXPECT_EQ(LocationUtil::language(), "");
    EXPECT_FALSE(LocationUtil::isLocatedInChina());
}

class StoreLinks : public ::testing::Test {
protected:
    TestPlatform platform;
};

TEST_F(StoreLinks, AddressesOfEveryStore) {
    // Set before the table, because the addresses are built while the table is being initialised.
    GameURLs::APPLE_APP_ID = "123456789";
    const std::pair<std::string, std::string> cases[] = {
        {GameURLs::getGooglePlayProductUrl(), "https://play.google.com/store/apps/details?id=air.com.tov.escape.pellimore"},
        {GameURLs::getGooglePlayReviewUrl(),
         "https://play.google.com/store/apps/details?id=air.com.tov.escape.pellimore&reviewId=0"},
        {GameURLs::getAmazonAppStoreProductUrl(), "https://www.amazon.com/gp/mas/dl/android?p=air.com.tov.escape.pellimore"},
        {GameURLs::getAmazonAppStoreReviewUrl(), "https://www.amazon.com/gp/mas/dl/android?p=air.com.tov.escape.pellimore"},
        {GameURLs::getSamsungAppStoreReviewUrl(), "samsungapps://ProductDetail/air.com.tov.escape.pellimore"},
        {GameURLs::getIosAppStoreProductUrl(), "https://itunes.apple.com/app/id123456789?mt=8"},
        {GameURLs::googlePlayDeveloperPageOf("Tov Escape Games"),
         "https://play.google.com/store/apps/developer?id=Tov%20Escape%20Games"},
    };
    for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

TEST_F(StoreLinks, IosReviewLinkDependsOnIos7) {
    GameURLs::APPLE_APP_ID = "123456789";
    // One id gives two addresses: the app page with the affiliate token while the flag is on, the
    // review page when it is off.
    LibConsts::isIOS7 = true;
    EXPECT_EQ(GameURLs::getIosAppStoreReviewUrl(), "itms-apps://itunes.apple.com/app/id123456789?at=10lR4k");
    LibConsts::isIOS7 = false;
    EXPECT_EQ(GameURLs::getIosAppStoreReviewUrl(),
              "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews"
              "?onlyLatestVersion=false&type=Purple+Software&id=123456789");
    // regex_match covers the whole string, so the token must be exactly six letters or digits.
    EXPECT_TRUE(std::regex_match(Settings::get("itunes_affiliate_token"), std::regex("[A-Za-z0-9]{6}")));
}

TEST_F(StoreLinks, IdsAreReadAtTheMomentOfTheCall) {
    // After reset() both ids are empty, and the builders still return an address with nothing in
    // the id's place.
    GameURLs::reset();
    EXPECT_EQ(GameURLs::getGooglePlayProductUrl(), "https://play.google.com/store/apps/details?id=");
    EXPECT_EQ(GameURLs::getIosAppStoreProductUrl(), "https://itunes.apple.com/app/id?mt=8");
    // The Samsung address uses the Play id too, so this one field is enough to change it.
    GameURLs::PLAY_APP_ID = "air.other";
    EXPECT_EQ(GameURLs::getSamsungAppStoreReviewUrl(), "samsungapps://ProductDetail/air.other");
}

TEST(StoreLinksSettings, HostsComeFromTheSettings) {
    // The Apple host is given with http, yet the review link keeps only its host and port and puts
    // itms-apps in front.
    TestPlatform platform(true, {{"store_host_google", "http://127.0.0.1:8080"},
                                 {"store_host_apple", "http://127.0.0.1:8081"}});
    GameURLs::APPLE_APP_ID = "1";
    LibConsts::isIOS7 = true;
    EXPECT_EQ(GameURLs::getGooglePlayProductUrl(), "http://127.0.0.1:8080/store/apps/details?id=air.com.tov.escape.pellimore");
    EXPECT_EQ(GameURLs::getIosAppStoreReviewUrl(), "itms-apps://127.0.0.1:8081/app/id1?at=10lR4k");
}

TEST_F(StoreLinks, FacebookHandlerOpensTheHomePage) {
    GameURLs::facebookHandler();
    EXPECT_EQ(platform.system.openedSinceMark(), std::vector<std::string>{GameURLs::FACEBOOK_URL});
}

}  // namespace
}  // namespace pm::test
