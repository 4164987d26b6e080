#pragma once

#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/utils/Singleton.h"

namespace pm {

class AdBase;
class AdManifest;

// The ad mediator: builds one adapter per configured network, draws the banner network by weight
// and walks the interstitial networks by their place in the rotation, each within its budget.
// Until `init` hands it a configuration, and while it is not enabled, it ignores every request.
class AdIosUtil : public Singleton<AdIosUtil> {
public:
    using Adapter = std::shared_ptr<AdBase>;
    using Random = std::function<double()>;

    AdIosUtil();
    ~AdIosUtil();
    AdIosUtil(const AdIosUtil&) = delete;
    AdIosUtil& operator=(const AdIosUtil&) = delete;

    // The mediator switch; every request returns at once while it is off.
    bool enable() const { return _enable; }
    void setEnable(bool on) { _enable = on; }

    // Keeps the record, takes the switch from its ad_enable_all and builds the adapters.
    void init(std::shared_ptr<AdManifest> record);
    // Every banner network places its banner at this position code (AdPosition).
    void setBannerAligh(int position);
    // Draws a banner network by weight and shows its banner; the record may force the small form.
    void showBannerAd(bool small = false);
    // The same draw, with the banner at screen coordinates.
    void showBannerAbsolute(int x, int y, bool small = false);
    // Hides the last banner shown.
    void hiddenBannerAd();
    // Shows the start-up interstitial of the first network that serves it; it counts as request 1.
    void showGameStartInterstitial();
    // Shows the next network's interstitial, or starts loading one; returns at once.
    void showInterstitialAd();
    // Asks for an interstitial on every interstitial_frequency-th win; true when it asked.
    bool showInterstitialAdByWinTimes(int count);
    // Has the network at the rotation cursor load its next interstitial.
    void cacheNextInterstitialAd();
    // Moves the rotation cursor to the next place held by a network, wrapping after the last.
    void increaseRation();
    // Whether this adapter is the only one left in the interstitial rotation.
    bool onlyThisOneLeft(const AdBase* adapter) const;
    // Takes the adapter out of the interstitial rotation; false when it was not in it.
    bool disposeInterstitialAdPlatform(const AdBase* adapter);
    // Has every interstitial network load one.
    void cacheAllInterstitial();
    // Takes the switch from the record again and has every adapter re-read its fields.
    void updateManifest();
    // Opens the maker's other games.
    void showMoreApps();

    // The banner draw's source of uniform numbers in [0, 1); an empty one restores the default.
    void setRandom(Random random);

    // The record given to init, and the lists built from it.
    const std::shared_ptr<AdManifest>& manifest() const { return manifest_; }
    const std::vector<Adapter>& adList() const { return adList_; }
    const std::vector<Adapter>& adBannerList() const { return adBannerList_; }
    const std::vector<Adapter>& adInterstitialList() const { return adInterstitialList_; }

    // The place in the rotation of the network that serves the next interstitial.
    int curRation = -1;
    // The place of the network last asked to pre-load.
    int curCacheInterstitialRation = -1;
    // Interstitial requests of this run, the start-up one included.
    int numInterstitials = 0;
    // The adapter that showed the last banner.
    Adapter curBanner;
    double bannerRationTotal = 0;
    // A banner is meant to be on screen.
    bool isBannerShowed = false;
    // The banner was hidden because an interstitial came up.
    bool hideBannerByShowInterstitial = false;

private:
    void initAdPlatforms();
    // The network that draws the banner, or null when no network serves banners.
    Adapter drawBanner(int& r, int& weight);
    // The first interstitial network at this place, when it can serve one now.
    Adapter chooseInterstitialAvariableAd(int ration);
    Adapter createAdapter(const std::string& name) const;
    bool forcedSmall(bool small) const;

    template <class... Values>
    void log(const Values&... values) const;

    bool _enable = false;
    std::shared_ptr<AdManifest> manifest_;
    std::vector<Adapter> adList_;
    std::vector<Adapter> adBannerList_;
    std::vector<Adapter> adInterstitialList_;
    // Every adapter built this run stays alive: its bridge goes on sending it events after it left
    // the lists, and a load that arrives then must still be handled.
    std::vector<Adapter> created_;
    // This mediator's AD_PLATFORM_DISPOSE subscription on each of them.
    std::vector<std::pair<Adapter, uint64_t>> disposeListeners_;
    Random random_;
};

}  // namespace pm
