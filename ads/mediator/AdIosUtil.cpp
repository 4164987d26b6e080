/*
 * Keeps one mediator in a function-local static slot and builds it on first use; resetInstance()
 * destroys it, so references obtained earlier dangle and the next getInstance() starts
 * uninitialized.
 */
#include "ads/mediator/AdIosUtil.h"

#include "utils/Log.h"

namespace pm {

namespace {
std::unique_ptr<AdIosUtil>& instance() {
    static std::unique_ptr<AdIosUtil> slot;
    return slot;
}
}  // namespace

AdIosUtil& AdIosUtil::getInstance() {
    auto& slot = instance();
    if (!slot) slot = std::make_unique<AdIosUtil>();
    return *slot;
}

void AdIosUtil::resetInstance() { instance().reset(); }

void AdIosUtil::showInterstitialAd() {
    if (!initialized_) {
        Log::line("[Ios AdManager]\tshowInterstitialAd ignored: not initialized ");
        return;
    }
}

}  // namespace pm
