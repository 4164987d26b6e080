#include "support/model/promotion/PromotionAppItem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "support/model/LibConsts.h"
#include "support/model/Settings.h"
#include "support/model/promotion/PromotionConst.h"
#include "platform/Services.h"
#include "platform/Utf8.h"
#include "support/utils/Download.h"
#include "support/utils/DeviceUtil.h"
#include "support/utils/LocationUtil.h"
#include "support/utils/Log.h"
#include "support/utils/ShareUtil.h"

namespace pm {

namespace {

constexpr float kNameFontSize = 12;
// A name longer than this is cut before it is measured; no name of a tile 67 wide comes near it.
constexpr size_t kMaxNameCodePoints = 64;
// Logos are 72 or 114 pixels square; anything far larger is no logo and would cost memory to decode.
constexpr uint32_t kMaxLogoSide = 1024;

// A logo is a few kilobytes; the cap keeps a wrong file from filling memory.
HttpLimits logoLimits() {
    HttpLimits limits;
    limits.connectTimeoutMs = 5000;
    limits.totalTimeoutMs = 15000;
    limits.maxBodyBytes = 512 * 1024;
    return limits;
}

// Store and logo addresses are built from the id unencoded, so only a plain app id may go into them.
constexpr size_t kMaxIdLength = 128;

bool isPlainAppId(const std::string& id) {
    if (id.empty() || id.size() > kMaxIdLength) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
    });
}

// A whole number as the list's author meant it: numbers are cut to whole, number texts read.
int toWhole(const nlohmann::json& v, int fallback) {
    double d = 0;
    if (v.is_number()) {
        d = v.get<double>();
    } else if (v.is_boolean()) {
        d = v.get<bool>() ? 1 : 0;
    } else if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        char* end = nullptr;
        d = std::strtod(s.c_str(), &end);
        if (s.empty() || end != s.c_str() + s.size()) d = 0;
    } else {
        return fallback;
    }
    if (!std::isfinite(d)) return 0;
    // Far beyond any strip; keeps positions finite and the conversion defined.
    constexpr double kLimit = 1e6;
    return static_cast<int>(std::trunc(std::clamp(d, -kLimit, kLimit)));
}

std::string toText(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number_integer()) return v.dump();
    if (v.is_number()) return Log::text(v.get<double>());
    return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The name as it fits the tile's width: the end is cut off, as a text field clips it.
std::string fittedName(const std::string& name, float width) {
    std::string_view out = utf8Prefix(name, kMaxNameCodePoints);
    IDisplay* display = services().display;
    while (display && !out.empty() && display->measureText(std::string(out), kNameFontSize) > width) {
        out.remove_suffix(utf8Characters(out).back().size());
    }
    return std::string(out);
}

uint32_t bigEndian32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// Why `bytes` are no logo to decode, or empty when they may be handed to the display.
std::string logoProblem(const std::string& bytes) {
    static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        return "the logo is not a PNG picture";
    }
    uint32_t w = bigEndian32(bytes, 16);
    uint32_t h = bigEndian32(bytes, 20);
    if (w == 0 || h == 0 || w > kMaxLogoSide || h > kMaxLogoSide) {
        return "the logo is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, over " +
               std::to_string(kMaxLogoSide) + " a side";
    }
    return "";
}

}  // namespace

void PromotionAppItem::init(const nlohmann::json& appObject) {
    if (appObject.is_object()) {
        if (auto it = appObject.find("index"); it != appObject.end()) index = toWhole(*it, index);
        if (auto it = appObject.find("id"); it != appObject.end()) id = toText(*it);
        const char* nameKey = LocationUtil::isLocatedInChina() ? "name_cn" : "name_en";
        if (auto it = appObject.find(nameKey); it != appObject.end()) appName = toText(*it);
    }
    if (!isPlainAppId(id)) {
        // The tile is never loaded, so the strip keeps a gap at its index as for a logo that failed.
        Log::line("ioErrorHandler: the id of promotion app " + std::to_string(index) +
                  " is not a plain app id; its tile is left empty");
        return;
    }
    bool ipad = LibConsts::isIOS && DeviceUtil::isIpad();
    logoUrl = Settings::get("promotion_host") + "/public/project/logo/" + id + (ipad ? "/114.png" : "/72.png");
    Log::print("logoUrl", logoUrl);

    downloading_ = true;
    std::weak_ptr<PromotionAppItem> self = weak_from_this();
    Download::get(logoUrl, logoLimits(), self, [self](const HttpResult& result) {
        if (auto item = self.lock()) item->onLogoDownloaded(result);
    });
}

void PromotionAppItem::onLogoDownloaded(const HttpResult& result) {
    if (!downloading_) return;
    downloading_ = false;
    if (result.outcome == HttpOutcome::SecurityError) {
        Log::line("securityErrorHandler: " + Download::describeFailure(result));
        return;
    }
    if (result.outcome == HttpOutcome::IoError) {
        Log::line("ioErrorHandler: " + Download::describeFailure(result));
        return;
    }
    // Bytes that are no picture fail as a broken download would: the tile is never shown.
    std::string problem = logoProblem(result.body);
    IDisplay* display = services().display;
    if (problem.empty() && !display) problem = "the logo is not a picture this platform can decode";
    if (!problem.empty()) {
        Log::line("ioErrorHandler: " + problem + ": " + logoUrl);
        return;
    }
    std::weak_ptr<PromotionAppItem> self = weak_from_this();
    display->addPicture(pictureName(), result.body, [self](bool decoded) {
        if (auto item = self.lock()) item->onLogoDecoded(decoded);
    });
}

void PromotionAppItem::onLogoDecoded(bool decoded) {
    if (!decoded) {
        Log::line("ioErrorHandler: the logo is not a picture this platform can decode: " + logoUrl);
        return;
    }
    Log::traced("load app logo " + std::to_string(index) + " complete.");
    loaded = true;
    events_.dispatchEvent(OrvEvent(LOGO_LOADED));
}

void PromotionAppItem::show() {
    if (!loaded) return;
    logoShown_ = true;
    if (!nameShown_) {
        appName = fittedName(appName, PromotionConst::APP_ITEM_WIDTH + PromotionConst::APP_ITEM_GAP_X / 2);
        nameShown_ = true;
        listening_ = true;
    }
}

void PromotionAppItem::onClick() {
    ShareUtil::getInstance().gotoMarket(id);
    Log::print("onClick", id);
}

void PromotionAppItem::appendTo(DisplayList& list, float originX, float originY) const {
    if (!logoShown_ || !visible) return;
    list.items.push_back(DrawItem::picture(
        pictureName(), {originX + x, originY + y, PromotionConst::APP_ITEM_WIDTH, PromotionConst::APP_ITEM_HEIGHT}));
    if (!nameShown_ || appName.empty()) return;
    Rect below{originX + x, originY + y + PromotionConst::APP_ITEM_HEIGHT + 2,
               PromotionConst::APP_ITEM_WIDTH + PromotionConst::APP_ITEM_GAP_X / 2, 1.2f * kNameFontSize};
    list.items.push_back(
        DrawItem::text(appName, below, {.size = kNameFontSize, .color = 0xFFFFFFFF, .align = TextAlign::Center}));
}

bool PromotionAppItem::logoHit(Point p, float originX, float originY) const {
    if (!logoShown_ || !listening_ || !visible) return false;
    Rect r{originX + x, originY + y, PromotionConst::APP_ITEM_WIDTH, PromotionConst::APP_ITEM_HEIGHT};
    return r.contains(p);
}

}  // namespace pm
