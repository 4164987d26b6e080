#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/ads/AdLog.h"
#include "support/ads/AdPlatformEvent.h"
#include "support/ads/mediator/AdEvent.h"
#include "support/ads/mediator/AdSize.h"

namespace pm {

class AdManifest;

// One ad network between the mediator and the network's bridge: it reads the network's fields of
// the configuration record, keeps the interstitial budget and the failure count, reacts to the
// bridge's status events, and sends AD_PLATFORM_DISPOSE when it must leave the rotation.
class AdBase : public EventSource<AdPlatformEvent> {
public:
    static constexpr int interstitial_max_failed = 5;

    AdBase(std::string name, std::shared_ptr<AdManifest> manifest);
    ~AdBase() override;
    AdBase(const AdBase&) = delete;
    AdBase& operator=(const AdBase&) = delete;

    // The network name: the suffix of its configuration fields and its log tag.
    const std::string& name() const { return name_; }

    // Reads the fields and subscribes to the bridge; nothing on an unsupported device, or when the
    // network serves neither banners nor interstitials.
    void init();
    // Whether init went through.
    bool initedOk() const { return _initedOk; }
    // Re-reads the network's fields from the record now in LibConsts::manifest.
    virtual void updateManifest();
    // Stores the banner position code (AdPosition).
    void setBannerAlign(int position);

    // The banner calls do nothing unless the network serves banners.
    void showBanner();
    void showBanner320_50();
    void showBannerAbsolute(int x, int y);
    void showBannerAbsolute320_50(int x, int y);
    void hideBanner();

    // Shows the loaded interstitial, or starts a load; spends one request of the budget.
    void showInterstitial();
    // Starts a load unless one is ready.
    void cacheInterstitial();
    // Whether an interstitial is loaded, as last answered.
    virtual bool isInterstitialReady();
    // Nothing to hide on these networks; only logs while interstitials are enabled.
    void hideInterstitial();
    // Puts the loaded interstitial on screen through the bridge.
    virtual void showInterstitial_wrap_native();
    // Only logs: the bridge and the subscriptions stay, so a load that arrives after the network
    // left the rotation is still handled.
    void dispose();

    // Banners are enabled and have a weight in the draw.
    bool supportedBanner() const { return isBannerEnable(); }
    bool isBannerEnable() const;
    // Whether the network may still serve interstitials. Asking when the budget is spent sends
    // AD_PLATFORM_DISPOSE, so asking is enough to take a spent network out of the rotation.
    bool supportedInterstitial() { return isInterstitialEnable(); }
    bool isInterstitialAvariable() { return isInterstitialEnable(); }
    bool isInterstitialEnable();

    // A phone platform: the manufacturer text names Android or iOS.
    static bool supportDevice();
    // An iOS device whose model is an iPad.
    static bool isIpad();

    // The table entry for an AdSize slot, or 320 by 50 outside the table.
    AdSize getBannerSize(int slot) const;

    // Interstitial requests made of this network in this run.
    int interstitial_request_times() const { return interstitial_request_times_; }
    // Takes the network out of the rotation at once when this spends the budget.
    void set_interstitial_request_times(int times);

    bool ad_enable_interstitial = false;
    bool ad_enable_banner = false;
    bool ad_show_interstitial_at_game_start = false;
    bool ad_cache_interstitial = false;
    std::string ad_id1;
    std::string ad_id2;
    std::string ad_id1_amazon;
    std::string ad_id2_amazon;
    int ad_interstitial_ration = -1;
    int ad_interstitial_times = -1;
    int ad_banner_ration = -1;
    int banner_align = 0;
    int interstitial_present_times = 0;
    int onInterstitialReceiveTimes = 0;
    int loadAdFailedTimes = 0;

protected:
    // Subscribes every AdEvent type of the bridge to onAdEvent.
    virtual void _init();
    virtual void _showBanner() {}
    virtual void _showBanner320_50() {}
    virtual void _showBannerAbsolute(int, int) {}
    virtual void _showBannerAbsolute320_50(int, int) {}
    virtual void _hideBanner() {}
    virtual void _hideInterstitial() {}
    virtual void _cacheInterstitial() {}
    // The same for every network: show what is loaded, else load; then count the request.
    void _showInterstitial();
    // How a load that must be shown at once goes on screen.
    virtual void showLoadedAtOnce() { showInterstitial_wrap_native(); }
    // The network's five banner sizes by AdSize slot; empty for a network without banners.
    virtual const std::vector<AdSize>& bannerSizes() const;

    void onAdEvent(const AdEvent& event);
    void onInterstitialPresent();
    void onInterstitialDismiss(const std::string& detail);
    void onInterstitialReceive();
    void onInterstitialFailedReceive();

    // The AdSize slot for a normal or absolute banner, and for the 320_50 forms.
    int bannerSlot() const;
    int bannerSlot320_50() const;

    template <class... Values>
    void log(const Values&... values) const;

    // The status events come from here; set by the subclass at construction.
    std::shared_ptr<EventSource<AdEvent>> bridge;
    std::shared_ptr<AdManifest> _manifest;
    bool _initedOk = false;
    bool _isLandscape = true;
    bool _hasCachedInterstitial = false;

private:
    std::string name_;
    int interstitial_request_times_ = 0;
    std::vector<EventSource<AdEvent>::ListenerId> subscriptions_;
};

template <class... Values>
void AdBase::log(const Values&... values) const {
    adLog(name_, values...);
}

}  // namespace pm
