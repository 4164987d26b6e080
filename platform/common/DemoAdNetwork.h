#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/Clock.h"
#include "platform/Extensions.h"
#include "platform/Overlay.h"

namespace pm {

// How the demo network fills requests: always, never, or by a fixed pattern of failures.
enum class DemoFill { Fill, NoFill, Fail };

// The desktop's stand-in for the ad networks' native sides: it answers the AdMob, Chartboost and
// InMobi extension ids and the Baidu extension with exactly their contract, "loads" house adverts
// for the studio's other games after a short delay, draws the banner at its position and size and
// the interstitial over the whole canvas with a close button, and sends the status events as the
// player sees and closes them.
class DemoAdNetwork : public IExtensions, public IOverlay {
public:
    static constexpr const char* kAdmobId = "com.orv.ane.ad.admob";
    static constexpr const char* kChartboostId = "com.orv.ane.ad.chartboost";
    static constexpr const char* kInmobiId = "com.orv.ane.ad.inmobi";
    static constexpr const char* kBaiduId = "com.orv.ane.ad.baidu";

    // Every delay and status event runs on `clock`, so a headless run stays deterministic.
    DemoAdNetwork(Clock& clock, DemoFill fill);
    // Handles still held by bridges go quiet: their calls do nothing and no event follows.
    ~DemoAdNetwork() override;

    // The same live extension for each of the four ids (a fresh one after it was disposed); null otherwise.
    std::shared_ptr<IExtension> open(const std::string& id) override;

    // Adds the banners and, over them, the full-screen advert.
    void appendTo(DisplayList& list) override;
    // Changes whenever an advert comes up, moves or goes.
    uint64_t revision() const override;
    // True while an interstitial or more-apps page is up.
    bool coversCanvas() const override;
    // Closes the full-screen advert on its close button and swallows every other tap on it; takes taps on banners.
    bool tapAt(Point p) override;
    bool takesTapAt(Point p) const override;
    // Closes the full-screen advert, as its close button does; false when none is up.
    bool closeFullScreen() override;

    // "nofill" and "fail" name those modes; anything else fills.
    static DemoFill fillFromText(const std::string& mode);

    // One extension id's native side.
    class Network;

private:
    // The full-screen advert on the canvas: an interstitial or a more-apps page of one network.
    struct Screen {
        Network* network = nullptr;
        bool moreApps = false;
        int ad = 0;
    };

    // Whether the load numbered `attempt` (from 1) of one kind on one network fills; else its reason.
    std::optional<std::string> failureOf(int attempt) const;
    // The house advert for the next fill; the studio's games take turns.
    int nextAd();
    void changed() { ++revision_; }
    // Takes the full-screen advert down and tells its network.
    void closeScreen();

    Clock& clock_;
    DemoFill fill_;
    std::map<std::string, std::shared_ptr<Network>> networks_;
    std::optional<Screen> screen_;
    uint64_t revision_ = 1;
    int adCursor_ = 0;
};

}  // namespace pm
