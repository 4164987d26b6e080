#pragma once

#include "support/ads/mediator/AdEvent.h"

namespace pm {

// The status codes of the networks' extensions: the AdEvent names (Chartboost sends only the
// interstitial and more-apps ones) and the native side's own log line.
struct BridgeEvent : AdEvent {
    using AdEvent::AdEvent;
    static constexpr const char* onLogging = "LOGGING";
};

}  // namespace pm
