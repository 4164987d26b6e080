/*
 * Picks one platform wrapper at initialization and passes the analytics calls through to it. The
 * choice reads LibConsts::isIOS at that moment, so the flag must be set beforehand; changing it
 * later does not swap the wrapper. Without a wrapper, commands are dropped rather than queued, and
 * queries answer false, 0 or an empty string.
 */
#include "analytics/MyFlurry.h"

#include "analytics/MyFlurryForAndroid.h"
#include "analytics/MyFlurryForIos.h"
#include "model/LibConsts.h"

namespace pm {

void MyFlurry::initialize() {
    // A repeated call stops here, so the existing wrapper keeps its state and is not initialized a
    // second time.
    if (impl_) return;
    if (LibConsts::isIOS) {
        impl_ = std::make_unique<MyFlurryForIos>();
    } else {
        impl_ = std::make_unique<MyFlurryForAndroid>();
    }
    impl_->initialize();
}

void MyFlurry::dispose() {
    // The wrapper is disposed but not released: impl_ stays non-null, so later calls still reach
    // it and initialize() will not build another.
    if (impl_) impl_->dispose();
}

// The null test comes first so that a missing wrapper is not dereferenced; false therefore means
// either no wrapper yet or a wrapper that reports no support.
bool MyFlurry::isSupported() { return impl_ && impl_->isSupported(); }

void MyFlurry::setAppVersion(const std::string& version) {
    if (impl_) impl_->setAppVersion(version);
}

std::string MyFlurry::flurryAgentVersion() { return impl_ ? impl_->flurryAgentVersion() : ""; }
int MyFlurry::sessionContinueSeconds() { return impl_ ? impl_->sessionContinueSeconds() : 0; }

void MyFlurry::setSessionContinueSeconds(int seconds) {
    if (impl_) impl_->setSessionContinueSeconds(seconds);
}

bool MyFlurry::secureTransportEnabled() { return impl_ && impl_->secureTransportEnabled(); }

void MyFlurry::setSecureTransportEnabled(bool enabled) {
    if (impl_) impl_->setSecureTransportEnabled(enabled);
}

void MyFlurry::startSession(const std::string& apiKey) {
    if (impl_) impl_->startSession(apiKey);
}

void MyFlurry::endSession() {
    if (impl_) impl_->endSession();
}

void MyFlurry::logEvent(const std::string& name, const std::optional<Parameters>& parameters) {
    if (impl_) impl_->logEvent(name, parameters);
}

void MyFlurry::logError(const std::string& id, const std::string& message) {
    if (impl_) impl_->logError(id, message);
}

void MyFlurry::startTimedEvent(const std::string& name, const std::optional<Parameters>& parameters) {
    if (impl_) impl_->startTimedEvent(name, parameters);
}

void MyFlurry::endTimedEvent(const std::string& name, const std::optional<Parameters>& parameters) {
    if (impl_) impl_->endTimedEvent(name, parameters);
}

void MyFlurry::setUserId(const std::string& id) {
    if (impl_) impl_->setUserId(id);
}

void MyFlurry::setUserAge(int age) {
    if (impl_) impl_->setUserAge(age);
}

void MyFlurry::setUserGender(const std::string& gender) {
    if (impl_) impl_->setUserGender(gender);
}

void MyFlurry::setLocation(double a, double b, double c, double d) {
    if (impl_) impl_->setLocation(a, b, c, d);
}

bool MyFlurry::eventLoggingEnabled() { return impl_ && impl_->eventLoggingEnabled(); }

void MyFlurry::setEventLoggingEnabled(bool enabled) {
    if (impl_) impl_->setEventLoggingEnabled(enabled);
}

}  // namespace pm
