#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/Http.h"

namespace pm {

class AdManifest;

// Loads the ad configuration: the stored copy or the built-in defaults at once, the server's
// reply once per start, and then starts the ad mediator.
class ManifestUtil_IOS {
public:
    // The key of the stored copy in the library store.
    static inline const std::string GAME_AD_MANIFEST = "game_ad_manifest";
    // Set by the promotion prompt; shared by every instance for the whole run.
    static inline bool isAlreadyShowPromotion = false;
    static constexpr int64_t BANNER_REFRESH_MS = 60000;

    ManifestUtil_IOS();
    // Stops the banner refresh; a download still running is then ignored when it ends.
    ~ManifestUtil_IOS();
    ManifestUtil_IOS(const ManifestUtil_IOS&) = delete;
    ManifestUtil_IOS& operator=(const ManifestUtil_IOS&) = delete;

    // Afterwards LibConsts::manifest holds a usable record; the download ends later on the game
    // thread, and with an empty manifest_url none is started. The argument does not influence the
    // loading.
    void initialize(const std::string& localPath);
    // The promotion prompt, once per run unless `force`; "Yes" opens the record's promotion_app,
    // "No" asks again 500 ms later while the record forces the promotion.
    void tryPromotion(bool force = false);
    // Assigns the members of the configuration JSON `text` to the record; when it is not a JSON
    // object, logs "updateAdManifest" with the reason (and `consequence`), changes nothing and
    // gives false.
    bool updateAdManifest(const std::string& text, const std::string& consequence = "");
    // The address of the configuration download, from the record as it stands now.
    std::string configurationAddress() const;
    // Whether the minute banner refresh has been started.
    bool bannerTimerRunning() const;

private:
    // Applies a non-empty stored copy that parses; false when there is none to apply.
    bool applyStoredCopy();
    void applyBuiltInDefaults();
    // With no configuration server the record stays as it is and the mediator starts as after a
    // failed download; nothing is requested.
    void runWithoutServer(bool stored);
    void storeReply(const std::string& text);
    void startDownload();
    void onDownloadEnded(const HttpResult& result);
    void completeHandler(const std::string& text);
    void securityErrorHandler(const std::string& error);
    void ioErrorHandler(const std::string& error);
    void initAdManager();
    void onTimer();
    void startPromotionStrip();

    std::shared_ptr<AdManifest> _manifest;
    // Outcomes and timer ticks that arrive after this loader is gone find the token expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool downloading_ = false;
    Clock* timerClock_ = nullptr;
    Clock::TimerId bannerTimer_ = 0;
};

}  // namespace pm
