#pragma once

namespace pm {

// Ad network names: the suffixes of the per-network configuration fields and the adapters' names.
// Only the first four have an adapter.
struct AdPlatform {
    static constexpr const char* ADMOB = "admob";
    static constexpr const char* CHARTBOOST = "chartboost";
    static constexpr const char* INMOBI = "inmobi";
    static constexpr const char* BAIDU = "baidu";
    static constexpr const char* IAD = "iad";
    static constexpr const char* WAPS = "waps";
    static constexpr const char* REVMOB = "revmob";
    static constexpr const char* PLAYHAVEN = "playheaven";
    static constexpr const char* TAPJOY = "tapjoy";
    static constexpr const char* YOUMI = "youmi";
};

}  // namespace pm
