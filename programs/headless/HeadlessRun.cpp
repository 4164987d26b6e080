/*
 * Builds and rebuilds the set of services a game without a window runs on. The constructor makes
 * what outlives a restart (logs, assets, stores), settles where the settings lie and logs the
 * outcome unless there was nothing to move. start then makes the device, display, audio, system,
 * desktop services and host, in an order where the later ones are handed the earlier. A restart
 * therefore gives a fresh host on the same stores and log.
 */
#include "programs/headless/HeadlessRun.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/common/SettingsPlace.h"

namespace pm {

std::string defaultDataDir() {
    // The same folder the window's preference path gives on Linux.
    std::string base = xdgDataHome();
    return base.empty() ? "pellimore-data" : base + "/Pellimore/pellimore";
}

HeadlessRun::HeadlessRun(const Options& options, const char* argv0) : options_(options) {
    stream_ = std::make_unique<StreamLog>(options.logFile);
    capture_ = std::make_unique<CaptureLog>(stream_.get());
    assets_ = std::make_unique<FileAssets>(findAssetsRoot(argv0));
    stores_ = std::make_unique<FileStores>(options.dataDir.empty() ? defaultDataDir() : options.dataDir, *capture_);
    // On the default data folder the player's settings live in the desktop's settings folder, as the window keeps them.
    SettingsMove moved = placeSettings(*stores_, options);
    if (moved.outcome == SettingsMove::Outcome::Failed) {
        capture_->write("Error Log:\t" + moved.text + " ");
    } else if (moved.outcome != SettingsMove::Outcome::NothingToMove) {
        capture_->write("Traced Log:\t" + moved.text + " ");
    }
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
    desktop_ = std::make_unique<DesktopServices>(options_, *stores_, *assets_, *capture_,
                                                 DesktopServices::Own{*display_, *audio_, *system_, *device_});
    host_ = std::make_unique<AppHost>(desktop_->services(), options_.settings);
}

// The host goes first, as it runs on the services desktop_ gave it. Display, audio, system and
// device stay until start replaces them, by when nothing made here refers to them.
void HeadlessRun::stop() {
    host_.reset();
    desktop_.reset();
}

void HeadlessRun::restart() {
    stop();
    start();
}

}  // namespace pm
