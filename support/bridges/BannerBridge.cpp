/*
 * Defines the banner operations once for all networks, with function names and size type taken
 * from the traits, and instantiates them for the two networks at the end.
 */
#include "support/bridges/BannerBridge.h"

#include <nlohmann/json.hpp>

#include "support/bridges/AdmobBase.h"
#include "support/bridges/InmobiBase.h"

namespace pm {

// Members of the base are reached through this-> because the base depends on Traits, and a plain
// name would not be looked up there.
template <class Traits>
void BannerBridge<Traits>::setBannerKeys(const std::string& appId, std::optional<std::string> key) {
    this->storeKeys(this->bannerKeys, {appId, std::move(key)});
}

// The requires clause has to repeat the one in the class. For AdmobTraits, where moreAppKeys is
// false, a call to this method does not compile.
template <class Traits>
void BannerBridge<Traits>::setMoreAppKeys(const std::string& appId, std::optional<std::string> key)
    requires Traits::moreAppKeys
{
    this->storeKeys(this->moreAppKeys, {appId, std::move(key)});
}

template <class Traits>
void BannerBridge<Traits>::showBanner(const Size& size, int position) {
    if (!supportedBanner()) return;
    this->traceCall("supportedBanner", size.width, size.height, position);
    initBanner(size);
    this->call(Names::showBanner, {position, this->isTesting});
}

template <class Traits>
void BannerBridge<Traits>::showBannerAbsolute(const Size& size, int x, int y) {
    if (!supportedBanner()) return;
    this->traceCall("showBannerAbsolute", size.width, size.height, x, y);
    initBanner(size);
    this->call(Names::showBannerAbsolute, {x, y, this->isTesting});
}

template <class Traits>
void BannerBridge<Traits>::initBanner(const Size& size) {
    this->traceCall("initBanner", size.width, size.height);
    this->initBannerFor(size, Names::initBanner);
}

template <class Traits>
void BannerBridge<Traits>::hideBanner() {
    if (supportedBanner() && this->hasBannerInited) this->call(Names::hideBanner);
}

// A further network needs its own line here, since the member definitions are visible only in this
// unit.
template class BannerBridge<AdmobTraits>;
template class BannerBridge<InmobiTraits>;

}  // namespace pm
