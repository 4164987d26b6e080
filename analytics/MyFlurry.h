#pragma once

#include <memory>

#include "analytics/FlurryExtensionBridge.h"
#include "utils/Singleton.h"

namespace pm {

// The analytics facade: holds the wrapper of this platform and forwards every operation to it.
// Before initialize() there is no wrapper, and every operation does nothing.
class MyFlurry : public Iflurry, public Singleton<MyFlurry> {
public:
    // Creates the iOS wrapper when LibConsts::isIOS, else the Android one, once, and initializes it.
    void initialize();
    // Disposes the wrapper when there is one.
    void dispose();
    // The wrapper held, or null before initialize().
    FlurryExtensionBridge* implementation() { return impl_.get(); }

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

private:
    std::unique_ptr<FlurryExtensionBridge> impl_;
};

}  // namespace pm
