#pragma once

#include "platform/AlertDialog.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Extensions.h"
#include "platform/Http.h"
#include "platform/Display.h"
#include "platform/Lifecycle.h"
#include "platform/Overlay.h"
#include "platform/RateDialog.h"
#include "platform/SharePanel.h"
#include "platform/Toast.h"
#include "platform/Stores.h"
#include "platform/System.h"

namespace pm {

// The platform services of this run, chosen once at start-up by main() (desktop window or headless).
// Game and library code reach the operating system only through these.
struct Services {
    IDisplay* display = nullptr;
    IAudio* audio = nullptr;
    IStores* stores = nullptr;
    IDevice* device = nullptr;
    ISystem* system = nullptr;
    IAssets* assets = nullptr;
    ILogSink* log = nullptr;
    Clock* clock = nullptr;
    LifecycleEvents* lifecycle = nullptr;
    AlertDialog* dialog = nullptr;
    IHttp* http = nullptr;              // null: no downloads on this platform
    IExtensions* extensions = nullptr;  // null: no extensions at all
    IOverlay* overlay = nullptr;        // drawn over the game (the demo adverts); may be null
    IExtension* analytics = nullptr;    // the analytics service's extension
    IExtension* shareUtility = nullptr; // the share sheet, toasts and text messages
    IRateDialogService* rateDialog = nullptr;
    Toast* toast = nullptr;
    SharePanel* sharePanel = nullptr;   // the desktop's share sheet; null where the platform has its own
};

Services& services();
void installServices(const Services& s);

}  // namespace pm
