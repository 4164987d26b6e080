#pragma once

#include <cstdint>
#include <memory>

#include "support/model/AppRoot.h"
#include "platform/Display.h"

namespace pm {

class ManifestUtil_IOS;
class MovieMonitor;

// The app's root: everything that happens before the first scene, and the rules for going to the
// background and coming back.
class Root : public AppRoot {
public:
    static constexpr int64_t kNothingPending = 2147483647;

    ~Root() override;

    // True while the splash covers the canvas.
    bool splashShown() const override { return splash; }
    int64_t lastDeactiveTime() const { return m_lastDeactiveTime; }

    // Public as the configuration loader tests it: false once the splash has been removed.
    bool splash = false;

protected:
    Root();
    // The start-up that follows the settings: stretch, iOS checks, configuration, splash,
    // initialize(), analytics session.
    void startUp();
    virtual void initialize();
    virtual void onDeactivate();
    virtual void onActivate();
    virtual void removeSplash();
    // Adds the splash (when shown) to what is drawn.
    void appendSplash(DisplayList& list) const;

    int64_t m_lastDeactiveTime = kNothingPending;
    std::unique_ptr<ManifestUtil_IOS> manifest;
    MovieMonitor* m = nullptr;
};

}  // namespace pm
