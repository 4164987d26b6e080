#include "support/ads/model/AdManifest_china.h"

#include "support/model/GameURLs.h"
#include "support/model/Settings.h"

namespace pm {

AdManifest_china::AdManifest_china() {
    walkthrough = Settings::get("walkthrough_url_china");
    // The sequel prompt opens this value as it is when the language is "zh-CN".
    sequel_app = GameURLs::googlePlayPageOf(Settings::get("sequel_app_package"));
    ad_enable_interstitial_baidu = true;
    ad_enable_banner_baidu = true;
    ad_interstitial_times_baidu = 1;
    ad_banner_ration_baidu = 900;
    ad_enable_interstitial_iad = false;
    ad_enable_banner_iad = false;
    ad_banner_ration_iad = 100;
}

}  // namespace pm
