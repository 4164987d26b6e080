/*
 * Owns the link to a native extension: the constructor opens it and subscribes, and
 * releaseExtension() or the destructor unsubscribes. Outgoing requests go through call(), which
 * answers null without a handle, so a disposed bridge stays quiet. Incoming events enter at the
 * virtual onAdHandler(), and passOn() splits them into log lines, banners with a size and plain
 * text events. The stored keys and set-up marks decide when an init function is sent.
 */
#include "support/bridges/NativeAdBridge.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/Services.h"

namespace pm {

namespace {

// Without a device service the text is empty, so neither platform check matches and the device
// counts as unsupported.
std::string manufacturer() {
    IDevice* device = services().device;
    return device ? device->manufacturer() : "";
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

// "-12px" gives -12, "+7" gives 7 and "px" gives nothing.
std::optional<int> NativeAdBridge::leadingInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    size_t digits = i;
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Capping after each digit keeps the sum far inside long long however long the text is.
        // The cap applies before the sign, so the lowest result is -2147483647.
        value = std::min(value * 10 + (text[i] - '0'), static_cast<long long>(std::numeric_limits<int>::max()));
    }
    // No digit was read, as for "" or "-"; that must stay distinct from a real 0.
    if (i == digits) return std::nullopt;
    return static_cast<int>(negative ? -value : value);
}

NativeAdBridge::NativeAdBridge(const std::string& extensionId, std::string tag) : tag_(std::move(tag)) {
    if (IExtensions* extensions = services().extensions) extension_ = extensions->open(extensionId);
    if (extension_) {
        // The listener holds a bare `this`, so it has to be cleared before the bridge goes away.
        extension_->setStatusListener(
            [this](const std::string& code, const std::string& level) { onAdHandler(StatusEvent{code, level}); });
    }
}

// The extension may outlive this bridge; it must not call back into it.
NativeAdBridge::~NativeAdBridge() {
    if (extension_) extension_->setStatusListener(nullptr);
}

bool NativeAdBridge::isAndroid() { return contains(manufacturer(), "Android"); }
bool NativeAdBridge::isIOS() { return contains(manufacturer(), "iOS"); }

bool NativeAdBridge::supportDeviceCommon() const { return (isIOS() || isAndroid()) && extension_ != nullptr; }

nlohmann::json NativeAdBridge::call(const std::string& name) { return call(name, {}); }

nlohmann::json NativeAdBridge::call(const std::string& name, const std::vector<nlohmann::json>& args) {
    if (!extension_) return nullptr;
    return extension_->call(name, args);
}

bool NativeAdBridge::ask(const std::string& name) {
    nlohmann::json answer = call(name);
    // The type is tested first because get<bool>() throws on any other type, including the null
    // that call() gives without an extension.
    return answer.is_boolean() && answer.get<bool>();
}

void NativeAdBridge::storeKeys(std::optional<AdKeys>& kind, const AdKeys& keys) {
    kind = keys;
    // A first pair "a" fills all three kinds; a later banner pair "b" then replaces the banner
    // keys alone.
    for (std::optional<AdKeys>* other : {&bannerKeys, &interstitialKeys, &moreAppKeys}) {
        if (!*other) *other = keys;
    }
}

void NativeAdBridge::releaseExtension() {
    if (!extension_) return;
    // Unsubscribing first keeps events sent during dispose() from the subscribers. Clearing the
    // handle last turns a second release into a no-op.
    extension_->setStatusListener(nullptr);
    extension_->dispose();
    extension_.reset();
}

bool NativeAdBridge::initInterstitialOnce(const char* initName, bool withSecondKey) {
    if (hasInterstitialInited) return true;
    if (!interstitialKeys) {
        trace("no interstitial keys set");
        return false;
    }
    std::vector<nlohmann::json> args{interstitialKeys->appId};
    // An absent second key is sent as an empty text, so the argument count stays at two.
    if (withSecondKey) args.emplace_back(interstitialKeys->key.value_or(""));
    call(initName, std::move(args));
    // Marked whatever the native call returned; keys stored afterwards are not sent by this
    // method.
    hasInterstitialInited = true;
    return true;
}

void NativeAdBridge::initBannerFor(const AdSize& size, const char* initName) {
    // Leaving before lastBannerSize is written matters: a size asked for without keys is still set
    // up once the keys arrive.
    if (!bannerKeys || size.equals(lastBannerSize ? &*lastBannerSize : nullptr)) return;
    lastBannerSize = size;
    call(initName, {size.width, size.height, bannerKeys->appId});
    hasBannerInited = true;
}

void NativeAdBridge::passOn(const StatusEvent& statusEvent, bool bannerSizes) {
    if (statusEvent.code == LOGGING) {
        traceNative(statusEvent.level);
        return;
    }
    if (bannerSizes && statusEvent.code == AdEvent::onBannerReceive) {
        if (std::optional<AdSize> size = bannerSizeOf(statusEvent.level)) {
            dispatchEvent(AdEvent(statusEvent.code, *size));
            return;
        }
        trace("onBannerReceive without a readable size", statusEvent.level);
    }
    // A banner whose size cannot be read still reaches the subscribers, with its raw text.
    dispatchEvent(AdEvent(statusEvent.code, statusEvent.level));
}

void NativeAdBridge::traceNative(const std::string& level) const {
    if (enableTrace) Log::line(tag_ + " native\t" + level);
}

std::optional<AdSize> NativeAdBridge::bannerSizeOf(const std::string& level) {
    size_t cut = level.find('_');
    if (cut == std::string::npos) return std::nullopt;
    std::string rest = level.substr(cut + 1);
    std::optional<int> width = leadingInt(level.substr(0, cut));
    // "320_50" and "320_50_x" both give 320 by 50. With no second underscore, find() returns npos
    // and substr() keeps the whole rest.
    std::optional<int> height = leadingInt(rest.substr(0, rest.find('_')));
    if (!width || !height) return std::nullopt;
    return AdSize(*width, *height);
}

}  // namespace pm
