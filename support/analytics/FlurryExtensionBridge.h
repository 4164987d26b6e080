#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/analytics/Iflurry.h"
#include "support/analytics/NativeBridge.h"

namespace pm {

class IExtension;

// Forwards every analytics operation to the platform's analytics extension under the operation's
// own name with the same arguments. A read-write value is read with no argument and written with
// one. Without an extension every operation does nothing and isSupported() is false.
class FlurryExtensionBridge : public NativeBridge, public Iflurry {
public:
    // Takes the platform's analytics extension, then marks the bridge initialized.
    void initialize() override;
    // Releases the extension, then runs the base.
    void dispose() override;

    bool isSupported() override;
    void setAppVersion(const std::string& version) override;
    std::string flurryAgentVersion() override;
    int sessionContinueSeconds() override;
    void setSessionContinueSeconds(int seconds) override;
    bool secureTransportEnabled() override;
    void setSecureTransportEnabled(bool enabled) override;
    void startSession(const std::string& apiKey) override;
    void endSession() override;
    void logEvent(const std::string& name, const std::optional<Parameters>& parameters = std::nullopt) override;
    void logError(const std::string& id, const std::string& message) override;
    void startTimedEvent(const std::string& name, const std::optional<Parameters>& parameters = std::nullopt) override;
    void endTimedEvent(const std::string& name, const std::optional<Parameters>& parameters = std::nullopt) override;
    void setUserId(const std::string& id) override;
    void setUserAge(int age) override;
    void setUserGender(const std::string& gender) override;
    void setLocation(double a, double b, double c, double d) override;
    bool eventLoggingEnabled() override;
    void setEventLoggingEnabled(bool enabled) override;

protected:
    FlurryExtensionBridge() = default;

private:
    nlohmann::json call(const std::string& name, const std::vector<nlohmann::json>& args = {});
    void callWithParameters(const std::string& name, const std::string& event,
                            const std::optional<Parameters>& parameters);

    IExtension* extension_ = nullptr;
};

}  // namespace pm
