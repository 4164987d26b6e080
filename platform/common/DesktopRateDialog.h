#pragma once

#include <string>

#include "platform/AlertDialog.h"
#include "platform/RateDialog.h"
#include "platform/Stores.h"
#include "platform/System.h"

namespace pm {

// The desktop's rate-the-app service: it counts launches and uses in a store of its own and asks
// through the alert dialog, by its own rule from the numbers it was created with. "Don't ask again"
// and a rating hold across restarts.
class DesktopRateDialog : public IRateDialogService {
public:
    static constexpr const char* kStoreName = "pellimore_rate_dialog";

    DesktopRateDialog(IStores& stores, AlertDialog& dialog, ISystem& system, ILogSink& log);

    void create(const std::string& appStoreId, const std::string& title, const std::string& message,
                const std::string& rateLabel, const std::string& remindLabel, const std::string& cancelLabel,
                int usesUntilPrompt, int daysUntilPrompt, int remindDays) override;
    void appLaunched() override;
    bool ratedThisVersion() const override;
    void showPrompt(const std::string& title, const std::string& message, const std::string& rateLabel,
                    const std::string& remindLabel, const std::string& cancelLabel) override;
    void setReviewAddress(const std::string& address) override;

private:
    IStores& stores_;
    AlertDialog& dialog_;
    ISystem& system_;
    ILogSink& log_;
    std::string reviewAddress_;
    std::string title_, message_, rateLabel_, remindLabel_, cancelLabel_;
    int usesUntilPrompt_ = 0;
    int daysUntilPrompt_ = 0;
    int remindDays_ = 0;
    bool created_ = false;
};

}  // namespace pm
