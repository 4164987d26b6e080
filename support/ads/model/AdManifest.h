#pragma once

#include <cstdint>
#include <string>

namespace pm {

// The ad configuration record: 78 public fields whose names are also the keys of the configuration
// JSON, in the record's order (the per-network blocks stand between ad_hide_banner_when_interstitial
// and walkthrough). The constructor fills the standard defaults; AdManifest_china changes a few.
class AdManifest {
public:
    AdManifest();
    // Virtual so that an AdManifest_china can be destroyed through a pointer to this base.
    virtual ~AdManifest() = default;

    std::string manifest_url;
    std::string app_id;
    std::string url_moregame;
    std::string url_moregame_amazon;
    std::string url_moregame_samsung;
    std::string url_allgame;
    bool is_landscape = false;
    bool is_enable_rate = false;
    bool is_enable_illegal_rate = false;
    bool is_show_interstitial_on_start = false;
    bool is_show_banner_on_game_view = false;
    bool is_show_promotion_on_start = false;
    std::string promotion_app;
    bool is_force_user_promotion = false;
    // The mediator copies this switch in init and again in updateManifest, so a change made here
    // in between does not reach it.
    bool ad_enable_all = false;
    bool ad_hide_banner_when_interstitial = false;
    // The network blocks share one pattern of names ending in the network's suffix. The field
    // description derives the network from that ending, so a new per-network field must keep the
    // suffix last.
    bool ad_enable_interstitial_admob = false;
    bool ad_enable_banner_admob = false;
    bool ad_show_interstitial_at_game_start_admob = false;
    bool ad_cache_interstitial_admob = false;
    std::string ad_id1_admob;
    std::string ad_id2_admob;
    // "ration" has two meanings: in the interstitial field it is the network's place in the
    // rotation, in the banner field its weight in the draw.
    int32_t ad_interstitial_ration_admob = 0;
    int32_t ad_interstitial_times_admob = 0;
    int32_t ad_banner_ration_admob = 0;
    bool ad_enable_interstitial_chartboost = false;
    bool ad_enable_banner_chartboost = false;
    bool ad_show_interstitial_at_game_start_chartboost = false;
    bool ad_cache_interstitial_chartboost = false;
    std::string ad_id1_chartboost;
    std::string ad_id2_chartboost;
    // Chartboost alone has a second pair of identifiers; "amazon" stands before the suffix, so
    // both still count as Chartboost fields.
    std::string ad_id1_amazon_chartboost;
    std::string ad_id2_amazon_chartboost;
    int32_t ad_interstitial_ration_chartboost = 0;
    int32_t ad_interstitial_times_chartboost = 0;
    int32_t ad_banner_ration_chartboost = 0;
    bool ad_enable_interstitial_inmobi = false;
    bool ad_enable_banner_inmobi = false;
    bool ad_show_interstitial_at_game_start_inmobi = false;
    bool ad_cache_interstitial_inmobi = false;
    std::string ad_id1_inmobi;
    std::string ad_id2_inmobi;
    int32_t ad_interstitial_ration_inmobi = 0;
    int32_t ad_interstitial_times_inmobi = 0;
    int32_t ad_banner_ration_inmobi = 0;
    bool ad_enable_interstitial_baidu = false;
    bool ad_enable_banner_baidu = false;
    bool ad_show_interstitial_at_game_start_baidu = false;
    bool ad_cache_interstitial_baidu = false;
    std::string ad_id1_baidu;
    std::string ad_id2_baidu;
    int32_t ad_interstitial_ration_baidu = 0;
    int32_t ad_interstitial_times_baidu = 0;
    int32_t ad_banner_ration_baidu = 0;
    bool ad_enable_interstitial_iad = false;
    bool ad_enable_banner_iad = false;
    bool ad_show_interstitial_at_game_start_iad = false;
    bool ad_cache_interstitial_iad = false;
    std::string ad_id1_iad;
    std::string ad_id2_iad;
    int32_t ad_interstitial_ration_iad = 0;
    int32_t ad_interstitial_times_iad = 0;
    int32_t ad_banner_ration_iad = 0;
    std::string walkthrough;
    bool is_moregame_target_one = false;
    bool is_moregame_linkto_all_apps = false;
    // Holds a package name in the standard configuration but a whole page address in
    // AdManifest_china, so a reader must handle both forms.
    std::string sequel_app;
    std::string app_link;
    // Counts wins between requests: the default 1 asks after every win, while 3 would ask on wins
    // 3, 6 and 9.
    int32_t interstitial_frequency = 0;
    int32_t hints_rate = 0;
    int32_t hints_share = 0;
    bool rate_for_walkthrough = false;
    bool share_for_walkthrough = false;
    int32_t hints_default = 0;
    bool promotion_enable = false;
    std::string wechatAppId;
    bool is_scale_y_small_banner = false;
    bool is_scale_y_large_banner = false;
};

// Every number of the configuration, as its readers take it: held to 0..1000000, so that sums and
// counts built from it (rations, frequencies, hints) stay far inside an int whatever was sent.
inline constexpr int32_t kMaxConfiguredNumber = 1000000;
inline int32_t configuredNumber(int32_t value) { return value < 0 ? 0 : value > kMaxConfiguredNumber ? kMaxConfiguredNumber : value; }

}  // namespace pm

// The field table beside the record, so ReflectUtil finds it wherever the record is used.
#include "support/ads/model/AdManifestFields.h"
