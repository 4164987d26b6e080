#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "support/ads/mediator/AdSize.h"

namespace pm {

// A status event of an ad network: its type is one of the names below (or another code a native
// side sent), its data the native side's detail text or, for a received banner, the banner's size.
struct AdEvent {
    static constexpr const char* onBannerDismiss = "onBannerDismiss";
    static constexpr const char* onBannerFailedReceive = "onBannerFailedReceive";
    static constexpr const char* onBannerLeaveApplication = "onBannerLeaveApplication";
    static constexpr const char* onBannerPresent = "onBannerPresent";
    static constexpr const char* onBannerReceive = "onBannerReceive";
    static constexpr const char* onInterstitialDismiss = "onInterstitialDismiss";
    static constexpr const char* onInterstitialFailedReceive = "onInterstitialFailedReceive";
    static constexpr const char* onInterstitialLeaveApplication = "onInterstitialLeaveApplication";
    static constexpr const char* onInterstitialPresent = "onInterstitialPresent";
    static constexpr const char* onInterstitialReceive = "onInterstitialReceive";
    static constexpr const char* onMoreAppDismiss = "onMoreAppDismiss";
    static constexpr const char* onMoreAppFailedReceive = "onMoreAppFailedReceive";
    static constexpr const char* onMoreAppLeaveApplication = "onMoreAppLeaveApplication";
    static constexpr const char* onMoreAppPresent = "onMoreAppPresent";
    static constexpr const char* onMoreAppReceive = "onMoreAppReceive";

    // The fifteen names every network's bridge may send.
    static constexpr std::array<const char*, 15> ALL = {
        onBannerDismiss,       onBannerFailedReceive,       onBannerLeaveApplication,       onBannerPresent,
        onBannerReceive,       onInterstitialDismiss,       onInterstitialFailedReceive,    onInterstitialLeaveApplication,
        onInterstitialPresent, onInterstitialReceive,       onMoreAppDismiss,               onMoreAppFailedReceive,
        onMoreAppLeaveApplication, onMoreAppPresent,        onMoreAppReceive};

    using Data = std::variant<std::monostate, std::string, AdSize>;

    explicit AdEvent(std::string type, Data data = {}) : type(std::move(type)), data(std::move(data)) {}

    // The detail text, or null when the data is not a text.
    const std::string* level() const { return std::get_if<std::string>(&data); }
    // The banner size, or null when the data is not a size.
    const AdSize* size() const { return std::get_if<AdSize>(&data); }

    // The event as one line of text for the logs.
    std::string toString() const {
        std::string detail;
        if (const std::string* text = level()) detail = *text;
        if (const AdSize* s = size()) detail = std::to_string(s->width) + "x" + std::to_string(s->height);
        return "[AdEvent type=" + type + " data=" + detail + "]";
    }

    std::string type;
    Data data;
};

// A list of typed listeners by event type, called in the order they were added. A listener may
// add or remove listeners while an event is delivered: one removed meanwhile is not called.
template <class Event>
class EventSource {
public:
    using Listener = std::function<void(const Event&)>;
    using ListenerId = uint64_t;

    virtual ~EventSource() = default;

    // Gives the id that removes this listener again.
    ListenerId addEventListener(const std::string& type, Listener listener) {
        entries_.push_back({nextId_, type, std::make_shared<Listener>(std::move(listener))});
        return nextId_++;
    }

    // Unknown ids are ignored.
    void removeEventListener(ListenerId id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }

    // Whether any listener waits for this type.
    bool hasEventListener(const std::string& type) const {
        return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.type == type; });
    }

    // Calls every listener of the event's type that is still registered when its turn comes.
    void dispatchEvent(const Event& event) {
        std::vector<std::pair<ListenerId, std::shared_ptr<Listener>>> due;
        for (const Entry& e : entries_) {
            if (e.type == event.type) due.emplace_back(e.id, e.listener);
        }
        for (auto& [id, listener] : due) {
            if (registered(id)) (*listener)(event);
        }
    }

private:
    struct Entry {
        ListenerId id;
        std::string type;
        std::shared_ptr<Listener> listener;
    };

    bool registered(ListenerId id) const {
        return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    }

    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
};

}  // namespace pm
