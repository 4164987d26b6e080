#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Http.h"

namespace pm {

// Downloads with libcurl on one worker thread; outcomes wait in a queue until `pump` runs them on the
// game thread. Only http and https are fetched (redirects included), every transfer has a connect
// and a total time-out, and a body over the cap fails. Loopback addresses never go through a proxy.
class CurlHttp : public IHttp {
public:
    // Starts the worker thread.
    CurlHttp();
    // Stops the worker promptly, aborting a running transfer; unhandled downloads never call back.
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    // Queues the download and returns at once; safe from inside a `done` callback.
    void get(const std::string& url, const HttpLimits& limits, Done done) override;
    // Runs, in finish order and outside the lock, the callbacks of downloads ended before this call.
    void pump() override;
    // Downloads queued, running, or ended and not yet pumped.
    size_t pending() const override;

    // One transfer, run on the calling thread (the worker uses it; tests may too).
    static HttpResult fetch(const std::string& url, const HttpLimits& limits);

private:
    struct Job {
        std::string url;
        HttpLimits limits;
        Done done;
    };
    struct Finished {
        HttpResult result;
        Done done;
    };
    void work();
    // `fetch`, ended early once `stop` turns true.
    static HttpResult fetchUntil(const std::string& url, const HttpLimits& limits, const std::atomic<bool>* stop);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<Finished> finished_;
    size_t pending_ = 0;
    bool stopping_ = false;
    // Read by the running transfer without the lock.
    std::atomic<bool> abort_{false};
    std::thread worker_;
};

}  // namespace pm
