/*
 * Turns the configuration record into a set of network adapters and routes banner and interstitial
 * requests to one of them. `init` stores the record and fills three lists: all usable adapters,
 * the banner ones and the interstitial ones, the last two sorted by ascending ration. Banner
 * requests make a weighted random draw, while interstitial requests start at the cursor
 * `curRation` and fall back to walking the sorted list. Adapters report back through a dispose
 * event, which takes them out of the interstitial rotation. Lists can therefore shrink while an
 * adapter is being called, and the loops here are written for that.
 */
#include "support/ads/mediator/AdIosUtil.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "support/ads/AdAdmob.h"
#include "support/ads/AdBaidu.h"
#include "support/ads/AdChartboost.h"
#include "support/ads/AdInmobi.h"
#include "support/ads/AdLog.h"
#include "support/ads/AdPlatform.h"
#include "support/ads/AdPlatformEvent.h"
#include "support/ads/model/AdManifest.h"
#include "support/ads/model/AdManifestFields.h"
#include "support/utils/Log.h"
#include "support/utils/ReflectUtil.h"
#include "support/utils/ShareUtil.h"

namespace pm {

namespace {

constexpr const char* TAG = "Ios AdManager";
constexpr const char* INTERSTITIAL_PREFIX = "ad_enable_interstitial_";

AdIosUtil::Random defaultRandom() {
    // The engine sits behind a shared pointer because std::function needs a copyable target;
    // copies of the returned function then advance one common sequence instead of repeating each
    // other's numbers.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

std::string namesOf(const std::vector<AdIosUtil::Adapter>& list) {
    std::string out;
    for (const auto& ad : list) out += (out.empty() ? "" : ",") + ad->name();
    return out;
}

bool holds(const std::vector<AdIosUtil::Adapter>& list, const AdBase* adapter) {
    return std::any_of(list.begin(), list.end(), [adapter](const auto& ad) { return ad.get() == adapter; });
}

void erase(std::vector<AdIosUtil::Adapter>& list, const AdBase* adapter) {
    std::erase_if(list, [adapter](const auto& ad) { return ad.get() == adapter; });
}

}  // namespace

template <class... Values>
void AdIosUtil::log(const Values&... values) const {
    adLog(TAG, values...);
}

AdIosUtil::AdIosUtil() : random_(defaultRandom()) {}

// An adapter someone else still holds must not call back into a mediator that is gone.
AdIosUtil::~AdIosUtil() {
    for (auto& [adapter, id] : disposeListeners_) adapter->removeEventListener(id);
}

void AdIosUtil::setRandom(Random random) { random_ = random ? std::move(random) : defaultRandom(); }

void AdIosUtil::init(std::shared_ptr<AdManifest> record) {
    // The lists are emptied before the null check, so a null record leaves nothing to serve.
    // Adapters from an earlier call stay alive in `created_`, and a late dispose event from one of
    // them finds no list entry and changes nothing.
    adList_.clear();
    adBannerList_.clear();
    adInterstitialList_.clear();
    manifest_ = std::move(record);
    if (!manifest_) {
        _enable = false;
        log("init", "no configuration record");
        return;
    }
    _enable = manifest_->ad_enable_all;
    initAdPlatforms();
}

AdIosUtil::Adapter AdIosUtil::createAdapter(const std::string& name) const {
    if (name == AdPlatform::ADMOB) return std::make_shared<AdAdmob>(manifest_);
    if (name == AdPlatform::CHARTBOOST) return std::make_shared<AdChartboost>(manifest_);
    if (name == AdPlatform::INMOBI) return std::make_shared<AdInmobi>(manifest_);
    if (name == AdPlatform::BAIDU) return std::make_shared<AdBaidu>(manifest_);
    return nullptr;
}

void AdIosUtil::initAdPlatforms() {
    std::vector<std::string> names;
    const nlohmann::ordered_json fields = ReflectUtil::getPropertyList(*manifest_);
    for (const auto& field : fields.items()) {
        // Only the field's name matters here, not its value, so a network that is switched off
        // still gets an adapter and is filtered further down. 23 is the length of the prefix:
        // "ad_enable_interstitial_admob" yields "admob".
        if (field.key().rfind(INTERSTITIAL_PREFIX, 0) == 0) names.push_back(field.key().substr(23));
    }
    std::string joined;
    for (const auto& name : names) joined += (joined.empty() ? "" : ",") + name;
    log(joined);

    for (const auto& name : names) {
        auto known = std::find_if(adList_.begin(), adList_.end(), [&](const Adapter& ad) { return ad->name() == name; });
        if (known != adList_.end()) {
            (*known)->updateManifest();
            continue;
        }
        Adapter ad = createAdapter(name);
        // A name in the record without an adapter class is skipped.
        if (!ad) continue;
        created_.push_back(ad);
        ad->init();
        // The listener captures a raw pointer, since a shared one stored inside the adapter's own
        // listener would keep the adapter alive in a cycle. The pointer stays valid because
        // `created_` owns the adapter.
        AdBase* raw = ad.get();
        auto id = ad->addEventListener(AdPlatformEvent::AD_PLATFORM_DISPOSE,
                                       [this, raw](const AdPlatformEvent&) { disposeInterstitialAdPlatform(raw); });
        disposeListeners_.emplace_back(ad, id);
        // An adapter that did not initialise serves nothing; asking its budget would only log noise.
        if (!ad->initedOk()) continue;
        bool banner = ad->supportedBanner();
        bool interstitial = ad->supportedInterstitial();
        if (banner) adBannerList_.push_back(ad);
        if (interstitial) adInterstitialList_.push_back(ad);
        if (banner || interstitial) adList_.push_back(ad);
    }

    // Ascending order is relied on later: `increaseRation` reads the front as the lowest place and
    // the back as the highest. The stable sort leaves networks with equal rations in the record's
    // order.
    std::stable_sort(adBannerList_.begin(), adBannerList_.end(),
                     [](const Adapter& a, const Adapter& b) { return a->ad_banner_ration < b->ad_banner_ration; });
    std::stable_sort(adInterstitialList_.begin(), adInterstitialList_.end(), [](const Adapter& a, const Adapter& b) {
        return a->ad_interstitial_ration < b->ad_interstitial_ration;
    });
    // Covers the initial -1; a cursor that is already positive survives another `init`.
    if (!adInterstitialList_.empty() && curRation <= 0) curRation = adInterstitialList_.front()->ad_interstitial_ration;
    log("initAdPlatforms", "adBannerList", namesOf(adBannerList_));
    log("initAdPlatforms", "adInterstitialList", namesOf(adInterstitialList_));
}

void AdIosUtil::setBannerAligh(int position) {
    // Loops over a copy, so a change to the member list during an adapter call cannot invalidate
    // the iteration.
    for (const Adapter& ad : std::vector<Adapter>(adBannerList_)) ad->setBannerAlign(position);
}

bool AdIosUtil::forcedSmall(bool small) const {
    if (!manifest_) return small;
    // The small switch is tested first, so it wins when both are set.
    if (manifest_->is_scale_y_small_banner) return true;
    if (manifest_->is_scale_y_large_banner) return false;
    return small;
}

AdIosUtil::Adapter AdIosUtil::drawBanner(int& r, int& weight) {
    double total = 0;
    for (const Adapter& ad : adBannerList_) total += ad->ad_banner_ration;
    bannerRationTotal = total;
    // With rations 100 and 900 the total is 1000 and r lies in 0..999. The running sum is 100,
    // then 1000, so r = 100 picks the first network and r = 101 the second. If every ration is 0,
    // r is 0 and the first network is taken.
    r = static_cast<int>(std::floor(random_() * total));
    double running = 0;
    for (const Adapter& ad : adBannerList_) {
        running += ad->ad_banner_ration;
        if (running >= r) {
            weight = ad->ad_banner_ration;
            return ad;
        }
    }
    return nullptr;
}

void AdIosUtil::showBannerAd(bool small) {
    small = forcedSmall(small);
    // Set before the switch is checked, so the wish for a banner is recorded even when none can be
    // shown.
    isBannerShowed = true;
    if (!_enable) return;
    int r = 0;
    int weight = 0;
    Adapter chosen = drawBanner(r, weight);
    if (!chosen) return;
    // Only a different network's banner is hidden; when the same one is drawn again it simply gets
    // the new show call.
    if (curBanner && curBanner != chosen) curBanner->hideBanner();
    if (small) {
        chosen->showBanner320_50();
    } else {
        chosen->showBanner();
    }
    curBanner = chosen;
    log("showBanner", r, weight, bannerRationTotal);
}

void AdIosUtil::showBannerAbsolute(int x, int y, bool small) {
    isBannerShowed = true;
    if (!_enable) return;
    int r = 0;
    int weight = 0;
    Adapter chosen = drawBanner(r, weight);
    if (!chosen) return;
    if (curBanner && curBanner != chosen) curBanner->hideBanner();
    // The record's size switches are not consulted here; the caller's choice stands.
    if (small) {
        chosen->showBannerAbsolute320_50(x, y);
    } else {
        chosen->showBannerAbsolute(x, y);
    }
    curBanner = chosen;
    log("showBannerAbsolute", r, weight, bannerRationTotal);
}

void AdIosUtil::hiddenBannerAd() {
    if (_enable && curBanner) curBanner->hideBanner();
}

void AdIosUtil::showGameStartInterstitial() {
    Log::line("showGameStartInterstitial");
    if (!_enable) return;
    for (const Adapter& ad : std::vector<Adapter>(adInterstitialList_)) {
        if (!ad->ad_show_interstitial_at_game_start) continue;
        // The cursor moves to this network and the request is counted, so the next
        // `showInterstitialAd` sees a count above 1 and checks availability first.
        curRation = ad->ad_interstitial_ration;
        ++numInterstitials;
        ad->showInterstitial();
        return;
    }
}

AdIosUtil::Adapter AdIosUtil::chooseInterstitialAvariableAd(int ration) {
    for (size_t i = 0; i < adInterstitialList_.size(); ++i) {
        // The copied pointer keeps the adapter alive if its availability check removes it from the
        // list. The method returns right after that check, so the index is not used on a changed
        // list.
        Adapter ad = adInterstitialList_[i];
        if (ad->ad_interstitial_ration != ration) continue;
        return ad->isInterstitialAvariable() ? ad : nullptr;
    }
    return nullptr;
}

void AdIosUtil::showInterstitialAd() {
    log("showInterstitialAd");
    if (!_enable) return;
    // Counts requests, not interstitials shown: it rises even when no candidate is found.
    ++numInterstitials;
    Adapter candidate;
    if (numInterstitials == 1) {
        // The run's first request goes to the network at the cursor unasked: nothing is loaded yet.
        for (const Adapter& ad : adInterstitialList_) {
            if (ad->ad_interstitial_ration == curRation) {
                candidate = ad;
                break;
            }
        }
    } else {
        // `curRation` is read afresh on each pass, so a repeat can give another answer only if the
        // check moved the cursor or changed the list or an adapter's state.
        for (size_t i = 0; i < adInterstitialList_.size() && !candidate; ++i) {
            candidate = chooseInterstitialAvariableAd(curRation);
        }
    }
    // The walk goes through the live list: a network that leaves it moves the later ones up.
    for (size_t i = 0; !candidate && i < adInterstitialList_.size(); ++i) {
        Adapter ad = adInterstitialList_[i];
        candidate = chooseInterstitialAvariableAd(ad->ad_interstitial_ration);
    }
    if (candidate) {
        candidate->showInterstitial();
    } else {
        // The message says that all full-screen ad slots are used up; an empty rotation also ends
        // here.
        log("所有全屏广告名额已经用完!");
    }
}

bool AdIosUtil::showInterstitialAdByWinTimes(int count) {
    // The switch can be turned on through `setEnable` without a record, so both are tested.
    if (!_enable || !manifest_) return false;
    // In 64 bits the remainder cannot overflow, whatever the configured frequency.
    int64_t frequency = configuredNumber(manifest_->interstitial_frequency);
    // A frequency configured as 0 or below becomes 0 and turns this off, which also avoids a
    // division by zero. With frequency 3, counts 3 and 6 ask and 4 does not; count 0 asks as well.
    if (frequency == 0 || static_cast<int64_t>(count) % frequency != 0) return false;
    showInterstitialAd();
    return true;
}

void AdIosUtil::cacheNextInterstitialAd() {
    if (!_enable) return;
    Adapter candidate = chooseInterstitialAvariableAd(curRation);
    // No other network is tried, and `curCacheInterstitialRation` keeps its earlier value.
    if (!candidate) return;
    log("cacheNextInterstitialAd");
    curCacheInterstitialRation = candidate->ad_interstitial_ration;
    candidate->cacheInterstitial();
}

void AdIosUtil::increaseRation() {
    ++curRation;
    if (adInterstitialList_.empty()) return;
    // With places 1, 2 and 4, a cursor at 4 becomes 5, passes the last place and wraps to 1. From
    // 2 it becomes 3, which nobody holds, and the loop below moves it on to 4.
    if (curRation > adInterstitialList_.back()->ad_interstitial_ration) {
        curRation = adInterstitialList_.front()->ad_interstitial_ration;
        return;
    }
    for (size_t tried = 0; tried < adInterstitialList_.size(); ++tried) {
        bool held = std::any_of(adInterstitialList_.begin(), adInterstitialList_.end(),
                                [this](const Adapter& ad) { return ad->ad_interstitial_ration == curRation; });
        if (held) return;
        ++curRation;
    }
}

bool AdIosUtil::onlyThisOneLeft(const AdBase* adapter) const {
    return adInterstitialList_.size() == 1 && adInterstitialList_.front().get() == adapter;
}

bool AdIosUtil::disposeInterstitialAdPlatform(const AdBase* adapter) {
    auto it = std::find_if(adInterstitialList_.begin(), adInterstitialList_.end(),
                           [adapter](const Adapter& ad) { return ad.get() == adapter; });
    if (it == adInterstitialList_.end()) return false;
    // This copy must be taken before the erase, which destroys the list's own pointer; `ad` is
    // still used afterwards.
    Adapter ad = *it;
    adInterstitialList_.erase(it);
    erase(adList_, adapter);
    log("Remove InterstitialAdPlatform", ad->name());
    // An adapter that also serves banners is left undisposed. Because the list entry is already
    // gone, a dispose event raised from inside `dispose` returns false above instead of recursing.
    if (!holds(adBannerList_, adapter)) ad->dispose();
    return true;
}

void AdIosUtil::cacheAllInterstitial() {
    if (!_enable) return;
    for (const Adapter& ad : std::vector<Adapter>(adInterstitialList_)) ad->cacheInterstitial();
}

void AdIosUtil::updateManifest() {
    if (!manifest_) return;
    // Overrides whatever `setEnable` last chose.
    _enable = manifest_->ad_enable_all;
    for (const Adapter& ad : std::vector<Adapter>(adList_)) ad->updateManifest();
}

void AdIosUtil::showMoreApps() {
    if (_enable) ShareUtil::getInstance().MOREGAMES();
}

}  // namespace pm
