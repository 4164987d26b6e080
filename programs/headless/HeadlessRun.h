/*
 * Owns one windowless game and hands out its parts to whoever drives it. A restart replaces the
 * host and the services from the device on, while the logs, assets, stores and options stay, so
 * saved progress and captured lines carry over.
 */
#pragma once

#include <memory>
#include <string>

#include "host/AppHost.h"
#include "platform/common/ConfiguredDevice.h"
#include "platform/common/DesktopServices.h"
#include "platform/common/FileAssets.h"
#include "platform/common/FileStores.h"
#include "platform/common/Options.h"
#include "platform/common/StreamLog.h"
#include "programs/headless/HeadlessServices.h"

namespace pm {

// One run of the game without a window: its services and the host, made anew by a restart.
class HeadlessRun {
public:
    HeadlessRun(const Options& options, const char* argv0);
    ~HeadlessRun();
    void restart();

    // What these accessors return for a part that start makes is gone after restart, so fetch it
    // again then rather than keep it.
    AppHost& host() { return *host_; }
    SceneDirector& director() { return host_->director(); }
    HeadlessDisplay& display() { return *display_; }
    HeadlessAudio& audio() { return *audio_; }
    HeadlessSystem& system() { return *system_; }
    CaptureLog& log() { return *capture_; }
    AlertDialog& dialog() { return desktop_->dialog(); }
    FileStores& stores() { return *stores_; }
    // May be null, as ads() may; callers test both before use.
    IHttp* http() { return desktop_->http(); }
    DemoAdNetwork* ads() { return desktop_->ads(); }
    Toast& toast() { return desktop_->toast(); }
    SharePanel& sharePanel() { return desktop_->sharePanel(); }
    Clock& clock() { return desktop_->clock(); }
    const FileAssets& assets() const { return *assets_; }

private:
    void start();
    void stop();

    // Members are destroyed last to first, so each is declared after what it refers to: host_ goes
    // before desktop_, and capture_ before stream_.
    Options options_;
    std::unique_ptr<StreamLog> stream_;
    std::unique_ptr<CaptureLog> capture_;
    std::unique_ptr<FileAssets> assets_;
    std::unique_ptr<FileStores> stores_;
    std::unique_ptr<ConfiguredDevice> device_;
    std::unique_ptr<HeadlessDisplay> display_;
    std::unique_ptr<HeadlessAudio> audio_;
    std::unique_ptr<HeadlessSystem> system_;
    std::unique_ptr<DesktopServices> desktop_;
    std::unique_ptr<AppHost> host_;
};

// The folder the desktop keeps its stores in when --data-dir names none.
std::string defaultDataDir();

}  // namespace pm
