#pragma once

#include <memory>

#include "platform/AlertDialog.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/Lifecycle.h"
#include "platform/Services.h"
#include "platform/Toast.h"
#include "platform/common/AnalyticsFile.h"
#include "platform/common/DemoAdNetwork.h"
#include "platform/common/DesktopRateDialog.h"
#include "platform/common/DesktopShareUtility.h"
#include "platform/common/FileStores.h"
#include "platform/common/Options.h"

namespace pm {

// The services the window and the headless run share, made in one place: the clock, dialogs,
// downloads, the demo ad network of the phone devices, toasts, analytics, sharing and the rate
// prompt. Each implementation brings the four it has of its own.
class DesktopServices {
public:
    struct Own {
        IDisplay& display;
        IAudio& audio;
        ISystem& system;
        IDevice& device;
    };

    // `http` null: the build's own downloads (makeSystemHttp).
    DesktopServices(const Options& options, FileStores& stores, IAssets& assets, ILogSink& log, Own own,
                    std::unique_ptr<IHttp> http = nullptr);
    // Downloads still running and the services that hold the clock end before the clock does.
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    // Every service, ready for the host.
    const Services& services() const { return services_; }

    Clock& clock() { return clock_; }
    AlertDialog& dialog() { return dialog_; }
    Toast& toast() { return toast_; }
    IHttp* http() { return http_.get(); }
    // Null on the desktop device, which has no ad networks' native sides.
    DemoAdNetwork* ads() { return ads_.get(); }

private:
    Clock clock_;
    LifecycleEvents lifecycle_;
    AlertDialog dialog_;
    std::unique_ptr<IHttp> http_;
    std::unique_ptr<DemoAdNetwork> ads_;
    Toast toast_;
    std::unique_ptr<AnalyticsFile> analytics_;
    std::unique_ptr<DesktopShareUtility> share_;
    std::unique_ptr<DesktopRateDialog> rate_;
    Services services_;
};

}  // namespace pm
