/*
 * Passes a GET to the platform's HTTP service, or reports a failed result when there is none, with
 * the callback tied to the life of its owner.
 */
#include "support/utils/Download.h"

#include "platform/Services.h"

namespace pm {

void Download::get(const std::string& url, const HttpLimits& limits, std::weak_ptr<const void> owner, Done done) {
    auto guarded = [owner, done = std::move(done)](const HttpResult& result) {
        // An empty owner counts as expired, so done would not run for it.
        if (!owner.expired()) done(result);
    };
    if (IHttp* http = services().http) {
        http->get(url, limits, std::move(guarded));
        return;
    }
    HttpResult none;
    none.error = "this platform has no downloads";
    if (Clock* clock = services().clock) {
        clock->after(0, [guarded, none] { guarded(none); });
    } else {
        // Without a clock the callback runs before get returns.
        guarded(none);
    }
}

std::string Download::describeFailure(const HttpResult& result) {
    if (!result.error.empty()) return result.error;
    if (result.status != 0) return "HTTP status " + std::to_string(result.status);
    return "the download failed";
}

}  // namespace pm
