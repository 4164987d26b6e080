#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/analytics/NativeBridge.h"
#include "support/utils/Singleton.h"

namespace pm {

// The native alert dialog.
class MyDialogForIosAndAndroid : public NativeBridge, public Singleton<MyDialogForIosAndAndroid> {
public:
    // Shows `title`, `message` and one button per label; pressing button i runs funcs[i] when there is one.
    void showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& btns,
                   std::vector<std::function<void()>> funcs = {});
};

class NativeUtil {
public:
    // The quit dialog of the back key.
    static void exitGame();
};

}  // namespace pm
