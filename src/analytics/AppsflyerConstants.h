/*
 * Groups event and parameter names as compile-time string pointers, which need no construction at
 * start-up.
 */
#pragma once

/// Names of a mobile attribution service; kept for dashboards that share them, sent by nothing.
class AppsflyerConstants {
public:
    static constexpr const char* FirstOpenEvent = "af_firstopen";
    static constexpr const char* SessionEvent = "af_session_start";
    static constexpr const char* TutorialCompleteEvent = "af_tutorial_completion";
    static constexpr const char* TutorialSkipEvent = "af_tutorial_skip";
    static constexpr const char* MapUnlock = "af_stage_unlock";
    static constexpr const char* VipReachEvent = "af_vip";
    static constexpr const char* FacebookLoginEvent = "af_fb_login";
    static constexpr const char* LevelAchieved = "af_level_achieved";
    static constexpr const char* AdsComplete = "af_ad_complete";
    // From here on the values are parameter keys, not events, and not all carry the "af_" prefix.
    static constexpr const char* CountParam = "ads_count";
    static constexpr const char* MapParam = "map";
    static constexpr const char* StageParam = "stage_id";
    // Differs from VipReachEvent, whose value is "af_vip".
    static constexpr const char* Vip = "vip";
    static constexpr const char* Level = "af_level";
    // A string that shares its name with the enum AdsType and hides it inside this class.
    static constexpr const char* AdsType = "af_adrev_ad_type";
    static constexpr const char* HeroID = "af_hero_id";
    static constexpr const char* Source = "af_source";
};
