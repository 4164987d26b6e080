/*
 * Shows native alerts, and the quit dialog built on them. exitGame() picks a row of texts by
 * language and passes three labels with three actions in the same order to showAlert(), whose
 * callback turns the pressed button's index back into an action. Without a dialog service only a
 * log line is written.
 */
#include "support/utils/NativeUtil.h"

#include "platform/Services.h"
#include "support/utils/LocationUtil.h"
#include "support/utils/Log.h"
#include "support/utils/ShareUtil.h"

namespace pm {

namespace {

// The quit dialog's words; English is also the fallback for every other language.
struct QuitTexts {
    const char* language;
    const char* title;
    const char* message;
    const char* moreGames;
    const char* yes;
    const char* no;
};

// quitTexts() falls back to the first row, so English must stay there; codes are matched whole,
// and "zh" alone gets English.
constexpr QuitTexts kQuitTexts[] = {
    {"en", "Quit Game", "Are you sure you want to quit the game?", "More Games", "Yes", "No"},
    {"zh-CN", "退出游戏", "确定要退出游戏吗？", "更多游戏", "是", "否"},
    {"zh-TW", "退出遊戲", "確定要退出遊戲嗎？", "更多遊戲", "是", "否"},
    {"ru", "Выход из игры", "Вы уверены, что хотите выйти из игры?", "Другие игры", "Да", "Нет"},
    {"it", "Esci dal gioco", "Sei sicuro di voler uscire dal gioco?", "Altri giochi", "Sì", "No"},
};

const QuitTexts& quitTexts() {
    const std::string language = LocationUtil::language();
    for (const QuitTexts& t : kQuitTexts) {
        if (language == t.language) return t;
    }
    return kQuitTexts[0];
}

}  // namespace

void MyDialogForIosAndAndroid::showAlert(const std::string& title, const std::string& message,
                                         const std::vector<std::string>& btns,
                                         std::vector<std::function<void()>> funcs) {
    AlertDialog* dialog = services().dialog;
    Log::traced("MyDialogForIosAndAndroid", "native alert supported:", dialog != nullptr);
    if (!dialog) return;
    dialog->show(title, message, btns, [funcs = std::move(funcs)](int index) {
        Log::traced("MyDialogForIosAndAndroid", "button", index);
        // With three labels and one action, button 2 fails the size check and does nothing; an
        // empty std::function is skipped because calling it throws.
        if (index >= 0 && index < static_cast<int>(funcs.size()) && funcs[index]) funcs[index]();
    });
}

void NativeUtil::exitGame() {
    const QuitTexts& t = quitTexts();
    MyDialogForIosAndAndroid::getInstance().showAlert(
        t.title, t.message, {t.moreGames, t.yes, t.no},
        {[] { ShareUtil::getInstance().MOREGAMES(); }, [] { services().system->exitApp(); }, [] {}});
}

}  // namespace pm
