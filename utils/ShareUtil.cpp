#include "utils/ShareUtil.h"

#include "utils/Log.h"

namespace pm {

namespace {
std::unique_ptr<ShareUtil>& instance() {
    static std::unique_ptr<ShareUtil> slot;
    return slot;
}
}  // namespace

ShareUtil& ShareUtil::getInstance() {
    auto& slot = instance();
    if (!slot) slot = std::make_unique<ShareUtil>();
    return *slot;
}

void ShareUtil::resetInstance() { instance().reset(); }

void ShareUtil::init() {
    if (subscribed_) return;
    subscribed_ = true;
    Dispatcher::eventDispatcher().addEventListener("yesShare", [](const OrvEvent&) { getInstance().share_1(); });
}

// The store addresses these flows open are not configured in this build; each flow says so and
// opens nothing.
void ShareUtil::unavailable(const char* flow) { Log::traced("ShareUtil", flow, "has no store address yet"); }

void ShareUtil::MOREGAMES() { unavailable("MOREGAMES"); }
void ShareUtil::gotoMarket(const std::string& id) { Log::traced("ShareUtil", "gotoMarket", id, "has no store address yet"); }
void ShareUtil::rate() { unavailable("rate"); }
bool ShareUtil::trySequel() {
    unavailable("trySequel");
    return false;
}
void ShareUtil::share_1() { unavailable("share_1"); }

}  // namespace pm
