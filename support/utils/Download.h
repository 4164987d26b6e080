#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Http.h"

namespace pm {

// The library's one way to fetch from a server.
class Download {
public:
    using Done = std::function<void(const HttpResult&)>;

    // Starts a GET of `url`; `done` runs once on the game thread unless `owner` has gone by then.
    // A platform without downloads ends it as an input/output error, reported as an event of its own.
    static void get(const std::string& url, const HttpLimits& limits, std::weak_ptr<const void> owner, Done done);
    // The reason a download failed, for the console line.
    static std::string describeFailure(const HttpResult& result);
};

}  // namespace pm
