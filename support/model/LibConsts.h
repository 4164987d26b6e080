#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace pm {

class AppRoot;
class IDisplay;
class MyStatistics;
class AdManifest;
class PromotionUtil_IOS;

// App-wide settings and shared instances; filled by the game at start-up, never instantiated.
class LibConsts {
public:
    LibConsts() = delete;

    static inline IDisplay* stage = nullptr;
    static inline AppRoot* root = nullptr;
    static inline std::shared_ptr<MyStatistics> statistics;
    static inline std::shared_ptr<AdManifest> manifest;
    static inline std::shared_ptr<PromotionUtil_IOS> promotion;

    static inline std::string APP_NAME_EN;
    static inline std::string APP_NAME_CN;
    static inline std::string APP_NAME_TW;
    static inline std::string APP_NAME_RU;
    static inline std::string APP_NAME_IT;

    static inline double WIDTH_FLA = 640;
    static inline double HEIGHT_FLA = 480;
    static inline double SCALE_Y = 1;
    static inline double SCALE_Y_DEFAULT = 1 - 80.0 / 480;

    static inline bool isDebug = false;
    static inline bool isIOS = false;
    static inline bool isIOS7 = false;
    static inline std::string os_version;

    static inline const std::string TARGET_APP_STORE_AMAZON = "amazon";
    static inline const std::string TARGET_APP_STORE_GOOGLE = "google";
    static inline const std::string TARGET_APP_STORE_APPLE = "apple";
    static inline const std::string TARGET_APP_STORE_SAMSUNG = "samsung";
    static inline const std::string TARGET_APP_STORE_CHINA = "china";
    static inline std::string targetAppStore = "google";

    static inline std::string FLURRY_API_KEY_ANDROID;
    static inline std::string FLURRY_API_KEY_IOS;
    static inline std::string SHARED_OBJECT_NAME;
    static inline std::string app_version = "1.0.0";

    static inline int frameRate = 30;
    static inline int64_t SPLASH_TIME = 3500;
    static constexpr int64_t INTERVAL_FULLSCREEN_BETWEEN_ACTIVATTE_DEACTIVATE = 120000;
    static inline bool isActvated = true;

    // Whether the ad configuration came from the server; every assignment announces itself with
    // "LOAD_MANIFEST_AD_OK" on the global bus, also when the value does not change.
    static bool isLoadMinifestOk();
    static void setIsLoadMinifestOk(bool value);

    // Puts every setting back to its default, as at the start of a new process.
    static void reset();

private:
    static inline bool isLoadMinifestOk_ = false;
};

}  // namespace pm
