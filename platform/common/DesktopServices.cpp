/*
 * Builds the owned services on the caller's stores, log and system, then publishes them and the
 * caller's own objects as plain pointers in one table. The table owns nothing, so those objects
 * must outlive this one, and no pointer from it to an owned service may be used after destruction.
 */
#include "platform/common/DesktopServices.h"

#include <utility>

#include "platform/common/SystemHttp.h"

namespace pm {

DesktopServices::DesktopServices(const Options& options, FileStores& stores, IAssets& assets, ILogSink& log, Own own,
                                 std::unique_ptr<IHttp> http)
    : http_(http ? std::move(http) : makeSystemHttp()), toast_(clock_), sharePanel_(own.system, toast_) {
    // The phone platforms have the ad networks' native sides; the desktop has none.
    if (options.device != "desktop") ads_ = std::make_unique<DemoAdNetwork>(clock_, DemoAdNetwork::fillFromText(options.ads));
    analytics_ = std::make_unique<AnalyticsFile>(stores.dir() / "analytics.jsonl", clock_, log);
    share_ = std::make_unique<DesktopShareUtility>(sharePanel_, toast_, log);
    rate_ = std::make_unique<DesktopRateDialog>(stores, dialog_, own.system, log);

    services_.display = &own.display;
    services_.audio = &own.audio;
    services_.stores = &stores;
    services_.device = &own.device;
    services_.system = &own.system;
    services_.assets = &assets;
    services_.log = &log;
    services_.clock = &clock_;
    services_.lifecycle = &lifecycle_;
    services_.dialog = &dialog_;
    services_.http = http_.get();
    // For the device "desktop" ads_ stays empty and both entries are null; for any other, one
    // object fills both roles.
    services_.extensions = ads_.get();
    services_.overlay = ads_.get();
    services_.analytics = analytics_.get();
    services_.shareUtility = share_.get();
    services_.rateDialog = rate_.get();
    services_.toast = &toast_;
    services_.sharePanel = &sharePanel_;
}

DesktopServices::~DesktopServices() {
    // Members are destroyed only after this body, so the services reset here end while the clock,
    // dialog and toast still exist.
    http_.reset();
    ads_.reset();
    rate_.reset();
    share_.reset();
    analytics_.reset();
}

}  // namespace pm
