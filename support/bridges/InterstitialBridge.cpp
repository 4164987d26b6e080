/*
 * Holds the interstitial flow once for several networks, with the native names and the differences
 * taken from a traits type. A load or show passes the support check, then the one-time set-up,
 * then goes to the extension through call(). The supported...() answers are virtual, so the
 * concrete bridge decides whether a request gets past the first gate. Status events come back
 * through onAdHandler(), which traces them and leaves the sorting to passOn().
 */
#include "support/bridges/InterstitialBridge.h"

#include <nlohmann/json.hpp>

#include "support/bridges/AdmobBase.h"
#include "support/bridges/ChartboostBase.h"
#include "support/bridges/InmobiBase.h"

namespace pm {

template <class Traits, class Interface>
InterstitialBridge<Traits, Interface>::InterstitialBridge() : NativeAdBridge(Traits::extensionId, Traits::tag) {}

template <class Traits, class Interface>
bool InterstitialBridge<Traits, Interface>::supportDevice() const {
    return supportDeviceCommon();
}

// The native side takes a text: none is sent as the empty one.
template <class Traits, class Interface>
void InterstitialBridge<Traits, Interface>::setTesting(std::optional<std::string> text) {
    isTesting = text.value_or("");
}

template <class Traits, class Interface>
void InterstitialBridge<Traits, Interface>::onAdHandler(const StatusEvent& statusEvent) {
    // A network with traceCalls on gets a status line for log events too, besides the native line
    // that passOn() writes.
    if (Traits::traceCalls || statusEvent.code != LOGGING) trace("status", statusEvent.code, statusEvent.level);
    passOn(statusEvent, Traits::bannerSizes);
}

template <class Traits, class Interface>
void InterstitialBridge<Traits, Interface>::dispose() {
    traceCall("dispose");
    releaseExtension();
}

template <class Traits, class Interface>
void InterstitialBridge<Traits, Interface>::setInterstitialKeys(const std::string& appId, std::optional<std::string> key) {
    // Only stores the pair; it reaches the native side with the first load or show.
    storeKeys(interstitialKeys, {appId, std::move(key)});
}

template <class Traits, class Interface>
void InterstitialBridge<Traits, Interface>::cacheInterstitial() {
    if (!supportedInterstitial()) return;
    traceCall("cacheInterstitial");
    // initInterstitial() is true at once after the first success, and false while keys are
    // missing, which drops the load.
    if (initInterstitial()) call(Names::cacheInterstitial, {isTesting});
}

template <class Traits, class Interface>
void InterstitialBridge<Traits, Interface>::showInterstitial() {
    if (!supportedInterstitial()) return;
    traceCall("showInterstitial");
    if (initInterstitial()) call(Names::showInterstitial, {isTesting});
}

template <class Traits, class Interface>
bool InterstitialBridge<Traits, Interface>::isInterstitialReady() {
    // The support check comes first, and asking never triggers the set-up.
    if (!supportedInterstitial() || !hasInterstitialInited) return false;
    return ask(Names::isInterstitialReady);
}

template <class Traits, class Interface>
void InterstitialBridge<Traits, Interface>::setShowLogFromNativeSide(bool on) {
    if (supportDevice()) call(Names::showLogFromNativeSide, {on});
}

template <class Traits, class Interface>
void InterstitialBridge<Traits, Interface>::setCacheInterstitialAfterDismissInterstitial(bool on) {
    // This name comes from the traits rather than from the table of function names.
    if (supportDevice()) call(Traits::cacheAfterDismiss, {on});
}

// The member bodies are visible in this unit only, so a further network needs its own line here or
// its bridge will not link.
template class InterstitialBridge<AdmobTraits, IAdmob>;
template class InterstitialBridge<InmobiTraits, IInmobi>;
template class InterstitialBridge<ChartboostTraits, IChartboost>;

}  // namespace pm
