/*
 * Holds the keys under which facts about the player are reported, as shared inline strings. They
 * are built during static initialisation, so static objects in other source files should not read
 * them while being constructed themselves.
 */
#pragma once
#include <string>

/// User-property names.
class BasePropertyNames {
public:
    // The text is what reports are keyed by: a constant can be renamed freely, but a changed value
    // starts a separate property.
    static inline const std::string LEVEL = "level";
    static inline const std::string SESSION_PLAY = "session_play";
    static inline const std::string VIRTURAL_MONEY_ACHIEVE = "money_achieve_gem";
    static inline const std::string VIRTURAL_MONEY_SPEND = "money_spend_gem";
    // This value and the next end in an underscore and are prefixes: with "coin" added, this one
    // gives "money_achieve_coin". Firebase accepts property names of up to 24 characters, which
    // leaves 10 for the added part here and 12 for the next.
    static inline const std::string CUSTOM_MONEY_ACHIEVE = "money_achieve_";
    static inline const std::string CUSTOM_MONEY_SPEND = "money_spend_";
    static inline const std::string VIP = "vip";
    static inline const std::string REVENUE = "revenue";
    static inline const std::string STAGE_MAX = "stage_max";
    static inline const std::string STAGE_MAX_NORMAL = "stage_max_normal";
    static inline const std::string STAGE_LAST = "stage_last";
    static inline const std::string APPSFLYER_ID = "appsflyer_id";
    static inline const std::string HERO_ID = "hero_id";
    static inline const std::string ONLINE_TIME = "online_time";
    static inline const std::string CREATED_TIMESTAMP = "created_timestamp";
    static inline const std::string NUMBER_ADS = "number_ads";
    static inline const std::string INTERSTITIAL_ADS = "interstitial_ads";
    static inline const std::string COIN = "coin";
    static inline const std::string COIN_CONSUMED = "coin_consumed";
    static inline const std::string RV_WATCHED = "rv_watched";
    static inline const std::string INTER_WATCHED = "inter_watched";
    static inline const std::string BEST_LEVEL = "best_level";
    static inline const std::string CURRENT_LEVEL_TIME = "current_level_time";
    static inline const std::string GAME_COUNT = "game_count";
    static inline const std::string LOGIN_DAY_COUNT = "login_day_count";
    static inline const std::string TEST_SEGMENT = "test_segment";  ///< also the name of the test-segment event
    static inline const std::string PLAY_TIME = "play_time";
    static inline const std::string LEVEL_ID_ORIGIN = "level_id_origin";
};
