#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace pm {

// The analytics service's operations, as the platform's analytics extension offers them.
class Iflurry {
public:
    // Event parameters: name to plain value.
    using Parameters = std::map<std::string, nlohmann::json>;

    virtual ~Iflurry() = default;

    // The extension works on this device.
    virtual bool isSupported() = 0;
    // The version reported with every session.
    virtual void setAppVersion(const std::string& version) = 0;
    // The service agent's own version text.
    virtual std::string flurryAgentVersion() = 0;
    // Seconds in the background after which the service starts a new session.
    virtual int sessionContinueSeconds() = 0;
    virtual void setSessionContinueSeconds(int seconds) = 0;
    // Whether the service uploads over a secure transport.
    virtual bool secureTransportEnabled() = 0;
    virtual void setSecureTransportEnabled(bool enabled) = 0;
    // Starts the session with the app's API key.
    virtual void startSession(const std::string& apiKey) = 0;
    virtual void endSession() = 0;
    // Records one event, with parameters when given.
    virtual void logEvent(const std::string& name, const std::optional<Parameters>& parameters = std::nullopt) = 0;
    virtual void logError(const std::string& id, const std::string& message) = 0;
    // Starts and ends an event that the service times.
    virtual void startTimedEvent(const std::string& name, const std::optional<Parameters>& parameters = std::nullopt) = 0;
    virtual void endTimedEvent(const std::string& name, const std::optional<Parameters>& parameters = std::nullopt) = 0;
    virtual void setUserId(const std::string& id) = 0;
    virtual void setUserAge(int age) = 0;
    virtual void setUserGender(const std::string& gender) = 0;
    // Four numbers, passed on in order.
    virtual void setLocation(double a, double b, double c, double d) = 0;
    // Whether events are recorded at all.
    virtual bool eventLoggingEnabled() = 0;
    virtual void setEventLoggingEnabled(bool enabled) = 0;
};

}  // namespace pm
