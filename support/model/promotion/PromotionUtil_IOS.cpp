/*
 * Fetches a JSON list of apps, builds a tile per kept entry and draws the ones whose logos have
 * arrived as a row over a tinted background. initialize() starts the request; its reply passes
 * through onListDownloaded() to completeHandler(), which creates the tiles, and a tile's logo
 * event then brings it into inStrip_, the list that drawing and hit tests walk. showAt() needs the
 * loaded list to size the background, so an earlier request waits in the pending fields.
 */
#include "support/model/promotion/PromotionUtil_IOS.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "support/model/GameURLs.h"
#include "support/model/LibConsts.h"
#include "support/model/Settings.h"
#include "support/model/promotion/PromotionConst.h"
#include "platform/Services.h"
#include "platform/common/OutsideJson.h"
#include "support/utils/Download.h"
#include "support/utils/Log.h"

namespace pm {

// Defined here because the header only forward-declares nlohmann::json, and destroying appObjList
// needs the complete type.
PromotionUtil_IOS::PromotionUtil_IOS() = default;
PromotionUtil_IOS::~PromotionUtil_IOS() = default;

namespace {

constexpr float kStep = PromotionConst::APP_ITEM_WIDTH + PromotionConst::APP_ITEM_GAP_X;
// The logo and the name line under it.
constexpr float kBackgroundHeight = PromotionConst::APP_ITEM_HEIGHT + 26;
constexpr float kCornerRadius = 5;
constexpr float kDefaultTop = 10;

// The same downloader limits as the configuration: the list is a few hundred bytes.
HttpLimits listLimits() {
    HttpLimits limits;
    limits.connectTimeoutMs = 5000;
    limits.totalTimeoutMs = 15000;
    limits.maxBodyBytes = 256 * 1024;
    return limits;
}

void addFill(DisplayList& list, Rect r) { list.items.push_back(DrawItem::fill(r, 0x000000FF, 0.25f)); }

// A rounded rectangle of translucent fills that never overlap, so the tint is even: a middle band
// and, above and below it, one row per canvas unit inset along the corner's arc.
void addRoundedBackground(DisplayList& list, Rect r) {
    if (r.w <= 0 || r.h <= 0) return;
    // Capped at half the shorter side so that the corner rows from top and bottom cannot cross; a
    // rectangle 6 high gets radius 3.
    float radius = std::min({kCornerRadius, r.w / 2, r.h / 2});
    int rows = static_cast<int>(radius);
    for (int i = 0; i < rows; ++i) {
        // dy is the distance from the middle of row i to the arc's centre. With radius 5, row 0
        // has dy 4.5 and an inset of about 2.82, row 4 has dy 0.5 and an inset of about 0.03.
        float dy = radius - i - 0.5f;
        float inset = radius - std::sqrt(radius * radius - dy * dy);
        addFill(list, {r.x + inset, r.y + i, r.w - 2 * inset, 1});
        addFill(list, {r.x + inset, r.y + r.h - 1 - i, r.w - 2 * inset, 1});
    }
    addFill(list, {r.x, r.y + rows, r.w, r.h - 2 * rows});
}

}  // namespace

std::string PromotionUtil_IOS::listAddress() {
    std::string path = LibConsts::isIOS ? "/public/project/ios/promotion/" + GameURLs::APPLE_APP_ID + ".json"
                                        : "/public/project/android/promotion/" + GameURLs::PLAY_APP_ID + ".json";
    return Settings::get("promotion_host") + path;
}

void PromotionUtil_IOS::initialize() {
    appObjList.clear();
    appItemList.clear();
    // With no promotion server set the address would be a bare path: there is nobody to ask.
    if (Settings::get("promotion_host").empty()) {
        Log::line("no promotion server is set (promotion_host is empty): no promoted apps are shown");
        return;
    }
    std::string address = listAddress();
    Log::traced("load promotion list", address);
    downloading_ = true;
    // The callback holds a bare this; alive_ as owner keeps it from running once the strip is
    // destroyed.
    Download::get(address, listLimits(), alive_, [this](const HttpResult& result) { onListDownloaded(result); });
}

void PromotionUtil_IOS::onListDownloaded(const HttpResult& result) {
    if (!downloading_) return;
    downloading_ = false;
    switch (result.outcome) {
        case HttpOutcome::Complete: completeHandler(result.body); break;
        case HttpOutcome::SecurityError: Log::line("securityErrorHandler: " + Download::describeFailure(result)); break;
        case HttpOutcome::IoError: Log::line("ioErrorHandler: " + Download::describeFailure(result)); break;
    }
}

void PromotionUtil_IOS::completeHandler(const std::string& text) {
    Log::traced("updatePromoManifest when load from server", text);
    OutsideJsonResult result = parseOutsideJson(text);
    // A list nested past the limit is hostile rather than broken: it is refused as a bad reply is.
    if (result.outcome == OutsideJsonOutcome::TooDeep) {
        Log::line("ioErrorHandler: the promotion list is " + result.why);
        return;
    }
    if (result.outcome != OutsideJsonOutcome::Parsed) {
        Log::traced("updatePromoManifest error", result.why);
        return;
    }
    const nlohmann::json& parsed = result.value;
    bool hasApps = parsed.is_object() && parsed.contains("apps");
    const nlohmann::json apps = hasApps ? parsed["apps"] : nlohmann::json();
    // dump() throws on invalid UTF-8 by default; the replace handler keeps a badly encoded name
    // from ending the call.
    Log::traced("updatePromoManifest when load from server",
                apps.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (!hasApps) return;
    // Set even when apps is not an array: the list then stays empty and a show draws a zero-width
    // background, which addRoundedBackground() skips. It must precede the showAt() below, which
    // would otherwise only store the request again.
    loadJsonComplete = true;
    if (apps.is_array()) {
        for (const nlohmann::json& app : apps) {
            if (appObjList.size() == MAX_APPS) {
                Log::error("updatePromoManifest", "the list has", apps.size(), "apps; only the first", MAX_APPS,
                           "are shown");
                break;
            }
            appObjList.push_back(app);
        }
    }
    for (const nlohmann::json& app : appObjList) {
        auto item = std::make_shared<PromotionAppItem>();
        std::weak_ptr<PromotionAppItem> weakItem = item;
        std::weak_ptr<int> alive = alive_;
        // The listener is stored inside the tile, so a shared pointer here would make the tile own
        // itself and never be freed. alive covers the other case, a tile that outlives the strip.
        item->events().addEventListener(PromotionAppItem::LOGO_LOADED, [this, alive, weakItem](const OrvEvent&) {
            auto tile = weakItem.lock();
            if (!alive.expired() && tile) onAppItemLogoLoaded(tile);
        });
        appItemList.push_back(item);
        // Comes last so that the listener is already in place whenever the logo is announced.
        item->init(app);
    }
    // A show asked for before the list arrived is carried out now that there is something to show.
    if (pending_) showAt(pendingWhere_, pendingY_);
}

void PromotionUtil_IOS::onAppItemLogoLoaded(const std::shared_ptr<PromotionAppItem>& item) {
    // The index counts from 1 and sets the place whatever the order of arrival: with a step of 64
    // + 6 = 70, index 3 goes to x = 140, leaving room for slower logos.
    item->x = static_cast<float>(item->index - 1) * kStep;
    item->y = 0;
    item->show();
    if (std::find(inStrip_.begin(), inStrip_.end(), item) == inStrip_.end()) inStrip_.push_back(item);
    ++revision_;
    Log::print("onAppItemLogoLoaded", item->index, item->appName, item->x, item->y, item->visible);
}

bool PromotionUtil_IOS::makeBackground() {
    if (bgMade_) return false;
    bgMade_ = true;
    // Counts listed apps rather than arrived logos, so the strip does not shift as tiles come in:
    // 3 apps give 210, the last gap included. Later calls keep this width.
    bgWidth_ = static_cast<float>(appObjList.size()) * kStep;
    bgHeight_ = kBackgroundHeight;
    x_ = static_cast<float>((LibConsts::WIDTH_FLA - bgWidth_) / 2);
    return true;
}

void PromotionUtil_IOS::show_topCenter(float y) { showAt(Where::Top, y); }

void PromotionUtil_IOS::show_bottomCenter() { showAt(Where::Bottom, DEFAULT_Y); }

void PromotionUtil_IOS::showAt(Where where, float y) {
    if (!loadJsonComplete) {
        pending_ = true;
        pendingWhere_ = where;
        pendingY_ = y;
        return;
    }
    pending_ = false;
    bool made = makeBackground();
    if (where == Where::Top) {
        y_ = y == DEFAULT_Y ? kDefaultTop : y;
    } else if (made) {
        y_ = static_cast<float>(LibConsts::HEIGHT_FLA - bgHeight_);
    }
    shown_ = true;
    ++revision_;
    if (where == Where::Top) {
        Log::print("show_topCenter", x_, y_, bgWidth_, bgHeight_);
    } else {
        Log::print("show_bottomCenter", x_, y_);
    }
}

void PromotionUtil_IOS::hide() {
    Log::print("hide");
    // Also cancels a waiting show, which would otherwise bring the strip up once the list arrived.
    pending_ = false;
    if (!shown_) return;
    shown_ = false;
    ++revision_;
}

void PromotionUtil_IOS::appendTo(DisplayList& list) const {
    if (!shown_) return;
    // Added first so that it lies under the tiles. It spans y_ - 5 to y_ + 85.
    if (bgMade_) addRoundedBackground(list, {x_, y_ - 5, bgWidth_, bgHeight_});
    for (const auto& tile : inStrip_) tile->appendTo(list, x_, y_);
}

bool PromotionUtil_IOS::hits(Point p) const {
    if (!shown_) return false;
    for (const auto& tile : inStrip_) {
        if (tile->logoHit(p, x_, y_)) return true;
    }
    return false;
}

bool PromotionUtil_IOS::tapAt(Point p) {
    if (!shown_) return false;
    // The tile added last lies on top where two overlap.
    for (auto it = inStrip_.rbegin(); it != inStrip_.rend(); ++it) {
        if ((*it)->logoHit(p, x_, y_)) {
            // This copy keeps the tile alive through onClick() even if inStrip_ changes meanwhile.
            std::shared_ptr<PromotionAppItem> tile = *it;
            tile->onClick();
            return true;
        }
    }
    return false;
}

}  // namespace pm
