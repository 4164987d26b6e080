#pragma once

#include <map>
#include <string>

#include "game/engine/LibraryWiring.h"
#include "platform/AlertDialog.h"
#include "platform/Services.h"
#include "platform/common/FileAssets.h"
#include "programs/headless/HeadlessServices.h"
#include "support/ads/ManifestUtil_IOS.h"
#include "support/ads/mediator/AdIosUtil.h"
#include "support/debug/Debug.h"
#include "support/model/GameURLs.h"
#include "support/model/LibConsts.h"
#include "support/model/Settings.h"
#include "support/utils/Dispatcher.h"
#include "support/utils/NativeUtil.h"
#include "support/utils/ProcessState.h"
#include "support/utils/ShareUtil.h"
#include "support/utils/SharedObject.h"
#include "tests/fakes/FakeDevice.h"
#include "tests/fakes/FakeExtension.h"
#include "tests/fakes/MemoryStores.h"
#include "tests/fakes/RecordingHttp.h"
#include "tests/fakes/RecordingLog.h"
#include "tests/fakes/RecordingRateService.h"
#include "tests/fakes/RecordingSystem.h"

namespace pm::test {

// A run's platform for library tests: real settings from assets/, taken into the library as the
// game's start-up takes them, everything else in memory.
// Process state is reset on the way in and out, as AppHost does between runs.
struct TestPlatform {
    FileAssets assets{PELLIMORE_TEST_ASSETS};
    MemoryStores stores;
    FakeDevice device;
    RecordingLog log;
    RecordingSystem system;
    Clock clock;
    RecordingHttp http;

    // Installed only when a test asks with `use`: the library must also run without each of them.
    HeadlessDisplay display;
    AlertDialog dialog;
    FakeExtension shareUtility{"share"};
    FakeExtension analytics{"analytics"};
    RecordingRateService rateDialog;

    explicit TestPlatform(bool withHttp = true, const std::map<std::string, std::string>& settings = {}) {
        Services s;
        s.assets = &assets;
        s.stores = &stores;
        s.device = &device;
        s.log = &log;
        s.system = &system;
        s.clock = &clock;
        s.http = withHttp ? &http : nullptr;
        installServices(s);
        resetState();
        Settings::load(settings);
        LibraryWiring::takeSettings();
    }
    ~TestPlatform() {
        resetState();
        installServices(Services{});
    }
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    // Puts `service` (one of the above or the test's own) in `slot` of the installed services.
    template <class Slot, class Service>
    void use(Slot* Services::*slot, Service& service) {
        Services s = services();
        s.*slot = &service;
        installServices(s);
    }

    // A new start on the same platform, as a new process would see it: the state is forgotten and
    // the values the start-up takes from the settings are set again.
    static void restart() {
        resetState();
        LibraryWiring::takeSettings();
    }

    // Everything a run keeps forgets itself, as the app host does between runs.
    static void resetState() { ProcessState::resetAll(); }
};

}  // namespace pm::test
