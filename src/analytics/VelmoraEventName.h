/*
 * Holds the event names that the reporter passes to LogEvent. Some are complete names and others
 * are prefixes that the reporter extends with a button, a popup or a level number. The constants
 * are partly std::string and partly character pointers, which matters when joining them: two
 * pointers cannot be added with +.
 */
#pragma once
// Event names as the analytics dashboards know them; the spelling is the wire's, typos included.
#include <string>

#include "analytics/BaseEventNames.h"

class VelmoraEventName : public BaseEventNames {
public:
    static inline const std::string TAB_TO_PLAY = "tab_to_play";
    // Ends in an underscore because the button's name follows directly: "settings_button" gives
    // "button_click_settings_button".
    static inline const std::string BUTTON_CLICK = "button_click_";  ///< prefix of the button's name
    static inline const std::string STAGE_START = "stage_start";
    static inline const std::string STAGE_END = "stage_end";
    // Must stay spelled this way; a corrected name would count as a different event.
    static inline const std::string UPDATE_RESOURCE = "update_resouce";
    static inline const std::string online_time = "online_time";
    static constexpr const char* AdLocSceneLoadData = "scene_load_data";
    static constexpr const char* ShowAdsFailed = "show_ads_failed";
    static constexpr const char* AdsSkipped = "ads_skipped";
    static inline const std::string ADS_IMPRESSION = "ads_impression";
    static inline const std::string SKILL_PICK = "skill_pick";
    static inline const std::string ADS_COMPLETE_10 = "ads_complete_10";
    static inline const std::string ADS_COMPLETE_20 = "ads_complete_20";
    // The constant and the sent name differ: search the data for "splash_to_home".
    static inline const std::string SPLASH_LOADING = "splash_to_home";
    static inline const std::string POPUP_SHOW = "popup_show_";    ///< prefix
    static inline const std::string POPUP_CLOSE = "popup_close_";  ///< prefix
    static inline const std::string LEVEL_START = "level_start";
    // A character pointer; it converts to std::string when passed to LogEvent.
    static constexpr const char* LEVEL_END = "level_end";
    static inline const std::string LEVEL_WIN = "level_win";
    static inline const std::string LEVEL_LOSE = "level_lose";
    static inline const std::string IN_GAME_ACTION = "ingame_action";
    static inline const std::string IN_GAME_DIE = "ingame_die";
    static inline const std::string AD_RV_CLICK = "ad_rv_click";
    static inline const std::string AD_RV_SUCCESS = "ad_rv_success";
    static inline const std::string AD_RV_FAIL = "ad_rv_fail";
    static inline const std::string AD_RV_SKIP = "ad_rv_skip";
    static inline const std::string AD_INTERSTITIAL_SHOW = "ad_interstitial_show";
    static inline const std::string AD_INTERSTITIAL_SUCCESS = "ad_interstitial_success";
    static inline const std::string AD_INTERSTITIAL_FAIL = "ad_interstitial_fail";
    static inline const std::string AD_RETRY = "ad_retry";
    // Followed by the unpadded number, so level 12 gives "complete_lv_12".
    static inline const std::string COMPLETE_LV = "complete_lv_";  ///< prefix of the level number
};
