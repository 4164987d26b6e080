/*
 * Turns each share request into a named call with positional arguments on the platform's share
 * utility. On a platform without one the request is logged and dropped, so callers need no check
 * of their own.
 */
#include "support/utils/MyShare.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/Services.h"
#include "support/utils/Log.h"

namespace pm {

namespace {

// The utility is looked up at each call so that a restarted run reaches its own.
void callUtility(const std::string& name, const std::vector<nlohmann::json>& args) {
    IExtension* utility = services().shareUtility;
    if (!utility) {
        Log::traced("MyShare", name, "no share utility on this platform");
        return;
    }
    // The arguments carry no names, so their order in the lists below is part of the contract with
    // the utility.
    utility->call(name, args);
}

}  // namespace

void MyShare::shareText(const std::string& subject, const std::string& text, const std::string& chooserTitle) {
    callUtility("shareText", {subject, text, chooserTitle});
}

void MyShare::shareImage(const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    callUtility("shareImage", {a, b, c, d});
}

void MyShare::toast(const std::string& text, bool longer) { callUtility("toast", {text, longer}); }

void MyShare::sendSMS(const std::string& a, const std::string& b) { callUtility("sendSMS", {a, b}); }

void MyShare::dispose() {
    // Unlike the calls above, this stays silent when there is no utility.
    if (IExtension* utility = services().shareUtility) utility->dispose();
}

void MyShare::drawScreen() { Log::traced("MyShare", "drawScreen: the desktop has no documents folder; nothing written"); }

}  // namespace pm
