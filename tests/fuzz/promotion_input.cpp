#include <memory>

#include "outside_input.h"
#include "support/model/promotion/PromotionUtil_IOS.h"
#include "tests/fakes/TestPlatform.h"

namespace pm::fuzz {

bool applyPromotionInput(std::string_view bytes) {
    // Settings come from assets/ once; every input then gets a fresh strip and fresh requests.
    // The shipped settings name no promotion server, and with none the strip asks for nothing.
    static test::TestPlatform platform{true, {{"promotion_host", "http://promo.test"}}};
    platform.http.requests.clear();
    platform.log.lines.clear();

    auto strip = std::make_unique<PromotionUtil_IOS>();
    strip->show_topCenter();
    strip->initialize();
    if (platform.http.requests.size() != 1) return false;
    platform.http.complete(std::string(bytes));

    bool sound = strip->appObjList.size() <= PromotionUtil_IOS::MAX_APPS &&
                 strip->appItemList.size() == strip->appObjList.size() &&
                 (strip->loadJsonComplete || strip->appObjList.empty());
    // The logos that were asked for end badly; the tiles must take that as an unreachable logo.
    for (size_t i = 1; i < platform.http.requests.size(); ++i) {
        platform.http.finish(i, HttpOutcome::IoError, "", "fuzz");
    }
    DisplayList list;
    strip->appendTo(list);
    strip->tapAt({400, 40});
    strip.reset();
    platform.http.requests.clear();
    return sound;
}

}  // namespace pm::fuzz
