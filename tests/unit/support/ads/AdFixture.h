#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ads/AdBase.h"
#include "support/ads/AdPlatform.h"
#include "support/ads/BaiduExtension.h"
#include "support/ads/mediator/AdIosUtil.h"
#include "support/utils/ProcessState.h"
#include "support/ads/model/AdManifest.h"
#include "support/ads/model/AdManifestFields.h"
#include "support/bridges/Admob.h"
#include "support/bridges/Chartboost.h"
#include "support/bridges/Inmobi.h"
#include "support/model/LibConsts.h"
#include "platform/Services.h"
#include "support/utils/ReflectUtil.h"
#include "tests/fakes/FakeDevice.h"
#include "tests/fakes/FakeExtension.h"
#include "tests/fakes/RecordingLog.h"

namespace pm::test {

inline constexpr const char* kAdmobExt = "com.orv.ane.ad.admob";
inline constexpr const char* kChartboostExt = "com.orv.ane.ad.chartboost";
inline constexpr const char* kInmobiExt = "com.orv.ane.ad.inmobi";
inline constexpr const char* kBaiduExt = "com.orv.ane.ad.baidu";

inline void resetAdSingletons() { ProcessState::resetAll(); }

// The per-network settings a test gives a record; every network not named is switched off.
struct Net {
    std::string name;
    bool interstitial = false;
    bool banner = false;
    int ratio = 1;
    int times = 999;
    int weight = 0;
    bool atStart = false;
    bool cache = false;
};

// Installs the fake native side and a fake device for one test, and clears every ad singleton
// before and after it. Only these and the log: the mediator and the bridges run here with no
// settings, stores, clock or downloads of the library's platform (TestPlatform).
class AdFixture : public ::testing::Test {
protected:
    void SetUp() override {
        LibConsts::reset();
        resetAdSingletons();
        Services s;
        s.device = &device;
        s.log = &log;
        s.extensions = &extensions;
        installServices(s);
    }
    void TearDown() override {
        resetAdSingletons();
        LibConsts::reset();
        installServices(Services{});
    }

    void onIos(const std::string& os) {
        device.maker = "iOS";
        device.os = os;
    }
    void onIpad() { onIos("iPhone OS 7.0.4 iPad3,1"); }
    void onIphone() { onIos("iPhone OS 7.0.4 iPhone5,1"); }

    // A record with only the given networks on, and each network's keys named after it.
    static std::shared_ptr<AdManifest> recordWith(const std::vector<Net>& nets) {
        auto record = std::make_shared<AdManifest>();
        record->ad_enable_all = true;
        record->ad_hide_banner_when_interstitial = true;
        record->is_landscape = true;
        record->is_scale_y_small_banner = false;
        record->is_scale_y_large_banner = false;
        for (const char* name : {"admob", "chartboost", "inmobi", "baidu", "iad"}) {
            set(*record, "ad_enable_interstitial", name, false);
            set(*record, "ad_enable_banner", name, false);
        }
        for (const Net& n : nets) {
            set(*record, "ad_enable_interstitial", n.name, n.interstitial);
            set(*record, "ad_enable_banner", n.name, n.banner);
            set(*record, "ad_interstitial_ration", n.name, n.ratio);
            set(*record, "ad_interstitial_times", n.name, n.times);
            set(*record, "ad_banner_ration", n.name, n.weight);
            set(*record, "ad_show_interstitial_at_game_start", n.name, n.atStart);
            set(*record, "ad_cache_interstitial", n.name, n.cache);
            set(*record, "ad_id1", n.name, "id1-" + n.name);
            set(*record, "ad_id2", n.name, "id2-" + n.name);
        }
        return record;
    }

    static void set(AdManifest& record, const std::string& stem, const std::string& name, const nlohmann::json& value) {
        ASSERT_TRUE(ReflectUtil::setProperty(record, stem + "_" + name, value)) << stem << "_" << name;
    }

    // The record becomes the app's configuration and the mediator is built from it.
    AdIosUtil& start(std::shared_ptr<AdManifest> record) {
        LibConsts::manifest = record;
        AdIosUtil& ads = AdIosUtil::getInstance();
        ads.setEnable(record->ad_enable_all);
        ads.init(record);
        return ads;
    }

    std::shared_ptr<FakeExtension> native(const std::string& id) { return extensions.of(id); }

    // The names of the calls one extension received, in order.
    std::vector<std::string> callsTo(const std::string& id) const {
        std::vector<std::string> names;
        for (const auto& c : extensions.journal) {
            if (c.extension == id) names.push_back(c.name);
        }
        return names;
    }
    // The calls of that name, in order.
    std::vector<NativeCall> calls(const std::string& name) const {
        std::vector<NativeCall> out;
        for (const auto& c : extensions.journal) {
            if (c.name == name) out.push_back(c);
        }
        return out;
    }
    bool called(const std::string& name) const { return !calls(name).empty(); }
    void forgetCalls() {
        extensions.journal.clear();
        log.lines.clear();
    }
    bool logged(const std::string& text) const { return log.has(text); }
    static std::vector<std::string> names(const std::vector<AdIosUtil::Adapter>& list) {
        std::vector<std::string> out;
        for (const auto& ad : list) out.push_back(ad->name());
        return out;
    }

    FakeDevice device;
    RecordingLog log;
    FakeExtensions extensions;
};

}  // namespace pm::test
