#include "platform/common/OfflineHttp.h"

#include <utility>

#include "platform/common/SystemHttp.h"

namespace pm {

void OfflineHttp::get(const std::string&, const HttpLimits&, Done done) {
    // Answered later, never from inside `get`, as a real download would be.
    waiting_.push_back(std::move(done));
}

void OfflineHttp::pump() {
    // A `done` may start another download; that one waits for the next pump.
    std::vector<Done> now = std::move(waiting_);
    waiting_.clear();
    HttpResult failed;
    failed.outcome = HttpOutcome::IoError;
    failed.error = "this build has no downloads";
    for (Done& done : now) {
        if (done) done(failed);
    }
}

#ifdef __EMSCRIPTEN__
std::unique_ptr<IHttp> makeSystemHttp() { return std::make_unique<OfflineHttp>(); }
#endif

}  // namespace pm
