/*
 * Builds the headless game by creating its services, wiring them to one another and handing their
 * raw pointers to the AppHost through a Services struct. The stream, the captured log, the assets
 * and the stores are made once in the constructor and survive a restart; start() makes the rest
 * anew. stop() must come before a second start(), because the host and several services hold on to
 * objects that start() replaces.
 */
#include "platform/headless/HeadlessRun.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace pm {

// A variable that is set but empty counts as unset. With only HOME=/home/ann the result lies under
// /home/ann/.local/share; with neither variable it is a folder relative to the working directory.
std::string defaultDataDir() {
    // The same folder the window's preference path gives on Linux.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/Pellimore/pellimore";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/Pellimore/pellimore";
    return "pellimore-data";
}

HeadlessRun::HeadlessRun(const Options& options, const char* argv0) : options_(options) {
    stream_ = std::make_unique<StreamLog>(options.logFile);
    capture_ = std::make_unique<CaptureLog>(stream_.get());
    assets_ = std::make_unique<FileAssets>(findAssetsRoot(argv0));
    stores_ = std::make_unique<FileStores>(options.dataDir.empty() ? defaultDataDir() : options.dataDir, *capture_);
    start();
}

HeadlessRun::~HeadlessRun() { stop(); }

void HeadlessRun::start() {
    device_ = std::make_unique<ConfiguredDevice>(options_, "en", 1600, 970);
    display_ = std::make_unique<HeadlessDisplay>();
    audio_ = std::make_unique<HeadlessAudio>();
    audio_->assets = assets_.get();
    system_ = std::make_unique<HeadlessSystem>();
    system_->log = capture_.get();
    // The clock comes before the adverts, toast, analytics and rate dialog, which are all built on
    // it.
    clock_ = std::make_unique<Clock>();
    lifecycle_ = std::make_unique<LifecycleEvents>();
    dialog_ = std::make_unique<AlertDialog>();
    http_ = std::make_unique<CurlHttp>();
    // The phone platforms have the ad networks' native sides; the desktop has none.
    if (options_.device != "desktop") ads_ = std::make_unique<DemoAdNetwork>(*clock_, DemoAdNetwork::fillFromText(options_.ads));
    toast_ = std::make_unique<Toast>(*clock_);
    analytics_ = std::make_unique<AnalyticsFile>(stores_->dir() / "analytics.jsonl", *clock_, *capture_);
    share_ = std::make_unique<DesktopShareUtility>(*system_, *toast_, *capture_);
    rate_ = std::make_unique<DesktopRateDialog>(*stores_, *dialog_, *system_, *clock_, *capture_);
    Services s;
    s.display = display_.get();
    s.audio = audio_.get();
    s.stores = stores_.get();
    s.device = device_.get();
    s.system = system_.get();
    s.assets = assets_.get();
    s.log = capture_.get();
    s.clock = clock_.get();
    s.lifecycle = lifecycle_.get();
    s.dialog = dialog_.get();
    s.http = http_.get();
    // One object serves as both extensions and overlay; on the desktop device both pointers are
    // null.
    s.extensions = ads_.get();
    s.overlay = ads_.get();
    s.analytics = analytics_.get();
    s.shareUtility = share_.get();
    s.rateDialog = rate_.get();
    s.toast = toast_.get();
    host_ = std::make_unique<AppHost>(s, options_.settings);
}

void HeadlessRun::stop() {
    // The host goes first, since it was given pointers to everything below.
    host_.reset();
    // Downloads still running belong to the run that ended.
    http_.reset();
    ads_.reset();
    rate_.reset();
    share_.reset();
    analytics_.reset();
    toast_.reset();
}

void HeadlessRun::restart() {
    stop();
    start();
}

}  // namespace pm
