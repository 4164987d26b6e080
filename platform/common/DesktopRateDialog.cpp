#include "platform/common/DesktopRateDialog.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/common/StoredNumber.h"

namespace pm {

namespace {

constexpr const char* kLaunches = "launches";
constexpr const char* kDeclined = "declined";
constexpr const char* kRated = "rated";

// The store is a file a person could edit: a count is converted as every stored number is, and
// one below zero or of no number at all counts as never set. A converted value is logged.
int countOf(const nlohmann::json& data, const char* key, ILogSink& log) {
    auto it = data.find(key);
    if (it == data.end()) return 0;
    int count = std::max(storedCount(*it, 0), 0);
    if (!isStoredInt(*it) || it->get<long long>() != count) {
        log.write("Error Log:\tDesktopRateDialog " + std::string(key) + " stored value converted: " +
                  it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + " -> " + std::to_string(count) + " ");
    }
    return count;
}

bool flagOf(const nlohmann::json& data, const char* key) {
    auto it = data.find(key);
    return it != data.end() && it->is_boolean() && it->get<bool>();
}

enum Button { kRate = 0, kRemind = 1, kCancel = 2 };

}  // namespace

DesktopRateDialog::DesktopRateDialog(IStores& stores, AlertDialog& dialog, ISystem& system, ILogSink& log)
    : stores_(stores), dialog_(dialog), system_(system), log_(log) {}

void DesktopRateDialog::create(const std::string&, const std::string& title, const std::string& message,
                               const std::string& rateLabel, const std::string& remindLabel,
                               const std::string& cancelLabel, int usesUntilPrompt, int daysUntilPrompt,
                               int remindDays) {
    title_ = title;
    message_ = message;
    rateLabel_ = rateLabel;
    remindLabel_ = remindLabel;
    cancelLabel_ = cancelLabel;
    usesUntilPrompt_ = usesUntilPrompt;
    daysUntilPrompt_ = daysUntilPrompt;
    remindDays_ = remindDays;
    created_ = true;
    // The app clock starts again with every run, so it cannot measure days between runs.
    if (daysUntilPrompt > 0 || remindDays > 0) {
        log_.write("Traced Log:\tDesktopRateDialog counts launches only; day limits are not kept ");
    }
}

void DesktopRateDialog::appLaunched() {
    if (!created_) {
        log_.write("Error Log:\tDesktopRateDialog launch reported before create ");
        return;
    }
    nlohmann::json data = stores_.load(kStoreName);
    // The count stops at its limit: past it the prompt is long due anyway.
    int launches = countOf(data, kLaunches, log_);
    if (launches < std::numeric_limits<int>::max()) ++launches;
    data[kLaunches] = launches;
    stores_.save(kStoreName, data);
    if (flagOf(data, kDeclined) || flagOf(data, kRated) || launches < usesUntilPrompt_) return;
    // Another prompt on screen is not pushed aside; the count stays due, so the next launch asks.
    if (dialog_.isOpen()) return;
    showPrompt(title_, message_, rateLabel_, remindLabel_, cancelLabel_);
}

bool DesktopRateDialog::ratedThisVersion() const {
    nlohmann::json data = stores_.load(kStoreName);
    return flagOf(data, kRated) || flagOf(data, kDeclined);
}

void DesktopRateDialog::showPrompt(const std::string& title, const std::string& message, const std::string& rateLabel,
                                   const std::string& remindLabel, const std::string& cancelLabel) {
    // The answer may come after this service is gone (a restart with the prompt open): it holds
    // only the host's services, which outlive every service made on them.
    dialog_.show(title, message, {rateLabel, remindLabel, cancelLabel},
                 [&stores = stores_, &system = system_, &log = log_, review = reviewAddress_](int button) {
                     nlohmann::json data = stores.load(kStoreName);
                     if (button == kRate) {
                         if (review.empty()) {
                             log.write("Error Log:\tDesktopRateDialog has no review address ");
                         } else {
                             system.openUrl(review);
                         }
                         data[kRated] = true;
                     } else if (button == kRemind) {
                         data[kLaunches] = 0;
                     } else if (button == kCancel) {
                         data[kDeclined] = true;
                     }
                     stores.save(kStoreName, data);
                 });
}

void DesktopRateDialog::setReviewAddress(const std::string& address) { reviewAddress_ = address; }

}  // namespace pm
