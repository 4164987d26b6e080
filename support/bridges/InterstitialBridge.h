#pragma once

#include <optional>
#include <string>

#include "support/bridges/NativeAdBridge.h"

namespace pm {

// The behaviour every network's bridge shares, over the network's traits: `FunNames` (its table
// of native functions), `extensionId`, `tag` (the console tag), `cacheAfterDismiss` (the native
// name of that flag), `initWithSecondKey` (whether initInterstitial takes both keys),
// `traceCalls` (whether each operation and every status event is traced) and `bannerSizes`
// (whether "onBannerReceive" carries a size). `Interface` is the network's bridge interface.
// The members are instantiated once per network in InterstitialBridge.cpp.
template <class Traits, class Interface>
class InterstitialBridge : public NativeAdBridge, public Interface {
public:
    static constexpr const char* EXTENSION_ID = Traits::extensionId;

    InterstitialBridge();

    bool supportDevice() const override;
    bool supportedMoreApp() const override { return false; }
    bool supportedInterstitial() const override { return false; }
    void setTesting(std::optional<std::string> text = std::nullopt) override;
    void onAdHandler(const StatusEvent& statusEvent) override;
    void dispose() override;
    void setInterstitialKeys(const std::string& appId, std::optional<std::string> key = std::nullopt) override;
    void cacheInterstitial() override;
    void showInterstitial() override;
    bool isInterstitialReady() override;

    // Whether the native side writes its own log; nothing in this game sets it.
    void setShowLogFromNativeSide(bool on);
    // Whether the native side loads the next interstitial when one is closed; nothing in this game sets it.
    void setCacheInterstitialAfterDismissInterstitial(bool on);

protected:
    using Names = typename Traits::FunNames;

    // The set-up before the first load, show or more-apps call; false while no interstitial keys are set.
    bool initInterstitial() { return initInterstitialOnce(Names::initInterstitial, Traits::initWithSecondKey); }
    // A trace line only for the networks that trace their operations.
    template <class... Values>
    void traceCall(const Values&... values) const {
        if constexpr (Traits::traceCalls) trace(values...);
    }
};

}  // namespace pm
