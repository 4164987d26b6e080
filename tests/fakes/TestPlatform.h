#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/ads/ManifestUtil_IOS.h"
#include "support/ads/mediator/AdIosUtil.h"
#include "support/debug/Debug.h"
#include "support/model/GameURLs.h"
#include "support/model/LibConsts.h"
#include "support/model/Settings.h"
#include "platform/Services.h"
#include "platform/common/FileAssets.h"
#include "platform/headless/HeadlessServices.h"
#include "support/utils/Dispatcher.h"
#include "support/utils/SharedObject.h"

// Named apart from other suites' fakes: two inline classes of one name would silently merge.
namespace pm::test::libfakes {

// Stores kept in memory; `saves` fails every write while false.
struct MemoryStores : IStores {
    std::map<std::string, nlohmann::json> files;
    bool saves = true;
    nlohmann::json load(const std::string& name) override {
        auto it = files.find(name);
        return it == files.end() ? nlohmann::json::object() : it->second;
    }
    bool save(const std::string& name, const nlohmann::json& data) override {
        if (saves) files[name] = data;
        return saves;
    }
};

struct FakeDevice : IDevice {
    std::string lang = "en";
    std::string maker = "Android Linux";
    std::string manufacturer() const override { return maker; }
    std::string osDescription() const override { return "Android 4.4"; }
    std::string language() const override { return lang; }
    int screenWidth() const override { return 1600; }
    int screenHeight() const override { return 970; }
};

struct RecordingLog : ILogSink {
    std::vector<std::string> lines;
    void write(const std::string& line) override { lines.push_back(line); }
    bool has(const std::string& text) const {
        for (const auto& l : lines) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }
};

// Remembers every GET; the test decides when and how each one ends.
struct RecordingHttp : IHttp {
    struct Request {
        std::string url;
        HttpLimits limits;
        Done done;
    };
    std::vector<Request> requests;

    void get(const std::string& url, const HttpLimits& limits, Done done) override {
        requests.push_back({url, limits, std::move(done)});
    }
    void pump() override {}
    size_t pending() const override { return requests.size(); }

    void finish(size_t index, HttpOutcome outcome, const std::string& body, const std::string& error = "") {
        HttpResult result;
        result.outcome = outcome;
        result.status = outcome == HttpOutcome::Complete ? 200 : 0;
        result.body = body;
        result.error = error;
        requests.at(index).done(result);
    }
    void complete(const std::string& body) { finish(0, HttpOutcome::Complete, body); }
};

// A run's platform for library tests: real settings from assets/, everything else in memory.
// Process state is reset on the way in and out, as AppHost does between runs.
struct TestPlatform {
    FileAssets assets{PELLIMORE_TEST_ASSETS};
    MemoryStores stores;
    FakeDevice device;
    RecordingLog log;
    HeadlessSystem system;
    Clock clock;
    RecordingHttp http;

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
        LibConsts::SHARED_OBJECT_NAME = Settings::get("library_store");
        GameURLs::PLAY_APP_ID = Settings::get("play_app_id");
    }
    ~TestPlatform() {
        resetState();
        installServices(Services{});
    }
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    static void resetState() {
        LibConsts::reset();
        SharedObject::resetAll();
        Dispatcher::eventDispatcher().clear();
        AdIosUtil::resetInstance();
        GameURLs::reset();
        Debug::reset();
        ManifestUtil_IOS::isAlreadyShowPromotion = false;
    }
};

}  // namespace pm::test::libfakes
