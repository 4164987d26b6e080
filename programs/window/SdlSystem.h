#pragma once

#include <string>

#include "platform/System.h"

namespace pm {

// Keep-awake, leaving, the browser and the clipboard of a desktop session.
class SdlSystem : public ISystem {
public:
    explicit SdlSystem(ILogSink& log) : log_(log) {}

    void setKeepAwake(bool awake) override;
    void exitApp() override { exitRequested_ = true; }
    bool openUrl(const std::string& url) override;
    void setClipboard(const std::string& text) override;

    // Set once the game asked to end; the window's loop stops after the current event.
    bool exitRequested() const { return exitRequested_; }

private:
    ILogSink& log_;
    bool exitRequested_ = false;
};

}  // namespace pm
