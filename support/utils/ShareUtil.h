#pragma once

#include <memory>
#include <string>
#include <utility>

#include "support/utils/Dispatcher.h"
#include "support/utils/Singleton.h"

namespace pm {

// Every flow that sends the player out of the game: store pages, the review page, the sequel, the
// walkthrough video and the share sheet. Prompts are asked in the native alert, first button
// declining; the configuration record and the statistics are read at the moment of use.
class ShareUtil : public Singleton<ShareUtil> {
public:
    // Subscribes the boast share to "yesShare" on the shared dispatcher (once).
    void init();

    // Opens the more-games link the record and the target store choose.
    void MOREGAMES();
    // The same as MOREGAMES.
    void MOREGAMES_LIST();
    // Opens the record's url_allgame.
    void ALL_GAMES();
    // The same as ALL_GAMES.
    void more_chartboost_game();

    // Opens the store page of `id` for this platform and store (zh-CN: the record's sequel_app).
    void gotoMarket(const std::string& id = "");
    // Opens the review page, or the more-games link when the record forbids asking for ratings.
    void rate();
    // The hint flow: the walkthrough video, asking for a rating first when allowed and not yet rated.
    void walkthrough();
    // Offers the sequel unless it was accepted before; true when the prompt was shown.
    bool trySequel();
    // The sequel prompt's title and message in the device language (the promotion prompt shares them).
    static std::pair<std::string, std::string> sequelPromptTexts();
    // Hands the boast text with this app's store link to the share sheet.
    void share_1();

    // Asks to share for `hints_share` hints.
    void shareToGetReward();
    // Asks to share.
    void share_only();
    // Asks to tell friends, in the localized help wording.
    void askForHelp();
    // The accepting step of the share prompts: the share sheet 1000 ms later, the player counted as rated.
    void yesShare();

    // Opens the Weibo share page for zh-CN, else the Facebook one.
    void share(const std::string& text = "");
    // Opens Facebook's share page for this app's link.
    void shareOnFacebook(const std::string& text = "");
    // Opens Twitter's share page with `text` and this app's link.
    void shareOnTwitter(const std::string& text = "");
    // Opens Weibo's share page with this app's link and `text` as the title when given.
    void shareOnWeibo(const std::string& text = "");

    // Announces SHARE_COMPLETE on the shared dispatcher.
    void giveShareReward();
    // Announces SHARE_COMPLETE 6000 ms from now.
    void delayToGiveShareReward();

    // Set when the player accepted a share prompt.
    bool isShareShouldGetReward() const { return isShareShouldGetReward_; }

private:
    bool subscribed_ = false;
    bool isShareShouldGetReward_ = false;

    void openWalkthrough();
};

}  // namespace pm
