/*
 * Passes analytics operations to the platform's extension by name, with their arguments as JSON
 * values. initialize fetches the extension and dispose lets go of it; outside that span the
 * pointer is null and operations have no effect. Everything goes through call, which then answers
 * JSON null, and the readers turn an answer of the wrong type into false, 0 or an empty string.
 */
#include "support/analytics/FlurryExtensionBridge.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/Services.h"
#include "support/utils/Log.h"

namespace pm {

// A platform without an extension is not an error: it is logged, and the base is still
// initialized.
void FlurryExtensionBridge::initialize() {
    extension_ = services().analytics;
    if (!extension_) Log::traced("MyFlurry", "no analytics extension on this platform");
    NativeBridge::initialize();
}

void FlurryExtensionBridge::dispose() {
    if (extension_) extension_->dispose();
    // Cleared so that later operations do nothing and a second dispose does not reach the
    // extension again. The bridge does not delete the object; it only drops its pointer.
    extension_ = nullptr;
    NativeBridge::dispose();
}

nlohmann::json FlurryExtensionBridge::call(const std::string& name, const std::vector<nlohmann::json>& args) {
    // The one null check that all operations rely on, so new ones should go through here too.
    if (!extension_) return nullptr;
    return extension_->call(name, args);
}

void FlurryExtensionBridge::callWithParameters(const std::string& name, const std::string& event,
                                               const std::optional<Parameters>& parameters) {
    // Absent parameters and empty ones differ: absent ones leave the second argument out, while an
    // empty set is still sent.
    if (parameters) {
        call(name, {event, nlohmann::json(*parameters)});
    } else {
        call(name, {event});
    }
}

// False can mean that the extension said no, that it gave something other than a boolean, or that
// there is none.
bool FlurryExtensionBridge::isSupported() {
    nlohmann::json answer = call("isSupported");
    return answer.is_boolean() && answer.get<bool>();
}

void FlurryExtensionBridge::setAppVersion(const std::string& version) { call("setAppVersion", {version}); }

std::string FlurryExtensionBridge::flurryAgentVersion() {
    nlohmann::json answer = call("flurryAgentVersion");
    return answer.is_string() ? answer.get<std::string>() : "";
}

int FlurryExtensionBridge::sessionContinueSeconds() {
    nlohmann::json answer = call("sessionContinueSeconds");
    if (!answer.is_number()) return 0;
    // An answer outside the int range is held to it rather than cast.
    double seconds = answer.get<double>();
    // A negative answer becomes 0, 3000000000 becomes 2147483647, and 12.9 loses its fraction and
    // becomes 12. The clamp must come before the cast, since casting a double outside the int
    // range is undefined.
    return static_cast<int>(std::clamp(seconds, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
}

// Sent under the same name as the read, without "set"; the single argument is what makes it a
// write.
void FlurryExtensionBridge::setSessionContinueSeconds(int seconds) { call("sessionContinueSeconds", {seconds}); }

bool FlurryExtensionBridge::secureTransportEnabled() {
    nlohmann::json answer = call("secureTransportEnabled");
    return answer.is_boolean() && answer.get<bool>();
}

void FlurryExtensionBridge::setSecureTransportEnabled(bool enabled) { call("secureTransportEnabled", {enabled}); }

void FlurryExtensionBridge::startSession(const std::string& apiKey) { call("startSession", {apiKey}); }
void FlurryExtensionBridge::endSession() { call("endSession"); }

void FlurryExtensionBridge::logEvent(const std::string& name, const std::optional<Parameters>& parameters) {
    callWithParameters("logEvent", name, parameters);
}

void FlurryExtensionBridge::logError(const std::string& id, const std::string& message) {
    call("logError", {id, message});
}

void FlurryExtensionBridge::startTimedEvent(const std::string& name, const std::optional<Parameters>& parameters) {
    callWithParameters("startTimedEvent", name, parameters);
}

void FlurryExtensionBridge::endTimedEvent(const std::string& name, const std::optional<Parameters>& parameters) {
    callWithParameters("endTimedEvent", name, parameters);
}

void FlurryExtensionBridge::setUserId(const std::string& id) { call("setUserId", {id}); }
void FlurryExtensionBridge::setUserAge(int age) { call("setUserAge", {age}); }
void FlurryExtensionBridge::setUserGender(const std::string& gender) { call("setUserGender", {gender}); }

// The four numbers are forwarded in the order given, without a range check.
void FlurryExtensionBridge::setLocation(double a, double b, double c, double d) {
    call("setLocation", {a, b, c, d});
}

// False also stands for a missing or non-boolean answer, so it does not prove that logging was
// switched off.
bool FlurryExtensionBridge::eventLoggingEnabled() {
    nlohmann::json answer = call("eventLoggingEnabled");
    return answer.is_boolean() && answer.get<bool>();
}

void FlurryExtensionBridge::setEventLoggingEnabled(bool enabled) { call("eventLoggingEnabled", {enabled}); }

}  // namespace pm
