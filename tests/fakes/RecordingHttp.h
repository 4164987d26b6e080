#pragma once

#include <string>
#include <vector>

#include "platform/Http.h"

namespace pm::test {

// Remembers every GET; the test decides when and how each one ends.
struct RecordingHttp : IHttp {
    struct Request {
        std::string url;
        HttpLimits limits;
        Done done;
    };
    std::vector<Request> requests;

    void get(const std::string& url, const HttpLimits& limits, Done done) override {
        requests.push_back({url, limits, std::move(done)});
    }
    void pump() override {}
    size_t pending() const override { return requests.size(); }

    // Ends request `index` with this outcome; a complete one has status 200.
    void finish(size_t index, HttpOutcome outcome, const std::string& body, const std::string& error = "") {
        HttpResult result;
        result.outcome = outcome;
        result.status = outcome == HttpOutcome::Complete ? 200 : 0;
        result.body = body;
        result.error = error;
        requests.at(index).done(result);
    }
    // The first request arrives whole with `body`.
    void complete(const std::string& body) { finish(0, HttpOutcome::Complete, body); }
};

}  // namespace pm::test
