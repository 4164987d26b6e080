#pragma once

#include <string>

namespace pm {

// The platform's rate-the-app service: it counts launches itself and decides when to ask.
class IRateDialogService {
public:
    virtual ~IRateDialogService() = default;
    // Prepares the service with its texts and the three numbers it decides by.
    virtual void create(const std::string& appStoreId, const std::string& title, const std::string& message,
                        const std::string& rateLabel, const std::string& remindLabel,
                        const std::string& cancelLabel, int usesUntilPrompt, int daysUntilPrompt,
                        int remindDays) = 0;
    // One launch of the app; the service may ask the player now.
    virtual void appLaunched() = 0;
    // The player rated the current version (or declined for good).
    virtual bool ratedThisVersion() const = 0;
    // Asks the player now with these texts.
    virtual void showPrompt(const std::string& title, const std::string& message, const std::string& rateLabel,
                            const std::string& remindLabel, const std::string& cancelLabel) = 0;
    // The address the rate button opens (the store's review page of this app).
    virtual void setReviewAddress(const std::string& address) = 0;
};

}  // namespace pm
