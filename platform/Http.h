#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace pm {

// How a download ended, as the game sees it.
enum class HttpOutcome {
    Complete,       // a 2xx reply whose body arrived whole within the limits
    SecurityError,  // the address or a redirect was refused (scheme other than http/https, bad address)
    IoError         // no connection, a time-out, a non-2xx status, a body over the cap, a broken transfer
};

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::IoError;
    long status = 0;      // the HTTP status when one came
    std::string body;     // the reply text (Complete), or bytes of a picture
    std::string error;    // why it failed, for the log
};

struct HttpLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    size_t maxBodyBytes = 256 * 1024;
};

// Plain GET requests run off the game thread; their outcome is handled on it.
class IHttp {
public:
    using Done = std::function<void(const HttpResult&)>;
    virtual ~IHttp() = default;
    // Starts a GET of `url`; `done` runs later on the game thread, from `pump`, exactly once.
    virtual void get(const std::string& url, const HttpLimits& limits, Done done) = 0;
    // Runs the `done` of every download that has ended; called by the host loop on the game thread.
    virtual void pump() = 0;
    // Downloads started and not yet handled by `pump`.
    virtual size_t pending() const = 0;
};

}  // namespace pm
