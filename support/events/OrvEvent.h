#pragma once

#include <any>
#include <string>

namespace pm {

// The library's event: a type name and an optional payload.
struct OrvEvent {
    static constexpr const char* LOAD_MANIFEST_AD_OK = "LOAD_MANIFEST_AD_OK";
    static constexpr const char* SHARE_COMPLETE = "SHARE_COMPLETE";

    explicit OrvEvent(std::string type, std::any params = {}, bool bubbles = false, bool cancelable = false)
        : type(std::move(type)), params(std::move(params)), bubbles(bubbles), cancelable(cancelable) {}

    std::string type;
    std::any params;
    bool bubbles = false;
    bool cancelable = false;
};

}  // namespace pm
