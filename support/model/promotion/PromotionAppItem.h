#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/Display.h"
#include "platform/Http.h"
#include "support/utils/Dispatcher.h"

namespace pm {

// One tile of the promotion strip: an app's logo with its name below. The logo is downloaded by
// init(); the tile shows nothing until it has arrived.
class PromotionAppItem : public std::enable_shared_from_this<PromotionAppItem> {
public:
    static constexpr const char* LOGO_LOADED = "logoLoaded";

    // Reads index, id and the name of the device language from `appObject`, builds the logo address
    // and starts its download; a member of the wrong kind is converted, a missing one keeps its default.
    // An id that is not a plain app id is refused with a log line and the tile never loads.
    void init(const nlohmann::json& appObject);
    // Adds the logo, and the first time the name and the tap listener; nothing before the logo is there.
    void show();
    // Runs the store page of this app, as a tap on the logo does.
    void onClick();

    // The tile's own events; "logoLoaded" is announced once the logo has arrived.
    EventDispatcher& events() { return events_; }

    // Adds the logo and name to `list`, with the tile's origin at (originX, originY) on the canvas.
    void appendTo(DisplayList& list, float originX, float originY) const;
    // True when the logo is shown and listens for taps at canvas point `p`, for the same origin.
    bool logoHit(Point p, float originX, float originY) const;

    int index = 1;
    std::string id;
    std::string appName;
    std::string logoUrl;
    bool loaded = false;
    // Position in the strip and visibility, set by the strip when the logo arrives.
    float x = 0;
    float y = 0;
    bool visible = true;

    // Whether the logo group, the name and the tap listener have been added.
    bool logoShown() const { return logoShown_; }
    bool nameShown() const { return nameShown_; }
    bool listening() const { return listening_; }
    // The name under which the logo is known to the display.
    const std::string& pictureName() const { return logoUrl; }

private:
    void onLogoDownloaded(const HttpResult& result);
    // The display has decoded the logo (or refused it).
    void onLogoDecoded(bool decoded);

    EventDispatcher events_;
    bool downloading_ = false;
    bool logoShown_ = false;
    bool nameShown_ = false;
    bool listening_ = false;
};

}  // namespace pm
