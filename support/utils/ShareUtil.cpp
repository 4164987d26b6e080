/*
 * Opens store, rating, walkthrough and share pages, and shows the prompts that lead to them.
 * Addresses are chosen from the platform, the target store, the player's location and the
 * configuration record, and then go through UrlGuard::open. Accepting a share prompt runs
 * yesShare, which schedules a "yesShare" event; the listener added by init answers it with
 * share_1, so init must run before such a prompt can lead to a share. The configuration record and
 * the statistics object may both be absent, and each use checks for that.
 */
#include "support/utils/ShareUtil.h"

#include <functional>
#include <vector>

#include "support/ads/model/AdManifest.h"
#include "support/analytics/MyStatistics.h"
#include "support/model/GameURLs.h"
#include "support/model/LibConsts.h"
#include "support/model/Settings.h"
#include "support/utils/Delay.h"
#include "support/utils/Log.h"
#include "support/utils/LocationUtil.h"
#include "support/utils/MyShare.h"
#include "support/utils/NativeUtil.h"
#include "support/utils/UrlGuard.h"

namespace pm {

namespace {

// The player-facing words of every prompt, one row per language; the first row serves every
// language that has no row of its own.
struct ShareTexts {
    // Compared as a whole with the current language, so a tag such as "en-US" matches no row.
    const char* language;
    // Held as a pointer so that the table needs only the string's address, whatever order the
    // static strings are initialized in; the name is read when a prompt is built.
    const std::string* appName;
    const char* sequelTitleBefore;
    const char* sequelTitleAfter;
    const char* sequelMessage;
    const char* rateForWalkthrough;
    const char* rewardFirst;
    const char* rewardSecond;
    const char* shareOnly;
    const char* helpTitle;
    const char* helpMessage;
    const char* helpNo;
    const char* helpYes;
    const char* boastOpening;
};

// Rows are filled by position, so a new field needs a value in each row at the same place. One
// left out at the end would be a null pointer, which must not reach the string concatenations
// below.
const ShareTexts kTexts[] = {
    {"en", &LibConsts::APP_NAME_EN, "Next ", "", "Continue to challenge the second part! ",
     "Give us 5 star rate, you will get walkthrough!", "Share the game to your friends, you will get ", " hint!",
     "Share the game to your friends!", "Ask For Help", "Tell your friends this game to ask for help!", "No", "Yes",
     "Try to beat my Highscore in: "},
    {"zh-CN", &LibConsts::APP_NAME_CN, "", "\t续集", "来继续挑战第二部吧! ", "给我们一个五星评价, 你将得到 通关秘籍!",
     "分享此游戏给你的朋友, 你将得到 ", " 个  提示!", "分享此游戏给你的朋友!", "寻求帮助",
     "将这个游戏告诉您的小伙伴们吧, 看小伙伴们能不能帮你解决这些难题哦.", "自食其力", "求助小伙伴",
     "小伙伴们, 快来挑战我的战绩吧: "},
    {"zh-TW", &LibConsts::APP_NAME_TW, "", "\t續集", "來繼續挑戰第二部吧! ", "给我们一个五星评价, 你將得到 通关秘籍!",
     "分享此遊戲給你的朋友, 你將得到", " 個 提示!", "分享此遊戲給你的朋友!", "尋求幫助",
     "將這個遊戲告訴您的小伙伴們吧, 看小伙伴們能不能幫你解決這些難題哦.", "自食其力", "求助小伙伴",
     "小伙伴們, 快來挑戰我的戰績吧: "},
    {"ru", &LibConsts::APP_NAME_RU, "новый ", "", "Чтобы продолжать оспаривать вторую часть этого! ",
     "Дайте нам 5 играют главные роли тариф, вы получите ответ!", "Поделиться этой игрой с друзьями, вы получите ",
     " намек!", "Поделиться этой игрой с друзьями!", "обратитесь за помощью",
     "Расскажите своим друзьям, эту игру, чтобы попросить о помощи!", "No", "Yes", "Попробуй побить мой рекорд: "},
    {"it", &LibConsts::APP_NAME_IT, "Next ", "", "Per continuare a sfidare la seconda parte! ",
     "Dacci tasso di 5 stelle, si otterrà risposta!", "Condividi questo gioco ai tuoi amici, otterrete ",
     " suggerimento!", "Condividi questo gioco ai tuoi amici!", "Cercate aiuto",
     "Dì ai tuoi amici questo gioco per chiedere aiuto!", "No", "Yes",
     "Prova a battere il mio punteggio più alto in: "},
};

// The reference leads into the static table, so callers may keep it as long as they like.
const ShareTexts& texts() {
    const std::string language = LocationUtil::language();
    for (const ShareTexts& t : kTexts) {
        if (language == t.language) return t;
    }
    return kTexts[0];
}

// The social sites' share pages; their hosts are fixed by the sites themselves.
constexpr const char* kTwitterShare = "https://twitter.com/share";
constexpr const char* kWeiboShare = "https://service.weibo.com/share/share.php";

// Bare pointers, owned by LibConsts and possibly null. The dialog callbacks ask for them again
// when the player answers instead of capturing them, since either object may have been replaced or
// dropped while the dialog was open.
const AdManifest* record() { return LibConsts::manifest.get(); }
MyStatistics* statistics() { return LibConsts::statistics.get(); }

bool isStore(const std::string& store) { return LibConsts::targetAppStore == store; }

std::string amazonPageOf(const std::string& id) {
    return Settings::get("store_host_amazon") + "/gp/mas/dl/android?p=" + id;
}
// An address with the store's own scheme and not a web page, so no host setting is involved.
std::string samsungLinkOf(const std::string& id) { return "samsungapps://ProductDetail/" + id; }

// Steps 2 and 3 of the more-games choice, which differ only for "apple" and "google".
std::string moreGamesFor(const AdManifest& r, const std::string& appleGoogleTarget) {
    if (isStore(LibConsts::TARGET_APP_STORE_APPLE) || isStore(LibConsts::TARGET_APP_STORE_GOOGLE)) {
        return appleGoogleTarget;
    }
    if (isStore(LibConsts::TARGET_APP_STORE_AMAZON)) return amazonPageOf(r.url_moregame_amazon);
    if (isStore(LibConsts::TARGET_APP_STORE_SAMSUNG)) return samsungLinkOf(r.url_moregame_samsung);
    return GameURLs::googlePlayPageOf(GameURLs::PLAY_APP_ID);
}

// This app's store link for the social share pages, by the target store alone.
std::string socialLink() {
    if (isStore(LibConsts::TARGET_APP_STORE_APPLE)) return GameURLs::getIosAppStoreProductUrl();
    if (isStore(LibConsts::TARGET_APP_STORE_AMAZON)) return GameURLs::getAmazonAppStoreProductUrl();
    return GameURLs::getGooglePlayProductUrl();
}

// Labels and callbacks are matched by position, so both lists must keep the same order: the
// refusing button first, with no callback, then the accepting one.
void ask(const std::string& title, const std::string& message, const std::string& no, const std::string& yes,
         std::function<void()> onYes) {
    MyDialogForIosAndAndroid::getInstance().showAlert(title, message, {no, yes}, {nullptr, std::move(onYes)});
}

}  // namespace

void ShareUtil::init() {
    // A second listener would start the share twice for one event.
    if (subscribed_) return;
    subscribed_ = true;
    Dispatcher::eventDispatcher().addEventListener("yesShare", [](const OrvEvent&) { getInstance().share_1(); });
}

void ShareUtil::MOREGAMES() {
    const AdManifest* r = record();
    if (!r) {
        Log::error("ShareUtil", "MOREGAMES", "no configuration record");
        return;
    }
    std::string address;
    // The order matters: for Google the all-apps flag wins over the single-target flag. On any
    // other store this flag has no effect; Amazon, for example, goes on to moreGamesFor and gets
    // its own page from either remaining branch.
    if (r->is_moregame_linkto_all_apps && isStore(LibConsts::TARGET_APP_STORE_GOOGLE)) {
        address = r->url_allgame;
    } else if (r->is_moregame_target_one) {
        address = moreGamesFor(*r, r->url_moregame);
    } else {
        address = moreGamesFor(*r, r->url_allgame);
    }
    Log::traced("ShareUtil", "MOREGAMES", address);
    UrlGuard::open(address, "MOREGAMES");
}

void ShareUtil::MOREGAMES_LIST() { MOREGAMES(); }

// Opens the same address on every store, unlike MOREGAMES.
void ShareUtil::ALL_GAMES() {
    const AdManifest* r = record();
    if (!r) {
        Log::error("ShareUtil", "ALL_GAMES", "no configuration record");
        return;
    }
    UrlGuard::open(r->url_allgame, "ALL_GAMES");
}

void ShareUtil::more_chartboost_game() { ALL_GAMES(); }

void ShareUtil::gotoMarket(const std::string& id) {
    std::string address;
    // The platform is tested before the location, so an iOS device in China still gets the Apple
    // page. With id 123 the address is the configured host followed by "/app/id123?ls=1&mt=8".
    if (LibConsts::isIOS) {
        if (!id.empty()) address = Settings::get("store_host_apple") + "/app/id" + id + "?ls=1&mt=8";
    } else if (LocationUtil::isLocatedInChina()) {
        // The id is ignored here and the record's sequel_app is opened as a complete address;
        // without a record the address stays empty and nothing opens.
        if (const AdManifest* r = record()) address = r->sequel_app;
    } else if (!id.empty()) {
        if (isStore(LibConsts::TARGET_APP_STORE_AMAZON)) {
            address = amazonPageOf(id);
        } else if (isStore(LibConsts::TARGET_APP_STORE_SAMSUNG)) {
            address = samsungLinkOf(id);
        } else {
            address = GameURLs::googlePlayPageOf(id);
        }
    }
    // A page of no app is no page: an empty id opens nothing.
    if (address.empty()) {
        Log::traced("gotoMarket", "no store id; nothing opened");
        return;
    }
    Log::traced("gotoMarket", address);
    UrlGuard::open(address, "gotoMarket");
}

// Goes to the more-games page when there is no record or its rating flag is off. It only opens a
// page; marking the app as rated is left to the caller, as walkthrough does.
void ShareUtil::rate() {
    Log::traced("ShareUtil", "rate");
    const AdManifest* r = record();
    if (!r || !r->is_enable_illegal_rate) {
        MOREGAMES();
        return;
    }
    std::string address;
    if (LibConsts::isIOS) {
        address = GameURLs::getIosAppStoreReviewUrl();
    } else if (isStore(LibConsts::TARGET_APP_STORE_AMAZON)) {
        address = GameURLs::getAmazonAppStoreReviewUrl();
    } else if (isStore(LibConsts::TARGET_APP_STORE_SAMSUNG)) {
        address = GameURLs::getSamsungAppStoreReviewUrl();
    } else {
        address = GameURLs::getGooglePlayReviewUrl();
    }
    Log::traced("ShareUtil", "rate", "review page", address);
    UrlGuard::open(address, "rate");
}

// A player already marked as rated goes straight to the walkthrough, and so does everyone when the
// record is absent or its rating flag is off. Otherwise a prompt is shown: refusing changes
// nothing, and accepting opens the rating page and sets the rated mark, so the walkthrough itself
// opens on the next call.
void ShareUtil::walkthrough() {
    MyStatistics* stats = statistics();
    const AdManifest* r = record();
    if (stats && stats->isRated()) {
        openWalkthrough();
    } else if (r && r->is_enable_illegal_rate) {
        ask("Rate", texts().rateForWalkthrough, "No", "Yes", [] {
            getInstance().rate();
            if (MyStatistics* s = statistics()) {
                s->setIsRated(true);
                s->setIsAlreadyClickRatePromt(true);
            }
        });
    } else {
        openWalkthrough();
    }
}

void ShareUtil::openWalkthrough() {
    if (const AdManifest* r = record()) {
        UrlGuard::open(r->walkthrough, "walkthrough");
    } else {
        Log::error("ShareUtil", "walkthrough", "no configuration record");
    }
    // Opening the walkthrough sets the rated mark too, so later calls take the first branch of
    // walkthrough.
    if (MyStatistics* s = statistics()) s->setIsRated(true);
}

std::pair<std::string, std::string> ShareUtil::sequelPromptTexts() {
    const ShareTexts& t = texts();
    const std::string& name = *t.appName;
    // For English and an app named Foo this gives the title "Next Foo" and the message "Continue
    // to challenge the second part! <<Foo>>". The std::string around "<<" is needed because two
    // plain character pointers cannot be added.
    return {t.sequelTitleBefore + name + t.sequelTitleAfter, t.sequelMessage + std::string("<<") + name + ">>"};
}

// True means that the prompt was shown, not that the player agreed. A refusal is not recorded, so
// the next call asks again.
bool ShareUtil::trySequel() {
    MyStatistics* stats = statistics();
    if (stats && stats->isAlreadyTrySequel()) {
        Log::traced("ShareUtil", "trySequel", "already accepted");
        return false;
    }
    Log::traced("ShareUtil", "trySequel");
    auto [title, message] = sequelPromptTexts();
    ask(title, message, "No", "Yes", [] {
            const AdManifest* r = record();
            // Without a record an empty id is passed, which gotoMarket answers by opening nothing.
            getInstance().gotoMarket(r ? r->sequel_app : "");
            if (MyStatistics* s = statistics()) s->setIsAlreadyTrySequel(true);
        });
    return true;
}

void ShareUtil::share_1() {
    Log::traced("share_1");
    const ShareTexts& t = texts();
    const std::string& name = *t.appName;
    const std::string platform = LibConsts::isIOS ? "ios" : "android";
    std::string link;
    if (LibConsts::isIOS) {
        // The link follows the platform first, then the location, then the store. In China it is
        // the record's app_link, and it stays empty when there is no record.
        link = GameURLs::getIosAppStoreProductUrl();
    } else if (LocationUtil::isLocatedInChina()) {
        if (const AdManifest* r = record()) link = r->app_link;
    } else if (isStore(LibConsts::TARGET_APP_STORE_AMAZON)) {
        link = GameURLs::getAmazonAppStoreProductUrl();
    } else {
        link = GameURLs::getGooglePlayProductUrl();
    }
    // In English on Android with an app named Foo the text reads "Try to beat my Highscore in:
    // #Foo# for android @ " followed by the link.
    std::string text = t.boastOpening + std::string("#") + name + "#" + " for " + platform + " @" + " " + link;
    MyShare::getInstance().shareText(name, text, "Share");
}

// The prompt only announces the number of hints, 0 when there is no record; nothing is granted
// here.
void ShareUtil::shareToGetReward() {
    const ShareTexts& t = texts();
    const AdManifest* r = record();
    std::string count = std::to_string(r ? configuredNumber(r->hints_share) : 0);
    ask("Share", t.rewardFirst + count + t.rewardSecond, "No", "Yes", [] { getInstance().yesShare(); });
}

void ShareUtil::share_only() {
    ask("Share", texts().shareOnly, "No", "Yes", [] { getInstance().yesShare(); });
}

void ShareUtil::askForHelp() {
    const ShareTexts& t = texts();
    ask(t.helpTitle, t.helpMessage, t.helpNo, t.helpYes, [] { getInstance().yesShare(); });
}

// The three share prompts all end here. The share text is not built in this call: the event is
// handed to Delay with 1000, and share_1 runs once the listener receives it.
void ShareUtil::yesShare() {
    Delay::doIt(1000, [] { Dispatcher::eventDispatcher().dispatchEvent(OrvEvent("yesShare")); });
    isShareShouldGetReward_ = true;
    if (MyStatistics* s = statistics()) s->setIsRated(true);
}

// Weibo serves players in China and Facebook everyone else; only the Weibo page carries the text.
void ShareUtil::share(const std::string& text) {
    LocationUtil::isLocatedInChina() ? shareOnWeibo(text) : shareOnFacebook(text);
}

// The text is left out of the address, which holds just the store link. FACEBOOK_URL must end in a
// slash, because the path is appended directly.
void ShareUtil::shareOnFacebook(const std::string&) {
    UrlGuard::open(GameURLs::FACEBOOK_URL + "sharer/sharer.php?u=" + socialLink(), "shareOnFacebook");
}

// The text parameter is sent even when it is empty, whereas shareOnWeibo leaves its title out in
// that case.
void ShareUtil::shareOnTwitter(const std::string& text) {
    UrlGuard::open(std::string(kTwitterShare) + "?text=" + text + "&url=" + socialLink(), "shareOnTwitter");
}

void ShareUtil::shareOnWeibo(const std::string& text) {
    std::string address = std::string(kWeiboShare) + "?appkey=&url=" + socialLink();
    if (!text.empty()) address += "&title=" + text;
    UrlGuard::open(address, "shareOnWeibo");
}

// Only announces that a share is complete; granting the reward is up to whoever listens for
// SHARE_COMPLETE.
void ShareUtil::giveShareReward() { Dispatcher::eventDispatcher().dispatchEvent(OrvEvent(OrvEvent::SHARE_COMPLETE)); }

// Sends the same event as giveShareReward, but through Delay with 6000. Calling both sends it
// twice.
void ShareUtil::delayToGiveShareReward() {
    Delay::doIt(6000, [] { Dispatcher::eventDispatcher().dispatchEvent(OrvEvent(OrvEvent::SHARE_COMPLETE)); });
}

}  // namespace pm
