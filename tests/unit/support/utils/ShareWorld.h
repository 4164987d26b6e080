#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/fakes/TestPlatform.h"
#include "support/ads/model/AdManifest.h"
#include "support/analytics/MyStatistics.h"
#include "platform/AlertDialog.h"
#include "platform/Toast.h"
#include "support/utils/NativeUtil.h"
#include "support/utils/ShareUtil.h"

// Named apart from other suites' fakes: two inline classes of one name would silently merge.
namespace pm::test::sharefakes {

// Remembers every call made to the share utility.
struct RecordingUtility : IExtension {
    struct Call {
        std::string name;
        std::vector<nlohmann::json> args;
    };
    std::vector<Call> calls;
    bool disposed = false;
    nlohmann::json call(const std::string& name, const std::vector<nlohmann::json>& args) override {
        calls.push_back({name, args});
        return nullptr;
    }
    void setStatusListener(StatusListener) override {}
    void dispose() override { disposed = true; }
};

// The library's platform plus an alert dialog, a share utility, the default record and the
// statistics, in the language and store each test sets.
struct ShareWorld {
    libfakes::TestPlatform platform;
    AlertDialog dialog;
    RecordingUtility utility;

    ShareWorld() {
        Services s = services();
        s.dialog = &dialog;
        s.shareUtility = &utility;
        installServices(s);
        LibConsts::APP_NAME_EN = Settings::get("app_name_en");
        LibConsts::APP_NAME_CN = Settings::get("app_name_cn");
        LibConsts::APP_NAME_TW = Settings::get("app_name_tw");
        LibConsts::APP_NAME_RU = Settings::get("app_name_ru");
        LibConsts::APP_NAME_IT = Settings::get("app_name_it");
        LibConsts::manifest = std::make_shared<AdManifest>();
        LibConsts::statistics = std::make_shared<MyStatistics>();
        LibConsts::statistics->initialize();
        ShareUtil::resetInstance();
        MyDialogForIosAndAndroid::resetInstance();
        platform.system.mark();
    }
    ~ShareWorld() {
        ShareUtil::resetInstance();
        MyDialogForIosAndAndroid::resetInstance();
    }

    ShareUtil& share() { return ShareUtil::getInstance(); }
    AdManifest& record() { return *LibConsts::manifest; }
    MyStatistics& stats() { return *LibConsts::statistics; }
    void language(const std::string& code) { platform.device.lang = code; }
    std::vector<std::string> opened() const { return platform.system.openedSinceMark(); }
    // The address opened since the last mark, or "" when none or more than one was.
    std::string openedOne() const {
        const auto& o = platform.system.openedSinceMark();
        return o.size() == 1 ? o.front() : "";
    }
    void mark() {
        platform.system.mark();
        platform.log.lines.clear();
        utility.calls.clear();
    }
    // The text handed to the share sheet by the last share, or "" when none was.
    std::string sharedText() const {
        for (auto it = utility.calls.rbegin(); it != utility.calls.rend(); ++it) {
            if (it->name == "shareText" && it->args.size() == 3) return it->args[1].get<std::string>();
        }
        return "";
    }
};

}  // namespace pm::test::sharefakes
