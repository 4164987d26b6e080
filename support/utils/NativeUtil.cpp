#include "support/utils/NativeUtil.h"

#include "platform/Services.h"
#include "support/utils/Log.h"
#include "support/utils/ShareUtil.h"

namespace pm {

void MyDialogForIosAndAndroid::showAlert(const std::string& title, const std::string& message,
                                         const std::vector<std::string>& btns,
                                         std::vector<std::function<void()>> funcs) {
    AlertDialog* dialog = services().dialog;
    Log::traced("MyDialogForIosAndAndroid", "native alert supported:", dialog != nullptr);
    if (!dialog) return;
    dialog->show(title, message, btns, [funcs = std::move(funcs)](int index) {
        Log::traced("MyDialogForIosAndAndroid", "button", index);
        if (index >= 0 && index < static_cast<int>(funcs.size()) && funcs[index]) funcs[index]();
    });
}

void NativeUtil::exitGame() {
    MyDialogForIosAndAndroid::getInstance().showAlert(
        "Quit Game", "Are you sure you want quit the game?", {"More Games", "Yes", "No"},
        {[] { ShareUtil::getInstance().MOREGAMES(); }, [] { services().system->exitApp(); }, [] {}});
}

}  // namespace pm
