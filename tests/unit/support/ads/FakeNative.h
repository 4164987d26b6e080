/*
 * Stands in for the native side of the ad bridges, so that a test can read what they asked for and
 * choose what comes back. The fixture installs the fakes as the platform services, and the
 * extensions opened through them append to one shared journal, which keeps the order of calls
 * across networks. Scripted answers have to be in place before the code makes the call, while
 * status events go out only when the test sends them. The ad singletons outlive a single test, so
 * they are reset before the fakes go in and again before they are taken out.
 */
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ads/AdBase.h"
#include "support/ads/AdPlatform.h"
#include "support/ads/BaiduExtension.h"
#include "support/ads/mediator/AdIosUtil.h"
#include "support/ads/model/AdManifest.h"
#include "support/ads/model/AdManifestFields.h"
#include "support/bridges/Admob.h"
#include "support/bridges/Chartboost.h"
#include "support/bridges/Inmobi.h"
#include "support/model/LibConsts.h"
#include "platform/Services.h"
#include "support/utils/ReflectUtil.h"

namespace pm::test {

inline constexpr const char* kAdmobExt = "com.orv.ane.ad.admob";
inline constexpr const char* kChartboostExt = "com.orv.ane.ad.chartboost";
inline constexpr const char* kInmobiExt = "com.orv.ane.ad.inmobi";
inline constexpr const char* kBaiduExt = "com.orv.ane.ad.baidu";

// One native call as the fake native side received it.
struct NativeCall {
    std::string extension;
    std::string name;
    std::vector<nlohmann::json> args;
};

// A native side that records every call in a shared journal, answers from a script, and sends
// status events when the test says so.
class FakeExtension : public IExtension {
public:
    // The journal is held by reference, so its owner must outlive every call made through this
    // object, including calls from code that kept its own shared pointer.
    FakeExtension(std::string id, std::vector<NativeCall>& journal) : id_(std::move(id)), journal_(journal) {}

    nlohmann::json call(const std::string& name, const std::vector<nlohmann::json>& args) override {
        // Recorded before the script is looked up, so a call nobody scripted is still in the
        // journal; it is answered with JSON null.
        journal_.push_back({id_, name, args});
        auto scripted = script_.find(name);
        if (scripted != script_.end() && !scripted->second.empty()) {
            nlohmann::json answer = scripted->second.front();
            // The queue never runs dry once it has a value: scripted with false and then true, the
            // first call gets false and all later ones get true.
            if (scripted->second.size() > 1) scripted->second.pop_front();
            return answer;
        }
        return nullptr;
    }
    void setStatusListener(StatusListener listener) override { listener_ = std::move(listener); }
    // Only raises the flag. The listener and the script stay, so a test can still send events to a
    // disposed extension.
    void dispose() override { disposed = true; }

    // Answers `name` with these values in turn; the last one stays.
    void answer(const std::string& name, std::deque<nlohmann::json> values) { script_[name] = std::move(values); }
    // A status event from the native side.
    void send(const std::string& code, const std::string& level = "") {
        // An event sent before a listener is set is dropped, not queued, so the code under test
        // has to be listening first.
        if (listener_) listener_(code, level);
    }
    bool listening() const { return static_cast<bool>(listener_); }

    bool disposed = false;

private:
    std::string id_;
    std::vector<NativeCall>& journal_;
    std::map<std::string, std::deque<nlohmann::json>> script_;
    StatusListener listener_;
};

class FakeExtensions : public IExtensions {
public:
    std::shared_ptr<IExtension> open(const std::string& id) override {
        // Checked at each open, so an id must be added before the code opens it. The test's own
        // access through of() is not affected.
        if (missing.count(id)) return nullptr;
        return of(id);
    }
    // Creates the extension on first use and returns the same object from then on, which lets a
    // test script answers before the code under test opens the id.
    std::shared_ptr<FakeExtension> of(const std::string& id) {
        auto& slot = byId_[id];
        if (!slot) slot = std::make_shared<FakeExtension>(id, journal);
        return slot;
    }

    std::vector<NativeCall> journal;
    // Ids this platform has no extension for.
    std::set<std::string> missing;

private:
    std::map<std::string, std::shared_ptr<FakeExtension>> byId_;
};

class FakeDevice : public IDevice {
public:
    std::string manufacturer() const override { return maker; }
    std::string osDescription() const override { return os; }
    std::string language() const override { return "en"; }
    int screenWidth() const override { return 1600; }
    int screenHeight() const override { return 970; }

    std::string maker = "Android Linux";
    std::string os = "Android 4.4";
};

class LinesLog : public ILogSink {
public:
    void write(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

inline void resetAdSingletons() {
    AdIosUtil::resetInstance();
    Admob::resetInstance();
    Chartboost::resetInstance();
    Inmobi::resetInstance();
    BaiduExtension::resetInstance();
}

// The per-network settings a test gives a record; every network not named is switched off.
struct Net {
    std::string name;
    bool interstitial = false;
    bool banner = false;
    // Goes to the interstitial ratio of the record, whereas weight below fills the banner ratio.
    int ratio = 1;
    int times = 999;
    int weight = 0;
    bool atStart = false;
    bool cache = false;
};

// Installs the fake native side and a fake device for one test, and clears every ad singleton
// before and after it.
class AdFixture : public ::testing::Test {
protected:
    void SetUp() override {
        LibConsts::reset();
        resetAdSingletons();
        Services s;
        // The services point into this fixture object, which googletest builds anew for each test,
        // so they must not stay installed after it.
        s.device = &device;
        s.log = &log;
        s.extensions = &extensions;
        installServices(s);
    }
    void TearDown() override {
        // The singletons are dropped while the fakes are still installed and alive; the empty
        // services at the end then remove the pointers to them.
        resetAdSingletons();
        LibConsts::reset();
        installServices(Services{});
    }

    void onIos(const std::string& os) {
        // The fake is already installed by address, so the next read of the device sees the new
        // values without another install.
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
        // All five networks are switched off first so that the record's own defaults cannot leave
        // one on. The second loop must come after this one, or it would be undone.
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
        // Joins stem and network into the property name, such as ad_id1 and admob into
        // ad_id1_admob. A failed assertion marks the test as failed but returns only from this
        // helper, so the caller carries on.
        ASSERT_TRUE(ReflectUtil::setProperty(record, stem + "_" + name, value)) << stem << "_" << name;
    }

    // The record becomes the app's configuration and the mediator is built from it.
    AdIosUtil& start(std::shared_ptr<AdManifest> record) {
        // Published before the mediator is first asked for, so that code reading the global record
        // while the mediator is built or initialised finds this one.
        LibConsts::manifest = record;
        AdIosUtil& ads = AdIosUtil::getInstance();
        ads.setEnable(record->ad_enable_all);
        ads.init(record);
        return ads;
    }

    // Also creates the extension if nobody has opened it, so getting one back does not prove that
    // the code under test did.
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
        // Collects from all extensions; the extension field tells them apart. These are copies, so
        // they survive forgetCalls().
        std::vector<NativeCall> out;
        for (const auto& c : extensions.journal) {
            if (c.name == name) out.push_back(c);
        }
        return out;
    }
    bool called(const std::string& name) const { return !calls(name).empty(); }
    void forgetCalls() {
        // Scripts and listeners are kept: a partly used queue of answers goes on from where it
        // was.
        extensions.journal.clear();
        log.lines.clear();
    }
    bool logged(const std::string& text) const {
        for (const auto& line : log.lines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    static std::vector<std::string> names(const std::vector<AdIosUtil::Adapter>& list) {
        std::vector<std::string> out;
        for (const auto& ad : list) out.push_back(ad->name());
        return out;
    }

    FakeDevice device;
    LinesLog log;
    FakeExtensions extensions;
};

}  // namespace pm::test
