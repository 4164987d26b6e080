/*
 * Fills a new configuration record with the standard defaults, so a complete setup exists before
 * any configuration text is applied. Values that differ per app come from Settings, some of them
 * turned into page addresses by GameURLs; switches, rotation places and weights are literals. This
 * body runs before that of a derived constructor, so AdManifest_china reassigns just what differs.
 */
#include "support/ads/model/AdManifest.h"

#include "support/model/GameURLs.h"
#include "support/model/Settings.h"

namespace pm {

// Addresses and keys are per-app settings; everything else is the standard configuration.
AdManifest::AdManifest() {
    // Each package name is read once and feeds several fields: this one the more-games values and
    // promotion_app, the next one app_id and app_link.
    const std::string promoted = Settings::get("promoted_app_package");
    const std::string other = Settings::get("other_app_package");

    manifest_url = Settings::get("manifest_url");
    app_id = other;
    url_moregame = GameURLs::googlePlayPageOf(promoted);
    // The Amazon and Samsung fields hold the bare package name, unlike url_moregame, so code that
    // reads them cannot open them as ready page addresses.
    url_moregame_amazon = promoted;
    url_moregame_samsung = promoted;
    url_allgame = GameURLs::googlePlayDeveloperPageOf(Settings::get("developer_name"));
    is_landscape = true;
    is_enable_rate = false;
    is_enable_illegal_rate = false;
    is_show_interstitial_on_start = false;
    is_show_banner_on_game_view = false;
    is_show_promotion_on_start = false;
    promotion_app = promoted;
    is_force_user_promotion = false;
    ad_enable_all = true;
    ad_hide_banner_when_interstitial = true;

    ad_enable_interstitial_admob = true;
    ad_enable_banner_admob = true;
    ad_show_interstitial_at_game_start_admob = true;
    ad_cache_interstitial_admob = false;
    ad_id1_admob = Settings::get("admob_banner_unit_id");
    ad_id2_admob = Settings::get("admob_interstitial_unit_id");
    // With the standard switches the interstitial rotation has places 1, 2 and 5 filled; 3 and 4
    // belong to networks that are off.
    ad_interstitial_ration_admob = 1;
    ad_interstitial_times_admob = 1;
    ad_banner_ration_admob = 100;

    ad_enable_interstitial_chartboost = true;
    ad_enable_banner_chartboost = false;
    ad_show_interstitial_at_game_start_chartboost = false;
    ad_cache_interstitial_chartboost = false;
    ad_id1_chartboost = Settings::get("chartboost_app_id");
    ad_id2_chartboost = Settings::get("chartboost_app_signature");
    ad_id1_amazon_chartboost = Settings::get("chartboost_amazon_app_id");
    ad_id2_amazon_chartboost = Settings::get("chartboost_amazon_app_signature");
    ad_interstitial_ration_chartboost = 2;
    ad_interstitial_times_chartboost = 999;
    ad_banner_ration_chartboost = 0;

    // The block is filled in although both switches are off, so a configuration text can bring the
    // network in by setting a flag alone.
    ad_enable_interstitial_inmobi = false;
    ad_enable_banner_inmobi = false;
    ad_show_interstitial_at_game_start_inmobi = false;
    ad_cache_interstitial_inmobi = false;
    ad_id1_inmobi = Settings::get("inmobi_property_id");
    // Copies the field set one line above, so the two lines must stay in this order.
    ad_id2_inmobi = ad_id1_inmobi;
    ad_interstitial_ration_inmobi = 3;
    ad_interstitial_times_inmobi = 2;
    ad_banner_ration_inmobi = 100;

    ad_enable_interstitial_baidu = false;
    ad_enable_banner_baidu = false;
    ad_show_interstitial_at_game_start_baidu = false;
    ad_cache_interstitial_baidu = false;
    ad_id1_baidu = Settings::get("baidu_app_id");
    ad_id2_baidu = ad_id1_baidu;
    ad_interstitial_ration_baidu = 4;
    ad_interstitial_times_baidu = 2;
    ad_banner_ration_baidu = 100;

    ad_enable_interstitial_iad = true;
    ad_enable_banner_iad = true;
    ad_show_interstitial_at_game_start_iad = false;
    ad_cache_interstitial_iad = true;
    ad_id1_iad.clear();
    ad_id2_iad.clear();
    ad_interstitial_ration_iad = 5;
    ad_interstitial_times_iad = 3;
    // AdMob and iAd are the networks with banners on, so the weights in play are 100 and 900: iAd
    // holds 900 of 1000, nine draws in ten.
    ad_banner_ration_iad = 900;

    walkthrough = Settings::get("walkthrough_url");
    is_moregame_target_one = false;
    is_moregame_linkto_all_apps = true;
    sequel_app = Settings::get("sequel_app_package");
    app_link = GameURLs::googlePlayPageOf(other);
    interstitial_frequency = 1;
    hints_rate = 5;
    hints_share = 5;
    rate_for_walkthrough = true;
    share_for_walkthrough = false;
    hints_default = 5;
    promotion_enable = false;
    wechatAppId = Settings::get("wechat_app_id");
    is_scale_y_small_banner = false;
    is_scale_y_large_banner = true;
}

}  // namespace pm
