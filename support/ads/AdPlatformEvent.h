#pragma once

#include <any>
#include <string>

namespace pm {

// Sent by an adapter that must leave the interstitial rotation.
struct AdPlatformEvent {
    static constexpr const char* AD_PLATFORM_DISPOSE = "ad_platform_dispose";

    explicit AdPlatformEvent(std::string type, std::any params = {}) : type(std::move(type)), params(std::move(params)) {}

    std::string type;
    std::any params;
};

}  // namespace pm
