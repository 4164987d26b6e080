/*
 * Runs the share, rating, sequel, walkthrough and more-games flows against fake platform services
 * and checks the exact texts, addresses and delays that come out. Each fixture holds a ShareWorld,
 * which registers the fake dialog and share utility, puts a default record and statistics into the
 * LibConsts globals, and then marks the list of opened addresses. A test sets language, store or
 * record first, calls a flow, and reads the outcome from the dialog, the opened addresses, the
 * recorded utility calls or the log. Tables that count opened addresses or calls use mark() in
 * each row, so a row sees just its own effects. Delays are checked by advancing the fake clock by
 * hand.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "support/ads/model/AdManifest.h"
#include "support/analytics/MyStatistics.h"
#include "support/component_buttons/HintBtn.h"
#include "support/component_buttons/RateBtn.h"
#include "support/component_shareBtn/ShareBtn.h"
#include "support/model/GameURLs.h"
#include "support/utils/MyShare.h"
#include "support/utils/UrlGuard.h"
#include "tests/fakes/TestPlatform.h"

namespace pm::test {
namespace {

// The library's platform plus an alert dialog, a share utility, the default record and the
// statistics, in the language and store each test sets.
struct ShareWorld {
    // Must stay the first member: the two references below bind to objects inside it, and members
    // are initialised in declaration order.
    TestPlatform platform;
    AlertDialog& dialog = platform.dialog;
    FakeExtension& utility = platform.shareUtility;

    // Both services have to be handed over with use(); a bare TestPlatform leaves the share layer
    // without a utility. The mark comes last, so the tests count from after the setup.
    ShareWorld() {
        platform.use(&Services::dialog, dialog);
        platform.use(&Services::shareUtility, utility);
        LibConsts::manifest = std::make_shared<AdManifest>();
        LibConsts::statistics = std::make_shared<MyStatistics>();
        LibConsts::statistics->initialize();
        platform.system.mark();
    }

    ShareUtil& share() { return ShareUtil::getInstance(); }
    // Dereferences the global pointer, so it must not be called once a test has reset
    // LibConsts::manifest to null.
    AdManifest& record() { return *LibConsts::manifest; }
    MyStatistics& stats() { return *LibConsts::statistics; }
    // Takes effect on the next call into the library: the tables switch language between calls on
    // the same ShareUtil and expect the new texts at once.
    void language(const std::string& code) { platform.device.lang = code; }
    std::vector<std::string> opened() const { return platform.system.openedSinceMark(); }
    // The address opened since the last mark, or "" when none or more than one was.
    std::string openedOne() const {
        // Zero and two addresses both give "", so a test that means "nothing opened" checks
        // opened().empty() instead.
        const auto& o = platform.system.openedSinceMark();
        return o.size() == 1 ? o.front() : "";
    }
    // Forgets opened addresses, log lines and utility calls together. The dialog, the statistics,
    // the record and the clock keep their state, so a flag set in one table row is still set in
    // the next.
    void mark() {
        platform.system.mark();
        platform.log.lines.clear();
        utility.calls.clear();
    }
    // The text handed to the share sheet by the last share, or "" when none was.
    std::string sharedText() const {
        // Searches from the newest call backwards, so a later toast or SMS does not hide the
        // share. The arguments are subject, text and caption, which puts the text at index 1.
        for (auto it = utility.calls.rbegin(); it != utility.calls.rend(); ++it) {
            if (it->name == "shareText" && it->args.size() == 3) return it->args[1].get<std::string>();
        }
        return "";
    }
};

const std::string kPlayPage = "https://play.google.com/store/apps/details?id=air.com.tov.escape.pellimore";
// The spaces in the maker's name are written as %20 because UrlGuard refuses an address that
// contains a raw space.
const std::string kDeveloperPage = "https://play.google.com/store/apps/developer?id=Tov%20Escape%20Games";

// GoogleTest builds a new fixture object for each test, so every test starts with a new default
// record and new statistics.
class ShareTexts : public ::testing::Test {
protected:
    ShareWorld w;
};

// Every prompt's words per language; "de" has no texts of its own and gets English.
TEST_F(ShareTexts, PromptsPerLanguage) {
    struct Case {
        const char* language;
        const char* sequelTitle;
        const char* sequelMessage;
        const char* rateMessage;
        const char* rewardMessage;
        const char* shareOnly;
        const char* helpTitle;
        // Checked per language for the help prompt alone; the sequel and rating prompts keep "No"
        // and "Yes" in every language.
        std::vector<std::string> helpButtons;
    };
    // The texts are compared exactly, so the tabs in the Chinese sequel titles and the double
    // space in the zh-CN reward message are part of the expectation.
    const Case cases[] = {
        {"en", "Next Pellimore", "Continue to challenge the second part! <<Pellimore>>",
         "Give us 5 star rate, you will get walkthrough!", "Share the game to your friends, you will get 5 hint!",
         "Share the game to your friends!", "Ask For Help", {"No", "Yes"}},
        {"zh-CN", "逃出佩利摩尔\t续集", "来继续挑战第二部吧! <<逃出佩利摩尔>>", "给我们一个五星评价, 你将得到 通关秘籍!",
         "分享此游戏给你的朋友, 你将得到 5 个  提示!", "分享此游戏给你的朋友!", "寻求帮助", {"自食其力", "求助小伙伴"}},
        {"zh-TW", "逃出佩利摩爾\t續集", "來繼續挑戰第二部吧! <<逃出佩利摩爾>>", "给我们一个五星评价, 你將得到 通关秘籍!",
         "分享此遊戲給你的朋友, 你將得到5 個 提示!", "分享此遊戲給你的朋友!", "尋求幫助", {"自食其力", "求助小伙伴"}},
        {"ru", "новый Pellimore", "Чтобы продолжать оспаривать вторую часть этого! <<Pellimore>>",
         "Дайте нам 5 играют главные роли тариф, вы получите ответ!",
         "Поделиться этой игрой с друзьями, вы получите 5 намек!", "Поделиться этой игрой с друзьями!",
         "обратитесь за помощью", {"No", "Yes"}},
        {"it", "Next Pellimore", "Per continuare a sfidare la seconda parte! <<Pellimore>>",
         "Dacci tasso di 5 stelle, si otterrà risposta!", "Condividi questo gioco ai tuoi amici, otterrete 5 suggerimento!",
         "Condividi questo gioco ai tuoi amici!", "Cercate aiuto", {"No", "Yes"}},
        {"de", "Next Pellimore", "Continue to challenge the second part! <<Pellimore>>",
         "Give us 5 star rate, you will get walkthrough!", "Share the game to your friends, you will get 5 hint!",
         "Share the game to your friends!", "Ask For Help", {"No", "Yes"}},
    };
    // Without this flag walkthrough() opens the video at once and shows no prompt, so the "Rate"
    // checks below would have no rating dialog to read.
    w.record().is_enable_illegal_rate = true;
    const std::vector<std::string> noYes = {"No", "Yes"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        w.language(c.language);
        // No button is pressed anywhere in this loop, so the sequel is never recorded as tried and
        // trySequel() returns true again for each language. Each later prompt takes the place of
        // the one before it, which is why the dialog is read right after each call.
        EXPECT_TRUE(w.share().trySequel());
        EXPECT_EQ(w.dialog.title(), c.sequelTitle);
        EXPECT_EQ(w.dialog.message(), c.sequelMessage);
        EXPECT_EQ(w.dialog.buttons(), noYes);
        w.share().walkthrough();
        // The titles "Rate" and "Share" are literals here because they stay English in every
        // language; only the messages come from the table.
        EXPECT_EQ(w.dialog.title(), "Rate");
        EXPECT_EQ(w.dialog.message(), c.rateMessage);
        EXPECT_EQ(w.dialog.buttons(), noYes);
        w.share().shareToGetReward();
        EXPECT_EQ(w.dialog.title(), "Share");
        EXPECT_EQ(w.dialog.message(), c.rewardMessage);
        w.share().share_only();
        EXPECT_EQ(w.dialog.title(), "Share");
        EXPECT_EQ(w.dialog.message(), c.shareOnly);
        w.share().askForHelp();
        EXPECT_EQ(w.dialog.title(), c.helpTitle);
        EXPECT_EQ(w.dialog.buttons(), c.helpButtons);
    }
}

TEST_F(ShareTexts, HelpMessagesPerLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"en", "Tell your friends this game to ask for help!"},
        {"zh-CN", "将这个游戏告诉您的小伙伴们吧, 看小伙伴们能不能帮你解决这些难题哦."},
        {"zh-TW", "將這個遊戲告訴您的小伙伴們吧, 看小伙伴們能不能幫你解決這些難題哦."},
        {"ru", "Расскажите своим друзьям, эту игру, чтобы попросить о помощи!"},
        {"it", "Dì ai tuoi amici questo gioco per chiedere aiuto!"},
        {"de", "Tell your friends this game to ask for help!"},
    };
    for (const auto& [language, message] : cases) {
        w.language(language);
        w.share().askForHelp();
        EXPECT_EQ(w.dialog.message(), message) << language;
    }
}

TEST_F(ShareTexts, BoastSharePerLanguageAndPlatform) {
    struct Case {
        const char* language;
        bool ios;
        std::string subject;
        std::string text;
    };
    // Feeds the iOS link: the iOS row expects id123456789 in its iTunes address.
    GameURLs::APPLE_APP_ID = "123456789";
    // Set to a different app so that its use shows. Only the zh-CN row expects other.app; the
    // other Android rows, zh-TW included, keep the game's own Play page.
    w.record().app_link = "https://play.google.com/store/apps/details?id=other.app";
    const Case cases[] = {
        {"en", false, "Pellimore", "Try to beat my Highscore in: #Pellimore# for android @ " + kPlayPage},
        {"de", false, "Pellimore", "Try to beat my Highscore in: #Pellimore# for android @ " + kPlayPage},
        {"en", true, "Pellimore",
         "Try to beat my Highscore in: #Pellimore# for ios @ https://itunes.apple.com/app/id123456789?mt=8"},
        {"zh-CN", false, "逃出佩利摩尔",
         "小伙伴们, 快来挑战我的战绩吧: #逃出佩利摩尔# for android @ https://play.google.com/store/apps/details?id=other.app"},
        {"zh-TW", false, "逃出佩利摩爾", "小伙伴們, 快來挑戰我的戰績吧: #逃出佩利摩爾# for android @ " + kPlayPage},
        {"ru", false, "Pellimore", "Попробуй побить мой рекорд: #Pellimore# for android @ " + kPlayPage},
        {"it", false, "Pellimore", "Prova a battere il mio punteggio più alto in: #Pellimore# for android @ " + kPlayPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        w.language(c.language);
        // Written for every row, because the global would otherwise stay true for the Android rows
        // that follow the iOS one.
        LibConsts::isIOS = c.ios;
        w.mark();
        w.share().share_1();
        // An assertion that stops the test, since the next line indexes the first call and would
        // read past the end of an empty list.
        ASSERT_EQ(w.utility.calls.size(), 1u);
        const auto& call = w.utility.calls[0];
        EXPECT_EQ(call.name, "shareText");
        EXPECT_EQ(call.args, (std::vector<nlohmann::json>{c.subject, c.text, "Share"}));
        EXPECT_TRUE(w.platform.log.has("share_1"));
    }
}

TEST_F(ShareTexts, AmazonBoastLinksTheAmazonPage) {
    // The store changes the link alone; the words still say "for android".
    LibConsts::targetAppStore = "amazon";
    w.share().share_1();
    EXPECT_EQ(w.sharedText(), "Try to beat my Highscore in: #Pellimore# for android @ "
                              "https://www.amazon.com/gp/mas/dl/android?p=air.com.tov.escape.pellimore");
}

class ShareStoreFlows : public ::testing::Test {
protected:
    ShareWorld w;
};

// gotoMarket() builds its address from the id it is given, while rate() ignores that id and goes
// to the review page of the game itself.
TEST_F(ShareStoreFlows, GotoMarketAndRatePerPlatformAndStore) {
    struct Case {
        bool ios;
        const char* store;
        std::string market;
        std::string review;
    };
    const std::string id = "913845207";
    // The iOS flag outranks the store: the first row names "google" and still expects iTunes. Off
    // iOS, "amazon" and "samsung" have their own address forms, and "apple" and "china" fall back
    // to Google Play. This test sets no Apple app id, and the expected iOS review address ends in
    // an empty id.
    const Case cases[] = {
        {true, "google", "https://itunes.apple.com/app/id913845207?ls=1&mt=8",
         "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/"
         "viewContentsUserReviews?onlyLatestVersion=false&type=Purple+Software&id="},
        {false, "google", "https://play.google.com/store/apps/details?id=913845207", kPlayPage + "&reviewId=0"},
        {false, "amazon", "https://www.amazon.com/gp/mas/dl/android?p=913845207",
         "https://www.amazon.com/gp/mas/dl/android?p=air.com.tov.escape.pellimore"},
        {false, "samsung", "samsungapps://ProductDetail/913845207",
         "samsungapps://ProductDetail/air.com.tov.escape.pellimore"},
        {false, "apple", "https://play.google.com/store/apps/details?id=913845207", kPlayPage + "&reviewId=0"},
        {false, "china", "https://play.google.com/store/apps/details?id=913845207", kPlayPage + "&reviewId=0"},
    };
    // With the flag off, rate() goes to the more-games link instead, so the review pages would not
    // be reached.
    w.record().is_enable_illegal_rate = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.store) + (c.ios ? " on iOS" : ""));
        LibConsts::isIOS = c.ios;
        LibConsts::targetAppStore = c.store;
        w.mark();
        w.share().gotoMarket(id);
        EXPECT_EQ(w.openedOne(), c.market);
        EXPECT_TRUE(w.platform.log.has("gotoMarket"));
        // Marked again because openedOne() returns "" once two addresses have been opened since
        // the mark.
        w.mark();
        w.share().rate();
        EXPECT_EQ(w.openedOne(), c.review);
    }
}

TEST_F(ShareStoreFlows, ChinaGotoMarketOpensTheSequelAddressWhateverTheId) {
    w.language("zh-CN");
    w.record().sequel_app = "https://play.google.com/store/apps/details?id=air.com.tov.escape.pellimore2";
    // In zh-CN the address comes from sequel_app and the id is not looked at, so even the empty id
    // opens a page. In the default language an empty id opens nothing.
    for (const char* id : {"913845207", ""}) {
        w.mark();
        w.share().gotoMarket(id);
        EXPECT_EQ(w.openedOne(), w.record().sequel_app) << id;
    }
}

TEST_F(ShareStoreFlows, GotoMarketWithoutAnIdOpensNothing) {
    w.share().gotoMarket();
    EXPECT_TRUE(w.opened().empty());
}

TEST_F(ShareStoreFlows, RateWithTheDefaultRecordOpensTheMoreGamesLink) {
    // The default record has the rating flag off, which turns rate() into the more-games flow.
    w.share().rate();
    EXPECT_EQ(w.openedOne(), kDeveloperPage);
}

TEST_F(ShareStoreFlows, MoreGamesChoices) {
    struct Case {
        bool allApps;
        bool targetOne;
        const char* store;
        std::string expected;
    };
    const std::string one = "https://play.google.com/store/apps/details?id=promoted.app";
    const std::string all = "https://play.google.com/store/apps/developer?id=Maker";
    // On google the all-apps flag wins, so true/true gives the full list; on apple the target-one
    // flag wins, so true/true gives the single game. With both flags off, google and apple both
    // open the full list. Amazon and samsung open their own promoted app and china opens this
    // game's Play page, whatever the flags in the rows say.
    const Case cases[] = {
        {true, false, "google", all},
        {true, true, "google", all},
        {true, true, "apple", one},
        {false, true, "google", one},
        {false, true, "apple", one},
        {false, true, "amazon", "https://www.amazon.com/gp/mas/dl/android?p=promoted.amazon"},
        {false, true, "samsung", "samsungapps://ProductDetail/promoted.samsung"},
        {false, true, "china", kPlayPage},
        {false, false, "google", all},
        {false, false, "apple", all},
        {true, false, "amazon", "https://www.amazon.com/gp/mas/dl/android?p=promoted.amazon"},
        {false, false, "samsung", "samsungapps://ProductDetail/promoted.samsung"},
        {false, false, "china", kPlayPage},
    };
    w.record().url_moregame = one;
    w.record().url_allgame = all;
    // The Amazon and Samsung fields hold bare app ids, which are put behind the store's prefix:
    // "promoted.amazon" becomes the address ending in ?p=promoted.amazon. The two fields above
    // hold whole addresses.
    w.record().url_moregame_amazon = "promoted.amazon";
    w.record().url_moregame_samsung = "promoted.samsung";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.store) + " all=" + std::to_string(c.allApps) + " one=" + std::to_string(c.targetOne));
        w.record().is_moregame_linkto_all_apps = c.allApps;
        w.record().is_moregame_target_one = c.targetOne;
        LibConsts::targetAppStore = c.store;
        w.mark();
        w.share().MOREGAMES();
        EXPECT_EQ(w.openedOne(), c.expected);
        w.mark();
        // Makes the same choice as MOREGAMES() in every row.
        w.share().MOREGAMES_LIST();
        EXPECT_EQ(w.openedOne(), c.expected);
        w.mark();
        // Opens url_allgame for every store and flag combination in the table.
        w.share().ALL_GAMES();
        EXPECT_EQ(w.openedOne(), all);
    }
}

TEST_F(ShareStoreFlows, DefaultMoreGamesIsTheMakersDeveloperPage) {
    w.share().MOREGAMES();
    EXPECT_EQ(w.openedOne(), kDeveloperPage);
    EXPECT_TRUE(w.platform.log.has("MOREGAMES"));
}

TEST_F(ShareStoreFlows, NoRecordOpensNothing) {
    // Leaves the global null, so w.record() is off limits for the rest of this test. The three
    // flows have to notice the missing record themselves and return without opening anything.
    LibConsts::manifest.reset();
    w.share().MOREGAMES();
    w.share().rate();
    w.share().ALL_GAMES();
    EXPECT_TRUE(w.opened().empty());
}

TEST_F(ShareStoreFlows, SocialSharePages) {
    struct Case {
        const char* store;
        const char* language;
        std::string link;
    };
    GameURLs::APPLE_APP_ID = "123456789";
    // Here the store name alone selects the link: "apple" gives the iTunes page although the iOS
    // flag is not set, unlike in gotoMarket(). Samsung gets the Play page rather than a
    // samsungapps address.
    const Case cases[] = {
        {"google", "en", kPlayPage},
        {"apple", "en", "https://itunes.apple.com/app/id123456789?mt=8"},
        {"amazon", "en", "https://www.amazon.com/gp/mas/dl/android?p=air.com.tov.escape.pellimore"},
        {"samsung", "zh-CN", kPlayPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        LibConsts::targetAppStore = c.store;
        w.language(c.language);
        w.mark();
        // The Facebook address carries just the link, so the text passed in does not show up in
        // it.
        w.share().shareOnFacebook("ignored");
        w.share().shareOnTwitter("Escape!");
        // An empty title leaves out the whole "&title=" part instead of sending it empty.
        w.share().shareOnWeibo("");
        w.share().shareOnWeibo("逃出");
        w.share().share("hi");
        // share() picks the network by language: Weibo with the text as title for zh-CN, Facebook
        // without the text otherwise.
        const std::string shareDefault = std::string(c.language) == "zh-CN"
                                             ? "https://service.weibo.com/share/share.php?appkey=&url=" + c.link + "&title=hi"
                                             : "https://www.facebook.com/sharer/sharer.php?u=" + c.link;
        // Compares the complete list in call order, so an extra, lost or swapped page fails as
        // well as a wrong address. The title 逃出 is expected unescaped.
        EXPECT_EQ(w.opened(), (std::vector<std::string>{
                                  "https://www.facebook.com/sharer/sharer.php?u=" + c.link,
                                  "https://twitter.com/share?text=Escape!&url=" + c.link,
                                  "https://service.weibo.com/share/share.php?appkey=&url=" + c.link,
                                  "https://service.weibo.com/share/share.php?appkey=&url=" + c.link + "&title=逃出",
                                  shareDefault,
                              }));
    }
}

class ShareUrlGuard : public ::testing::Test {
protected:
    ShareWorld w;
    // Counts log entries that mention UrlGuard. mark() clears the log, so the number covers the
    // current row alone.
    int refusals() const { return w.platform.log.count("UrlGuard"); }
};

TEST_F(ShareUrlGuard, SchemesAndCharacters) {
    // Scheme names match in any letter case, as the HTTPS row shows. Spaces, control characters
    // and 0x7f are refused wherever they stand, a leading space included, while the bytes of UTF-8
    // text such as 逃出 must pass. An address without a scheme is refused too.
    const std::pair<const char*, bool> cases[] = {
        {"http://example.com/", true},
        {"HTTPS://example.com/", true},
        {"market://details?id=a.b", true},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"samsungapps://ProductDetail/a.b", true},
        {"https://example.com/a?title=逃出", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"data:text/html,hi", false},
        {"intent://scan#Intent;end", false},
        {"", false},
        {"example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nSet-Cookie:x", false},
        {"https://example.com/\t", false},
        {"https://example.com/\x7f", false},
        {" https://example.com/", false},
    };
    for (const auto& [address, allowed] : cases) EXPECT_EQ(UrlGuard::allows(address), allowed) << address;
}

TEST_F(ShareUrlGuard, ConfiguredUnsafeAddressesAreRefusedWithOneLine) {
    // configure plants the bad value in the record and flow runs the call that would open it. Rows
    // with an empty configure pass the bad characters as an argument instead.
    struct Case {
        const char* what;
        std::function<void(AdManifest&)> configure;
        std::function<void(ShareUtil&)> flow;
    };
    // All rows share one world, so bad values from earlier rows stay in the record. The "more
    // games" row can plant its address in url_allgame because the default flags lead MOREGAMES()
    // there. The "walkthrough" row relies on the rating flag being off, since a prompt would come
    // before the address otherwise.
    const Case cases[] = {
        {"more games", [](AdManifest& r) { r.url_allgame = "javascript:alert(1)"; }, [](ShareUtil& s) { s.MOREGAMES(); }},
        {"all games", [](AdManifest& r) { r.url_allgame = "file:///etc/passwd"; }, [](ShareUtil& s) { s.ALL_GAMES(); }},
        {"walkthrough", [](AdManifest& r) { r.walkthrough = "file:///etc/passwd"; }, [](ShareUtil& s) { s.walkthrough(); }},
        {"china store page", [](AdManifest& r) { r.sequel_app = "javascript:alert(1)"; },
         [](ShareUtil& s) { s.gotoMarket("1"); }},
        {"twitter text with a space", [](AdManifest&) {}, [](ShareUtil& s) { s.shareOnTwitter("beat me"); }},
        {"weibo title with a newline", [](AdManifest&) {}, [](ShareUtil& s) { s.shareOnWeibo("a\nb"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // gotoMarket() reads sequel_app only in Chinese, so that row needs zh-CN and the rest go
        // back to English. The name is wrapped in std::string to compare its characters; two char
        // pointers would compare addresses.
        w.language(std::string(c.what) == "china store page" ? "zh-CN" : "en");
        c.configure(w.record());
        w.mark();
        c.flow(w.share());
        EXPECT_TRUE(w.opened().empty());
        // Exactly one refusal also shows that no second address is tried after the first is turned
        // down.
        EXPECT_EQ(refusals(), 1);
        EXPECT_FALSE(w.dialog.isOpen());
    }
}

class ShareWalkthrough : public ::testing::Test {
protected:
    ShareWorld w;
    // The address that walkthrough() opens with the default record.
    const std::string video = "https://www.youtube.com/watch?v=Pm4Wq7Xk2Ld";
};

TEST_F(ShareWalkthrough, WithoutRatingPromptOpensAtOnceAndCountsAsRated) {
    w.share().walkthrough();
    EXPECT_EQ(w.openedOne(), video);
    EXPECT_FALSE(w.dialog.isOpen());
    // Opening the video is enough to set the rated state, although no rating page was shown.
    EXPECT_TRUE(w.stats().isRated());
}

// The prompt and the video take two taps: the first tap only asks, Yes opens the review page and
// stores the rated state, and that state lets the second tap skip the prompt.
TEST_F(ShareWalkthrough, RatingPromptYesRatesThenNextTapOpensTheVideo) {
    w.record().is_enable_illegal_rate = true;
    w.share().walkthrough();
    EXPECT_TRUE(w.opened().empty());
    // Buttons are numbered in the order shown, so with {"No", "Yes"} index 1 is Yes and index 0 is
    // No.
    ASSERT_TRUE(w.dialog.press(1));
    EXPECT_EQ(w.openedOne(), kPlayPage + "&reviewId=0");
    EXPECT_TRUE(w.stats().isRated());
    EXPECT_TRUE(w.stats().isAlreadyClickRatePromt());
    // Drops the review page from the count, so that openedOne() can see the video alone.
    w.mark();
    w.share().walkthrough();
    EXPECT_FALSE(w.dialog.isOpen());
    EXPECT_EQ(w.openedOne(), video);
}

TEST_F(ShareWalkthrough, RatingPromptNoChangesNothing) {
    w.record().is_enable_illegal_rate = true;
    w.share().walkthrough();
    ASSERT_TRUE(w.dialog.press(0));
    EXPECT_TRUE(w.opened().empty());
    EXPECT_FALSE(w.stats().isRated());
    // Since No stored nothing, the next tap has to ask again rather than open the video.
    w.share().walkthrough();
    EXPECT_TRUE(w.dialog.isOpen());
}

class ShareSequel : public ::testing::Test {
protected:
    ShareWorld w;
};

TEST_F(ShareSequel, YesOpensTheSequelOnceAndForAll) {
    ASSERT_TRUE(w.share().trySequel());
    ASSERT_TRUE(w.dialog.press(1));
    EXPECT_EQ(w.openedOne(), "https://play.google.com/store/apps/details?id=air.com.tov.escape.pellimore2");
    // Only Yes sets this flag, and it is what makes trySequel() return false and stay silent from
    // then on.
    EXPECT_TRUE(w.stats().isAlreadyTrySequel());
    EXPECT_FALSE(w.share().trySequel());
    EXPECT_FALSE(w.dialog.isOpen());
}

TEST_F(ShareSequel, NoAsksAgainNextTime) {
    ASSERT_TRUE(w.share().trySequel());
    ASSERT_TRUE(w.dialog.press(0));
    EXPECT_TRUE(w.opened().empty());
    EXPECT_FALSE(w.stats().isAlreadyTrySequel());
    // The return value tells the caller whether a prompt was put up, so it is true again after a
    // No.
    EXPECT_TRUE(w.share().trySequel());
    EXPECT_TRUE(w.dialog.isOpen());
}

class SharePrompts : public ::testing::Test {
protected:
    ShareWorld w;
};

TEST_F(SharePrompts, YesSharesASecondLaterAndCountsAsRated) {
    w.share().init();
    w.share().share_only();
    ASSERT_TRUE(w.dialog.press(1));
    // The reward and rated states are set as soon as Yes is pressed, before the share itself goes
    // out.
    EXPECT_TRUE(w.share().isShareShouldGetReward());
    EXPECT_TRUE(w.stats().isRated());
    // Tests both sides of the 1000 ms delay: nothing has been shared at 999 ms, and one more
    // millisecond sends it.
    w.platform.clock.advanceMs(999);
    EXPECT_EQ(w.sharedText(), "");
    w.platform.clock.advanceMs(1);
    EXPECT_EQ(w.sharedText(), "Try to beat my Highscore in: #Pellimore# for android @ " + kPlayPage);
}

TEST_F(SharePrompts, NoSharesNothing) {
    w.share().init();
    w.share().shareToGetReward();
    ASSERT_TRUE(w.dialog.press(0));
    // Runs well past the one-second delay, so a share wrongly scheduled by No would have shown up
    // by now.
    w.platform.clock.advanceMs(2000);
    EXPECT_TRUE(w.utility.calls.empty());
    EXPECT_FALSE(w.share().isShareShouldGetReward());
    EXPECT_FALSE(w.stats().isRated());
}

TEST_F(SharePrompts, ShareRewardAnnouncements) {
    std::vector<int64_t> heardAt;
    // Notes the fake time at which each announcement arrives, which tells the immediate one from
    // the delayed one.
    Dispatcher::eventDispatcher().addEventListener(OrvEvent::SHARE_COMPLETE,
                                                   [&](const OrvEvent&) { heardAt.push_back(w.platform.clock.nowMs()); });
    w.share().giveShareReward();
    w.share().delayToGiveShareReward();
    w.platform.clock.advanceMs(7000);
    // giveShareReward() announces at once, at time 0, and the delayed call 6000 ms later. The
    // clock is moved 7000 ms in one step, yet the listener reads 6000, because a timer runs at its
    // own due time.
    EXPECT_EQ(heardAt, (std::vector<int64_t>{0, 6000}));
}

TEST(MyShareLayer, PassesEveryCallToTheUtility) {
    ShareWorld w;
    MyShare& share = MyShare::getInstance();
    share.shareText("s", "t", "c");
    share.shareImage("a", "b", "c", "d");
    share.toast("hello");
    share.toast("longer", true);
    share.sendSMS("a");
    using Args = std::vector<nlohmann::json>;
    // The table also pins the default arguments: toast("hello") arrives with false as its second
    // argument, and sendSMS("a") with an empty second string.
    const std::vector<std::pair<std::string, Args>> expected = {
        {"shareText", {"s", "t", "c"}}, {"shareImage", {"a", "b", "c", "d"}}, {"toast", {"hello", false}},
        {"toast", {"longer", true}},    {"sendSMS", {"a", ""}},
    };
    // Stops the test when the counts differ, because the loop indexes both lists by the same
    // position.
    ASSERT_EQ(w.utility.calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(w.utility.calls[i].name, expected[i].first);
        EXPECT_EQ(w.utility.calls[i].args, expected[i].second);
    }
    share.dispose();
    EXPECT_TRUE(w.utility.disposed);
}

TEST(MyShareLayer, WithoutAUtilityNothingBreaks) {
    // A platform on its own, without the use() calls of ShareWorld, so no share utility is
    // registered. The call has to end in a log line instead of reaching for a missing object.
    TestPlatform platform;
    MyShare::getInstance().shareText("s", "t", "c");
    EXPECT_TRUE(platform.log.has("no share utility"));
}

class ShareButtons : public ::testing::Test {
protected:
    ShareWorld w;
};

TEST_F(ShareButtons, HintButtonRestsForASecondAfterATap) {
    HintBtn hint;
    EXPECT_TRUE(hint.tap());
    EXPECT_EQ(w.opened().size(), 1u);
    // A tap that was taken switches the button off and dims it to 0.25 until its timer ends.
    EXPECT_FALSE(hint.takesTaps());
    EXPECT_DOUBLE_EQ(hint.alpha(), 0.25);
    w.platform.clock.advanceMs(999);
    // A refused tap returns false and opens nothing, so the count stays at one until the full 1000
    // ms have passed.
    EXPECT_FALSE(hint.tap());
    EXPECT_EQ(w.opened().size(), 1u);
    w.platform.clock.advanceMs(1);
    EXPECT_TRUE(hint.takesTaps());
    EXPECT_DOUBLE_EQ(hint.alpha(), 1);
    EXPECT_TRUE(hint.tap());
    EXPECT_EQ(w.opened().size(), 2u);
}

TEST_F(ShareButtons, HintButtonGoneBeforeItWakes) {
    {
        // The inner block destroys the button while its one-second timer is still pending.
        HintBtn hint;
        hint.tap();
    }
    // The wake-up timer must find the button gone, not touch freed memory (the sanitizer watches).
    w.platform.clock.advanceMs(1000);
    EXPECT_EQ(w.opened().size(), 1u);
}

TEST_F(ShareButtons, RateButtonShowsOnlyWhenTheRecordAllowsRating) {
    struct Case {
        const char* what;
        bool record;
        bool illegalRate;
        bool visible;
    };
    const Case cases[] = {
        {"default record", true, false, false}, {"rating allowed", true, true, true}, {"no record", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record has to be in place before the button is built, as visibility is checked
        // straight after construction. The flag is set through the global on the next line, and
        // only when there is a record to hold it; in the "no record" row its value goes unused.
        LibConsts::manifest = c.record ? std::make_shared<AdManifest>() : nullptr;
        if (c.record) LibConsts::manifest->is_enable_illegal_rate = c.illegalRate;
        w.mark();
        RateBtn button;
        EXPECT_EQ(button.visible(), c.visible);
        // A hidden button refuses the tap, so one expected value covers visibility, the result of
        // the tap and whether an address opens.
        EXPECT_EQ(button.tap(), c.visible);
        EXPECT_EQ(w.opened().size(), c.visible ? 1u : 0u);
    }
}

TEST_F(ShareButtons, ShareButtonArmsWhenFirstShown) {
    ShareBtn button;
    EXPECT_FALSE(button.tap());
    EXPECT_TRUE(w.utility.calls.empty());
    button.shown();
    // Shown a second time on purpose: arming must not add up, so the single tap below still shares
    // exactly once.
    button.shown();
    EXPECT_TRUE(button.tap());
    EXPECT_EQ(w.utility.calls.size(), 1u);
}

}  // namespace
}  // namespace pm::test
