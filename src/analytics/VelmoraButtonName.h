/*
 * Fixed button names that end up in analytics data, either as a parameter value or joined to the
 * click prefix.
 */
#pragma once
#include <string>

/// Button names: values of "button_name" and suffixes of the button-click events.
class VelmoraButtonName {
public:
    // Joined to the click prefix, this becomes the event "button_click_gameplay_retry_button";
    // changing the text changes that event's name too.
    static inline const std::string GAMEPLAY_RETRY_BUTTON = "gameplay_retry_button";
    static inline const std::string GAMEPLAY_SKIP_BUTTON = "gameplay_skip_button";
    static inline const std::string GAMEPLAY_HINT_BUTTON = "gameplay_hint_button";
    static inline const std::string GAMEPLAY_COMPLETE_BUTTON = "gameplay_complete_button";
    static inline const std::string SHOP_WATCH_ADS_BUTTON = "shop_watch_ads_button";
    static inline const std::string ENDGAME_WATCH_ADS_BUTTON = "endgame_watch_ads_button";
    static inline const std::string SETTINGS_BUTTON = "settings_button";
};
