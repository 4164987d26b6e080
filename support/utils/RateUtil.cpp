/*
 * Fills the prompt texts for the current language, then drives the platform's rate dialog service.
 * The order matters: init must run before show, which reuses the stored texts and would otherwise
 * pass empty ones. Two per-run flags limit launch reports and prompts to one each, and init clears
 * both.
 */
#include "support/utils/RateUtil.h"

#include "support/model/GameURLs.h"
#include "support/model/LibConsts.h"
#include "platform/Services.h"
#include "support/utils/Log.h"
#include "support/utils/LocationUtil.h"

namespace pm {

namespace {

// The prompt's words per language; the first row serves every language without a row.
struct RateTexts {
    const char* language;
    // A pointer to the name, so the string is read when init runs and not when this table is
    // built.
    const std::string* appName;
    const char* message;
    const char* rate;
    const char* remind;
    const char* cancel;
};

const RateTexts kTexts[] = {
    {"en", &LibConsts::APP_NAME_EN, "Like our game? Give us a 5 star review!", "Rate Now", "Ask Me Later",
     "Don't ask again"},
    {"zh-CN", &LibConsts::APP_NAME_CN, "喜欢我们的游戏吗？请给我们一个五星评价。", "评价", "以后再说", "取消"},
    {"zh-TW", &LibConsts::APP_NAME_TW, "喜歡我們的遊戲嗎？請給我們一個五星評價。", "評價", "以後再說", "取消"},
    {"ru", &LibConsts::APP_NAME_RU, "Как нашей игре? Дайте нам 5-звездочный отзыв!", "скорость", "Напомнить позже",
     "отменить"},
    {"it", &LibConsts::APP_NAME_IT, "Ti piace il nostro gioco? Dacci un giudizio a 5 stelle!", "tasso",
     "Ricorda in seguito", "cancellare"},
};

constexpr int kUsesUntilPrompt = 5;
constexpr int kDaysUntilPrompt = 0;
constexpr int kRemindDays = 0;

const RateTexts& textsFor(const std::string& language) {
    for (const RateTexts& t : kTexts) {
        if (language == t.language) return t;
    }
    // The first row is the fallback, so English must stay on top.
    return kTexts[0];
}

}  // namespace

void RateUtil::init() {
    isAlreadyShow = false;
    isAlreadyOnLaunch = false;
    const RateTexts& t = textsFor(LocationUtil::language());
    messageTitle = *t.appName;
    message = t.message;
    rateButtonLabel = t.rate;
    remindButtonLabel = t.remind;
    cancelButtonLabel = t.cancel;
    // The texts are already stored at this point, so they are filled in even on a platform without
    // the service.
    IRateDialogService* service = services().rateDialog;
    if (!service) {
        Log::traced("RateUtil", "init: no rate dialog service");
        return;
    }
    service->create(GameURLs::APPLE_APP_ID, messageTitle, message, rateButtonLabel, remindButtonLabel,
                    cancelButtonLabel, kUsesUntilPrompt, kDaysUntilPrompt, kRemindDays);
}

void RateUtil::onAppActivate() {
    if (isAlreadyOnLaunch) return;
    // Set before the service is looked up, so the one report of the run is used up even when there
    // is no service.
    isAlreadyOnLaunch = true;
    if (IRateDialogService* service = services().rateDialog) service->appLaunched();
}

bool RateUtil::show() {
    Log::traced("Rate Show");
    IRateDialogService* service = services().rateDialog;
    // The null test must come before ratedThisVersion. A refusal leaves the flag alone, so a later
    // call in the same run may still ask.
    if (isAlreadyShow || !service || service->ratedThisVersion()) return false;
    service->showPrompt(messageTitle, message, rateButtonLabel, remindButtonLabel, cancelButtonLabel);
    isAlreadyShow = true;
    return true;
}

}  // namespace pm
