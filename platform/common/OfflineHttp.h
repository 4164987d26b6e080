#pragma once

#include <string>
#include <vector>

#include "platform/Http.h"

namespace pm {

// Downloads where the build has no way to fetch: each one fails as a refused connection would,
// on the next `pump`, so the game takes the same path as offline.
class OfflineHttp : public IHttp {
public:
    void get(const std::string& url, const HttpLimits& limits, Done done) override;
    void pump() override;
    size_t pending() const override { return waiting_.size(); }

private:
    std::vector<Done> waiting_;
};

}  // namespace pm
