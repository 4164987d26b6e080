/*
 * Simulates several advert networks behind one extension interface, showing built-in adverts on
 * the game's canvas. open gives a Network per known id; its call looks the function up by name,
 * checks the arguments and runs the matching Op. Loads and status events go through the owner's
 * clock, so results come after the call has returned. The networks share one full-screen slot, one
 * advert rotation and one fill mode, while each keeps its own loads, banner and listener. The
 * owner draws the adverts, handles taps and tells the network when its full-screen advert is
 * closed.
 */
#include "platform/common/DemoAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "platform/Services.h"

namespace pm {

using json = nlohmann::json;

namespace {

// About a network's round trip on a phone; banners are smaller and come sooner.
constexpr int64_t kLoadMs = 1500;
constexpr int64_t kBannerLoadMs = 500;
// In the failing mode every third load of a kind fills, so a caller that keeps asking gets one.
constexpr int kFailRun = 3;

struct HouseAd {
    const char* name;
    const char* pitch;
    const char* picture;
};

// The studio's other games; fills take them in turn.
constexpr HouseAd kHouseAds[] = {
    {"Castle Gate Escape", "Get past the guards and open the gate.", "pictures/shell/promo_app1.svg"},
    {"Night Ship Escape", "Slip off a silent ship before it sails.", "pictures/shell/promo_app2.svg"},
};
constexpr int kHouseAdCount = sizeof(kHouseAds) / sizeof(kHouseAds[0]);

// What a native function does; several names share one.
enum class Op {
    InitInterstitial,
    CacheInterstitial,
    ShowInterstitial,
    IsInterstitialReady,
    CacheMoreApp,
    ShowMoreApp,
    IsMoreAppReady,
    InitBanner,
    ShowBanner,
    ShowBannerAbsolute,
    HideBanner,
    SetFlag,
    CacheInterstitialAfterDismiss,
    CacheMoreAppAfterDismiss,
    SetKeys,
    ShowSizedBanner,
    ShowSizedBannerAbsolute,
};

// Text also takes null, since a bridge passes keys it was never given as none.
enum class Arg { Text, Number, Position, Flag };

// One callable function: what it does and which arguments it takes. run indexes the arguments by
// position, so an entry's list must match what its Op reads.
struct Function {
    Op op;
    std::vector<Arg> args;
};
using FunctionTable = std::map<std::string, Function>;

// Built on first use and kept for the whole run, as Network holds a reference to it. Names are
// matched exactly. Text arguments are checked but not read by run.
const FunctionTable& admobFunctions() {
    static const FunctionTable table = {
        {"admobInitInterstitial", {Op::InitInterstitial, {Arg::Text}}},
        {"admobCacheInterstitial", {Op::CacheInterstitial, {Arg::Text}}},
        {"admobShowInterstitial", {Op::ShowInterstitial, {Arg::Text}}},
        {"admobIsInterstitialReady", {Op::IsInterstitialReady, {}}},
        {"admobCacheMoreApp", {Op::CacheMoreApp, {}}},
        {"admobShowMoreApp", {Op::ShowMoreApp, {}}},
        {"admobIsMoreAppReady", {Op::IsMoreAppReady, {}}},
        {"admobInitBanner", {Op::InitBanner, {Arg::Number, Arg::Number, Arg::Text}}},
        {"admobShowBanner", {Op::ShowBanner, {Arg::Position, Arg::Text}}},
        {"admobShowBannerAbsolute", {Op::ShowBannerAbsolute, {Arg::Number, Arg::Number, Arg::Text}}},
        {"admobHideBanner", {Op::HideBanner, {}}},
        {"admobShowLogFromNativeSide", {Op::SetFlag, {Arg::Flag}}},
        {"admobSetCacheInterstitialAfterDismissInterstitial", {Op::CacheInterstitialAfterDismiss, {Arg::Flag}}},
    };
    return table;
}

// Several display switches share SetFlag, which does no more than echo the function's name and
// value as a log event. The two AfterDismiss entries do change behaviour: they start the next load
// when an advert is closed.
const FunctionTable& chartboostFunctions() {
    static const FunctionTable table = {
        {"initInterstitial", {Op::InitInterstitial, {Arg::Text, Arg::Text}}},
        {"cacheInterstitial", {Op::CacheInterstitial, {Arg::Text}}},
        {"showInterstitial", {Op::ShowInterstitial, {Arg::Text}}},
        {"isInterstitialReady", {Op::IsInterstitialReady, {}}},
        {"cacheMoreApp", {Op::CacheMoreApp, {}}},
        {"showMoreApp", {Op::ShowMoreApp, {}}},
        {"isMoreAppReady", {Op::IsMoreAppReady, {}}},
        {"initBanner", {Op::InitBanner, {Arg::Number, Arg::Number, Arg::Text}}},
        {"showBanner", {Op::ShowBanner, {Arg::Position, Arg::Text}}},
        {"showBannerAbsolute", {Op::ShowBannerAbsolute, {Arg::Number, Arg::Number, Arg::Text}}},
        {"hideBanner", {Op::HideBanner, {}}},
        {"showLogFromNativeSide", {Op::SetFlag, {Arg::Flag}}},
        {"cacheInterstitialAfterDismissInterstitial", {Op::CacheInterstitialAfterDismiss, {Arg::Flag}}},
        {"setAnimationsOff", {Op::SetFlag, {Arg::Flag}}},
        {"displayLoadingViewForMoreApps", {Op::SetFlag, {Arg::Flag}}},
        {"cacheMoreAppsAfterDismissMoreApps", {Op::CacheMoreAppAfterDismiss, {Arg::Flag}}},
    };
    return table;
}

const FunctionTable& inmobiFunctions() {
    static const FunctionTable table = {
        {"inmobiInitInterstitial", {Op::InitInterstitial, {Arg::Text}}},
        {"inmobiCacheInterstitial", {Op::CacheInterstitial, {Arg::Text}}},
        {"inmobiShowInterstitial", {Op::ShowInterstitial, {Arg::Text}}},
        {"inmobiIsInterstitialReady", {Op::IsInterstitialReady, {}}},
        {"cacheMoreApp", {Op::CacheMoreApp, {}}},
        {"showMoreApp", {Op::ShowMoreApp, {}}},
        {"isMoreAppReady", {Op::IsMoreAppReady, {}}},
        {"inmobiInitBanner", {Op::InitBanner, {Arg::Number, Arg::Number, Arg::Text}}},
        {"inmobiShowBanner", {Op::ShowBanner, {Arg::Position, Arg::Text}}},
        {"inmobiShowBannerAbsolute", {Op::ShowBannerAbsolute, {Arg::Number, Arg::Number, Arg::Text}}},
        {"inmobiHideBanner", {Op::HideBanner, {}}},
        {"inmobiShowLogFromNativeSide", {Op::SetFlag, {Arg::Flag}}},
        {"inmobiCacheInterstitialAfterDismissInterstitial", {Op::CacheInterstitialAfterDismiss, {Arg::Flag}}},
    };
    return table;
}

// Banners here carry their size in the show call, so no initBanner has to come first. The absolute
// form takes width, height, x and y, in that order.
const FunctionTable& baiduFunctions() {
    static const FunctionTable table = {
        {"baiduSetKeys", {Op::SetKeys, {Arg::Text, Arg::Text}}},
        {"baiduIsInterstitialReady", {Op::IsInterstitialReady, {}}},
        {"baiduCacheInterstitial", {Op::CacheInterstitial, {}}},
        {"baiduShowInterstitial", {Op::ShowInterstitial, {}}},
        {"baiduShowBanner", {Op::ShowSizedBanner, {Arg::Number, Arg::Number}}},
        {"baiduShowBannerAbsolute", {Op::ShowSizedBannerAbsolute, {Arg::Number, Arg::Number, Arg::Number, Arg::Number}}},
        {"baiduHideBanner", {Op::HideBanner, {}}},
    };
    return table;
}

// Ties an extension id to its function table and label. The table is given as a function, so it is
// not built until a network of that kind is opened.
struct Kind {
    const char* id;
    const char* label;
    const FunctionTable& (*functions)();
    bool banners;
};

// Chartboost's table names banner functions, but the network serves interstitials only.
const Kind kKinds[] = {
    {DemoAdNetwork::kAdmobId, "admob", admobFunctions, true},
    {DemoAdNetwork::kChartboostId, "chartboost", chartboostFunctions, false},
    {DemoAdNetwork::kInmobiId, "inmobi", inmobiFunctions, true},
    {DemoAdNetwork::kBaiduId, "baidu", baiduFunctions, true},
};

// True when the count and each type match. run relies on this: it reads the arguments without
// further checks, so a wrong type let through here would make the json getters throw.
bool accepts(const std::vector<Arg>& wanted, const std::vector<json>& args) {
    if (wanted.size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        const json& a = args[i];
        switch (wanted[i]) {
            case Arg::Text:
                if (!a.is_string() && !a.is_null()) return false;
                break;
            case Arg::Number:
                if (!a.is_number() || !std::isfinite(a.get<double>())) return false;
                break;
            case Arg::Position:
                // Takes whole numbers from 1 to 9, also when sent as 8.0; 8.5 is refused. NaN
                // fails the first comparison because it differs from itself.
                if (!a.is_number() || a.get<double>() != std::floor(a.get<double>()) || a.get<double>() < 1 ||
                    a.get<double>() > 9) {
                    return false;
                }
                break;
            case Arg::Flag:
                if (!a.is_boolean()) return false;
                break;
        }
    }
    return true;
}

// Clamps before rounding, so a huge number cannot overflow the int: 5e9 becomes 1000000. Halves
// round away from zero, 2.5 to 3.
int whole(const json& number) { return static_cast<int>(std::lround(std::clamp(number.get<double>(), -1e6, 1e6))); }

// The native size a banner request gets: a size of zero or less (the smart size) is the full width and a phone
// banner's height.
std::pair<int, int> receivedSize(int w, int h) { return {w > 0 ? w : static_cast<int>(kCanvasWidth), h > 0 ? h : 50}; }

// One native pixel is one canvas unit, narrowed to the canvas width with its shape kept.
Rect bannerArea(std::pair<int, int> size) {
    // A size twice as wide as the canvas is drawn at canvas width and half its height.
    // receivedSize has made the width positive, so the division is sound. A height still over the
    // canvas is cut without changing the width.
    float w = std::min(static_cast<float>(size.first), kCanvasWidth);
    float h = std::min(size.second * w / size.first, kCanvasHeight);
    return {0, 0, w, h};
}

// Positions 1 to 9 are a three by three grid, row by row from the top left.
Rect atPosition(Rect area, int position) {
    // Position 8 gives column 1 and row 2, so half the spare width lies to the left and all the
    // spare height above: bottom centre. The product is a float before it is halved, so nothing is
    // lost for column 1.
    int col = (position - 1) % 3;
    int row = (position - 1) / 3;
    area.x = (kCanvasWidth - area.w) * col / 2;
    area.y = (kCanvasHeight - area.h) * row / 2;
    return area;
}

constexpr uint32_t kBackdrop = 0x0B121BF0;
constexpr uint32_t kCard = 0x17283AFF;
constexpr uint32_t kEdge = 0x3C6E71FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kPitch = 0xC9D6DFFF;
constexpr uint32_t kMuted = 0x8FA3B3FF;
constexpr uint32_t kBadge = 0xF2C14EFF;
constexpr uint32_t kBadgeText = 0x1B1B1BFF;
constexpr uint32_t kCloseFace = 0x1B2733FF;

constexpr Point kCloseCentre{764, 36};
constexpr float kCloseRadius = 26;
// A finger is wider than the circle's edge, so taps just outside it still close.
constexpr float kCloseReach = 34;

void addFill(DisplayList& list, Rect r, uint32_t color) { list.items.push_back(DrawItem::fill(r, color)); }

void addText(DisplayList& list, const std::string& text, Rect r, float size, uint32_t color,
             TextAlign align = TextAlign::Center, bool bold = false) {
    list.items.push_back(DrawItem::text(text, r, {.size = size, .color = color, .align = align, .bold = bold}));
}

void addPicture(DisplayList& list, const std::string& path, Rect r) { list.items.push_back(DrawItem::picture(path, r)); }

// The display has no circles: a disc is laid down as one-unit strips.
void addDisc(DisplayList& list, Point centre, float radius, uint32_t color) {
    for (float y = -radius; y < radius; y += 1) {
        // Samples the circle at the middle of the strip. For a radius of 26 the top strip has mid
        // -25.5 and a half width of about 5.1. The max guards the square root when a fractional
        // radius puts the middle outside the circle.
        float mid = y + 0.5f;
        float half = std::sqrt(std::max(0.0f, radius * radius - mid * mid));
        addFill(list, {centre.x - half, centre.y + y, 2 * half, 1}, color);
    }
}

void addBadge(DisplayList& list, Rect r) {
    addFill(list, r, kBadge);
    addText(list, "Ad", r, r.h * 0.7f, kBadgeText, TextAlign::Center, true);
}

void addCloseButton(DisplayList& list) {
    addDisc(list, kCloseCentre, kCloseRadius, kWhite);
    // A smaller disc over the white one leaves a ring 3 units wide.
    addDisc(list, kCloseCentre, kCloseRadius - 3, kCloseFace);
    Rect box{kCloseCentre.x - kCloseRadius, kCloseCentre.y - kCloseRadius, 2 * kCloseRadius, 2 * kCloseRadius};
    addText(list, "\u00D7", box, 40, kWhite, TextAlign::Center, true);
}

bool closeButtonAt(Point p) {
    // The reach is a square, not a circle: x from 730 to 798 and y from 2 to 70.
    return std::abs(p.x - kCloseCentre.x) <= kCloseReach && std::abs(p.y - kCloseCentre.y) <= kCloseReach;
}

void addCard(DisplayList& list, Rect r) {
    addFill(list, {r.x - 2, r.y - 2, r.w + 4, r.h + 4}, kEdge);
    addFill(list, r, kCard);
}

void drawInterstitial(DisplayList& list, int ad) {
    const HouseAd& a = kHouseAds[ad];
    addFill(list, {0, 0, kCanvasWidth, kCanvasHeight}, kBackdrop);
    Rect card{160, 66, 480, 330};
    addCard(list, card);
    addBadge(list, {card.x + 12, card.y + 12, 40, 22});
    addPicture(list, a.picture, {330, 94, 140, 140});
    addText(list, a.name, {170, 248, 460, 44}, 30, kWhite, TextAlign::Center, true);
    addText(list, a.pitch, {170, 294, 460, 30}, 18, kPitch);
    addText(list, "From the makers of Pellimore", {170, 344, 460, 28}, 15, kMuted);
    addCloseButton(list);
}

void drawMoreApps(DisplayList& list, int first) {
    addFill(list, {0, 0, kCanvasWidth, kCanvasHeight}, kBackdrop);
    addBadge(list, {20, 25, 40, 22});
    addText(list, "More games from our studio", {0, 12, kCanvasWidth, 48}, 28, kWhite, TextAlign::Center, true);
    for (int i = 0; i < kHouseAdCount; ++i) {
        // Starts with the advert that was loaded and wraps round, so `first` changes the order and
        // not the set. With first = 1 the second advert takes the left card at x 60 and the first
        // one the right card at x 420.
        const HouseAd& a = kHouseAds[(first + i) % kHouseAdCount];
        Rect card{60 + i * 360.0f, 100, 320, 280};
        addCard(list, card);
        addPicture(list, a.picture, {card.x + 90, card.y + 28, 140, 140});
        addText(list, a.name, {card.x + 10, card.y + 184, 300, 40}, 24, kWhite, TextAlign::Center, true);
        addText(list, a.pitch, {card.x + 10, card.y + 228, 300, 28}, 15, kPitch);
    }
    addCloseButton(list);
}

void drawBanner(DisplayList& list, Rect r, int ad) {
    const HouseAd& a = kHouseAds[ad];
    addFill(list, r, kCard);
    addFill(list, {r.x, r.y, r.w, std::clamp(r.h * 0.05f, 1.0f, 3.0f)}, kEdge);
    // Stacks when the height is over half the width: 300x250 does (500 > 300), 320x50 does not
    // (100 < 320).
    if (r.h * 2 > r.w) {
        // A tall banner (the medium rectangle) stacks the picture over the name.
        float side = std::min(r.w, r.h) * 0.55f;
        addPicture(list, a.picture, {r.x + (r.w - side) / 2, r.y + r.h * 0.1f, side, side});
        addText(list, a.name, {r.x, r.y + r.h * 0.68f, r.w, r.h * 0.14f}, std::min(24.0f, r.h * 0.09f), kWhite,
                TextAlign::Center, true);
        addText(list, a.pitch, {r.x, r.y + r.h * 0.82f, r.w, r.h * 0.1f}, std::min(16.0f, r.h * 0.055f), kPitch);
        addBadge(list, {r.x + 6, r.y + 8, 32, 18});
        return;
    }
    // For a 320x50 banner the padding is 5, the picture 40 wide and the badge 30 by 17. The name
    // then runs from x 50 to 280 and the badge from 285 to 315, so the four paddings subtracted
    // from the text width keep them apart.
    float pad = r.h * 0.1f;
    float side = r.h - 2 * pad;
    float badgeW = r.h * 0.6f, badgeH = r.h * 0.34f;
    addPicture(list, a.picture, {r.x + pad, r.y + pad, side, side});
    addText(list, a.name, {r.x + 2 * pad + side, r.y, r.w - side - badgeW - 4 * pad, r.h}, std::min(24.0f, r.h * 0.36f),
            kWhite, TextAlign::Left, true);
    addBadge(list, {r.x + r.w - pad - badgeW, r.y + (r.h - badgeH) / 2, badgeW, badgeH});
}

}  // namespace

// One extension id's native side; it keeps its own loads and banner and shares the canvas with the others.
class DemoAdNetwork::Network : public IExtension, public std::enable_shared_from_this<Network> {
public:
    // Must be created through a shared_ptr, because later uses weak_from_this. The prefixes set
    // here become the start of the event codes, such as "onInterstitialReceive".
    Network(DemoAdNetwork& owner, std::string id, std::string label, const FunctionTable& functions, bool banners)
        : owner_(&owner), id_(std::move(id)), label_(std::move(label)), functions_(functions), banners_(banners) {
        interstitial_.prefix = "onInterstitial";
        moreApps_.prefix = "onMoreApp";
        moreApps_.moreApps = true;
    }

    json call(const std::string& name, const std::vector<json>& args) override {
        if (!live()) return nullptr;
        auto it = functions_.find(name);
        if (it == functions_.end() || !accepts(it->second.args, args)) {
            if (ILogSink* log = services().log) {
                // The replace handler keeps invalid UTF-8 in an argument from throwing while the
                // line is built. The tag in front is the one ConsoleLog recognises as an error.
                std::string shown = json(args).dump(-1, ' ', false, json::error_handler_t::replace);
                log->write("Error Log:\tdemo ad network " + id_ + " ignored " + name + " " + shown + " ");
            }
            return nullptr;
        }
        return run(it->second.op, name, args);
    }

    void setStatusListener(StatusListener listener) override { listener_ = std::move(listener); }

    // Marks the network dead first, so events already on the clock are dropped by later's check.
    // It then cancels the loads and clears what is visible, reporting at most one change. Clearing
    // the shared screen matters because that holds a plain pointer to this network.
    void dispose() override {
        if (!live()) return;
        disposed_ = true;
        listener_ = nullptr;
        for (Clock::TimerId* load : {&interstitial_.loading, &moreApps_.loading, &banner_.loading}) {
            owner_->clock_.cancel(*load);
            *load = 0;
        }
        bool visible = std::exchange(banner_.shown, false);
        if (owner_->screen_ && owner_->screen_->network == this) {
            owner_->screen_.reset();
            visible = true;
        }
        if (visible) owner_->changed();
    }

    // Neither disposed nor outlived by a handle after its owner went.
    bool live() const { return owner_ && !disposed_; }

    // The owner is going: from now on nothing is shown, scheduled or sent.
    void detach() {
        // Timers may still be on the clock. Their actions test live(), which is now false, so none
        // of them follows the cleared pointer.
        owner_ = nullptr;
        listener_ = nullptr;
    }

    void appendBanner(DisplayList& list) const {
        if (live() && banner_.shown) drawBanner(list, banner_.rect, banner_.ad);
    }

    bool bannerTakes(Point p) const { return live() && banner_.shown && banner_.rect.contains(p); }

    // The player closed this network's full-screen advert.
    void closed(bool moreApps, int ad) {
        FullScreen& f = moreApps ? moreApps_ : interstitial_;
        // The event names the advert that was closed. With cacheAfterDismiss set, the next load
        // starts at once but does not show itself when it arrives.
        send(f.prefix + "Dismiss", kHouseAds[ad].name);
        if (f.cacheAfterDismiss) load(f, false);
    }

private:
    // One kind of full-screen advert: interstitials, or the more-apps page.
    struct FullScreen {
        std::string prefix;  // of its event codes
        bool moreApps = false;
        std::optional<int> loaded;  // the house advert ready to show
        Clock::TimerId loading = 0;
        bool showWhenLoaded = false;
        bool cacheAfterDismiss = false;
        int attempts = 0;
    };

    struct Banner {
        std::optional<std::pair<int, int>> size;  // native pixels, from the last initBanner
        Clock::TimerId loading = 0;
        int attempts = 0;
        bool shown = false;
        Rect rect;
        int ad = 0;
    };

    // Expects arguments that accepts has passed for this Op. The two ready questions return a
    // boolean; the other operations return null and report through events.
    json run(Op op, const std::string& name, const std::vector<json>& args) {
        switch (op) {
            case Op::InitInterstitial:
                send("LOGGING", label_ + ": interstitial keys set");
                break;
            case Op::SetKeys:
                send("LOGGING", label_ + ": keys set");
                break;
            case Op::CacheInterstitial: load(interstitial_, false); break;
            case Op::ShowInterstitial: show(interstitial_); break;
            case Op::IsInterstitialReady: return interstitial_.loaded.has_value();
            case Op::CacheMoreApp: load(moreApps_, false); break;
            case Op::ShowMoreApp: show(moreApps_); break;
            case Op::IsMoreAppReady: return moreApps_.loaded.has_value();
            case Op::InitBanner:
                if (!banners_) return noBanners();
                // Remembered for later show calls; nothing is loaded or drawn yet.
                banner_.size = std::make_pair(whole(args[0]), whole(args[1]));
                send("LOGGING", label_ + ": banner " + std::to_string(banner_.size->first) + "x" +
                                    std::to_string(banner_.size->second));
                break;
            case Op::ShowBanner:
            case Op::ShowBannerAbsolute:
                if (!banners_) return noBanners();
                if (!banner_.size) {
                    send("onBannerFailedReceive", "banner not initialised");
                } else if (op == Op::ShowBanner) {
                    requestBanner(*banner_.size, whole(args[0]), {});
                } else {
                    requestBanner(*banner_.size, 0, Point{args[0].get<float>(), args[1].get<float>()});
                }
                break;
            case Op::ShowSizedBanner:
                banner_.size = std::make_pair(whole(args[0]), whole(args[1]));
                // Position 8 is bottom centre in atPosition's grid.
                requestBanner(*banner_.size, 8, {});
                break;
            case Op::ShowSizedBannerAbsolute:
                banner_.size = std::make_pair(whole(args[0]), whole(args[1]));
                requestBanner(*banner_.size, 0, Point{args[2].get<float>(), args[3].get<float>()});
                break;
            case Op::HideBanner:
                if (!banners_) return noBanners();
                hideBanner();
                break;
            case Op::SetFlag:
                send("LOGGING", label_ + ": " + name + " " + json(args[0]).dump());
                break;
            case Op::CacheInterstitialAfterDismiss: interstitial_.cacheAfterDismiss = args[0].get<bool>(); break;
            case Op::CacheMoreAppAfterDismiss: moreApps_.cacheAfterDismiss = args[0].get<bool>(); break;
        }
        return nullptr;
    }

    json noBanners() {
        send("LOGGING", label_ + ": this network serves no banners");
        return nullptr;
    }

    // Runs `action` on the clock while this network is still live.
    Clock::TimerId later(int64_t ms, std::function<void()> action) {
        // A weak pointer keeps a timer from prolonging the network's life. The actions capture a
        // plain `this`, which is valid because `self` holds the object while the action runs. An
        // action due after dispose or detach is skipped.
        std::weak_ptr<Network> weak = weak_from_this();
        return owner_->clock_.after(ms, [weak, action = std::move(action)] {
            auto self = weak.lock();
            if (self && self->live()) action();
        });
    }

    // Status events always arrive from the clock, after the call that caused them has returned.
    void send(std::string code, std::string level) {
        later(0, [this, code = std::move(code), level = std::move(level)] {
            // A listener may replace itself while it runs.
            StatusListener listener = listener_;
            if (listener) listener(code, level);
        });
    }

    void load(FullScreen& f, bool showWhenLoaded) {
        // Set before the early return, so a show asked for during a plain cache load makes that
        // same load show itself. A second load is not started while one is running or an advert is
        // waiting.
        if (showWhenLoaded) f.showWhenLoaded = true;
        if (f.loaded || f.loading) return;
        // Counts the loads actually started, from 1; failureOf decides by this number.
        int attempt = ++f.attempts;
        f.loading = later(kLoadMs, [this, &f, attempt] { loaded(f, attempt); });
    }

    void loaded(FullScreen& f, int attempt) {
        // Cleared first, so that a new load can start whatever the outcome. The show request is
        // used up as well: after a failure the caller has to ask again.
        f.loading = 0;
        bool show = std::exchange(f.showWhenLoaded, false);
        if (auto failure = owner_->failureOf(attempt)) {
            send(f.prefix + "FailedReceive", *failure);
            return;
        }
        f.loaded = owner_->nextAd();
        send(f.prefix + "Receive", kHouseAds[*f.loaded].name);
        if (show) present(f);
    }

    // The native SDKs load first when asked to show with nothing loaded, and show when it arrives.
    void show(FullScreen& f) {
        // The slot belongs to the owner, so an advert from another network blocks this one too.
        // The request is then dropped with a log event, not kept for later.
        if (owner_->screen_) {
            send("LOGGING", label_ + ": another advert is on screen");
            return;
        }
        if (f.loaded) {
            present(f);
        } else {
            load(f, true);
        }
    }

    void present(FullScreen& f) {
        // One full-screen advert at a time; this one stays loaded for a later show.
        if (owner_->screen_) return;
        // Needs a loaded advert. Showing uses it up, so the ready question is false again until
        // the next load fills.
        int ad = *f.loaded;
        f.loaded.reset();
        owner_->screen_ = Screen{this, f.moreApps, ad};
        owner_->changed();
        send(f.prefix + "Present", kHouseAds[ad].name);
    }

    // A position of 0 places the banner at `at`; a new request replaces the banner once it arrives.
    void requestBanner(std::pair<int, int> size, int position, Point at) {
        // The place is worked out now and captured by the timer, so a later initBanner does not
        // move a banner already on its way. Explicit coordinates are used as given, without being
        // fitted to the canvas.
        std::pair<int, int> received = receivedSize(size.first, size.second);
        Rect rect = bannerArea(received);
        if (position > 0) {
            rect = atPosition(rect, position);
        } else {
            rect.x = at.x;
            rect.y = at.y;
        }
        // Drops a request still loading, so the latest one wins; the dropped one has still used up
        // an attempt number. The banner now on screen stays until the new one arrives, and also if
        // the new one fails.
        owner_->clock_.cancel(banner_.loading);
        int attempt = ++banner_.attempts;
        banner_.loading = later(kBannerLoadMs, [this, received, rect, attempt] {
            banner_.loading = 0;
            if (auto failure = owner_->failureOf(attempt)) {
                send("onBannerFailedReceive", *failure);
                return;
            }
            banner_.shown = true;
            banner_.rect = rect;
            banner_.ad = owner_->nextAd();
            owner_->changed();
            // Reports the native size before it was narrowed to the canvas, for example "320_50".
            send("onBannerReceive", std::to_string(received.first) + "_" + std::to_string(received.second));
            send("onBannerPresent", kHouseAds[banner_.ad].name);
        });
    }

    void hideBanner() {
        // Cancelled even when no banner is visible; otherwise a banner still loading would appear
        // after the hide. The dismiss event is sent just when one was on screen.
        owner_->clock_.cancel(banner_.loading);
        banner_.loading = 0;
        if (!std::exchange(banner_.shown, false)) return;
        owner_->changed();
        send("onBannerDismiss", kHouseAds[banner_.ad].name);
    }

    DemoAdNetwork* owner_;
    std::string id_;
    std::string label_;
    // Refers to a function-local static table, which outlives the network.
    const FunctionTable& functions_;
    bool banners_;
    bool disposed_ = false;
    StatusListener listener_;
    FullScreen interstitial_;
    FullScreen moreApps_;
    Banner banner_;
};

DemoAdNetwork::DemoAdNetwork(Clock& clock, DemoFill fill) : clock_(clock), fill_(fill) {}

DemoAdNetwork::~DemoAdNetwork() {
    // A bridge may still hold a handle; it must find nothing behind it.
    for (auto& [id, network] : networks_) network->detach();
}

std::shared_ptr<IExtension> DemoAdNetwork::open(const std::string& id) {
    const Kind* kind = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const Kind& k) { return id == k.id; });
    if (kind == std::end(kKinds)) return nullptr;
    // The entry is made after the id is known to be valid, so unknown ids leave nothing behind. A
    // live network is returned again, which means two callers opening the same id share its loads,
    // banner and listener.
    std::shared_ptr<Network>& network = networks_[id];
    // A disposed extension stays dead; opening the id again gives a fresh one, as a new native instance would.
    if (!network || !network->live()) {
        if (network) network->detach();
        network = std::make_shared<Network>(*this, id, kind->label, kind->functions(), kind->banners);
    }
    return network;
}

// Draws banners first and the full-screen advert last, so that it covers them.
void DemoAdNetwork::appendTo(DisplayList& list) {
    for (auto& [id, network] : networks_) network->appendBanner(list);
    if (!screen_) return;
    if (screen_->moreApps) {
        drawMoreApps(list, screen_->ad);
    } else {
        drawInterstitial(list, screen_->ad);
    }
}

uint64_t DemoAdNetwork::revision() const { return revision_; }

bool DemoAdNetwork::coversCanvas() const { return screen_.has_value(); }

// Returns whether an advert took the tap. A full-screen advert takes taps anywhere, a banner those
// inside its rectangle, without acting on them.
bool DemoAdNetwork::tapAt(Point p) {
    if (screen_) {
        // Only the close button acts; the rest of the advert opens nothing.
        if (closeButtonAt(p)) closeScreen();
        return true;
    }
    for (auto it = networks_.rbegin(); it != networks_.rend(); ++it) {
        if (it->second->bannerTakes(p)) return true;
    }
    return false;
}

// Gives the same answer as tapAt without closing anything.
bool DemoAdNetwork::takesTapAt(Point p) const {
    if (screen_) return true;
    return std::any_of(networks_.begin(), networks_.end(), [p](const auto& n) { return n.second->bannerTakes(p); });
}

// Closes by the same path as the close button, dismiss event included; false means nothing was
// open.
bool DemoAdNetwork::closeFullScreen() {
    if (!screen_) return false;
    closeScreen();
    return true;
}

DemoFill DemoAdNetwork::fillFromText(const std::string& mode) {
    if (mode == "nofill") return DemoFill::NoFill;
    if (mode == "fail") return DemoFill::Fail;
    // Any other text, the empty one included, means that loads succeed.
    return DemoFill::Fill;
}

// Gives the error text, or nothing when the load fills. In the Fail mode attempts 1 and 2 fail and
// 3 fills, then 4 and 5 fail and 6 fills. Interstitials, more-apps pages and banners each pass
// their own counter, so one kind's retries do not advance another's.
std::optional<std::string> DemoAdNetwork::failureOf(int attempt) const {
    switch (fill_) {
        case DemoFill::Fill: return std::nullopt;
        case DemoFill::NoFill: return "no fill";
        case DemoFill::Fail: return attempt % kFailRun == 0 ? std::nullopt : std::optional<std::string>("network error");
    }
    return std::nullopt;
}

// The cursor is shared by the networks and advert kinds, so successive fills alternate 0, 1, 0
// whoever asked. Failed loads do not reach it.
int DemoAdNetwork::nextAd() {
    int ad = adCursor_;
    adCursor_ = (adCursor_ + 1) % kHouseAdCount;
    return ad;
}

void DemoAdNetwork::closeScreen() {
    // Needs an open screen. The copy is taken because the reset destroys the original, and the
    // network and advert number are still needed to send the dismiss event.
    Screen shown = *screen_;
    screen_.reset();
    changed();
    shown.network->closed(shown.moreApps, shown.ad);
}

}  // namespace pm
