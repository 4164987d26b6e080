#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "support/model/promotion/PromotionAppItem.h"
#include "platform/Display.h"
#include "platform/Http.h"

namespace pm {

// The promotion strip: a row of the maker's other apps, read from a list on the maker's server, drawn
// over the game; a tap on a logo opens that app's store page.
class PromotionUtil_IOS {
public:
    // The y that asks show_topCenter for its default of 10.
    static constexpr float DEFAULT_Y = -999;
    // More tiles than this never fit the canvas; a longer list is cut to keep downloads bounded.
    static constexpr size_t MAX_APPS = 24;

    PromotionUtil_IOS();
    ~PromotionUtil_IOS();
    PromotionUtil_IOS(const PromotionUtil_IOS&) = delete;
    PromotionUtil_IOS& operator=(const PromotionUtil_IOS&) = delete;

    // Starts the list download; the tiles follow as the list and then each logo arrive.
    void initialize();
    // Puts the strip at the top centre (y 10 by default); before the list has loaded, the request is
    // kept and carried out when it arrives.
    void show_topCenter(float y = DEFAULT_Y);
    // Puts the strip at the bottom centre; kept until the list arrives, like show_topCenter.
    void show_bottomCenter();
    // Takes the strip off the screen.
    void hide();

    // The list address for this platform, on the promotion_host setting.
    static std::string listAddress();

    // Adds the strip to `list` when it is on the screen.
    void appendTo(DisplayList& list) const;
    // A tap at a canvas point: true when it landed on a shown logo, which then handles it.
    bool tapAt(Point p);
    // True when a shown logo lies under canvas point `p`.
    bool hits(Point p) const;
    // Changes whenever what the strip shows changes.
    uint64_t revision() const { return revision_; }

    bool loadJsonComplete = false;
    std::vector<nlohmann::json> appObjList;
    std::vector<std::shared_ptr<PromotionAppItem>> appItemList;

    // The strip's origin on the canvas, whether it is on the screen, and its background's size.
    float x() const { return x_; }
    float y() const { return y_; }
    bool isShown() const { return shown_; }
    bool hasBackground() const { return bgMade_; }
    float bgWidth() const { return bgWidth_; }
    float bgHeight() const { return bgHeight_; }
    // The tiles in the strip, in the order their logos arrived.
    const std::vector<std::shared_ptr<PromotionAppItem>>& tilesInStrip() const { return inStrip_; }

private:
    enum class Where { Top, Bottom };

    void onListDownloaded(const HttpResult& result);
    void completeHandler(const std::string& text);
    void onAppItemLogoLoaded(const std::shared_ptr<PromotionAppItem>& item);
    // Makes the background on the first show; true when it was made by this call.
    bool makeBackground();
    void showAt(Where where, float y);

    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool downloading_ = false;
    bool pending_ = false;
    Where pendingWhere_ = Where::Top;
    float pendingY_ = DEFAULT_Y;
    bool bgMade_ = false;
    float bgWidth_ = 0;
    float bgHeight_ = 0;
    float x_ = 0;
    float y_ = 0;
    bool shown_ = false;
    uint64_t revision_ = 1;
    std::vector<std::shared_ptr<PromotionAppItem>> inStrip_;
};

}  // namespace pm
