/*
 * Holds the keys under which the reporter attaches values to events. Names the reporter uses
 * through this class but that are not declared here, such as CATEGORY and NAME, are inherited from
 * the base class.
 */
#pragma once
#include <string>

#include "analytics/BaseParamNames.h"

/// Parameter names of the game's events.
class VelmoraParamNames : public BaseParamNames {
public:
    static inline const std::string AD_TYPE = "ad_type";
    // Used by the impression event; the ad check event sends its place under LOCATION instead, so
    // the two keys are not interchangeable.
    static inline const std::string AD_LOCATION = "ad_location";
    static constexpr const char* STAGE = "stage";
    static constexpr const char* ATTACK = "attack";
    static constexpr const char* HP = "hp";
    static constexpr const char* MOVE_SPEED = "move_speed";
    static constexpr const char* ATTACK_SPEED = "attack_speed";
    static constexpr const char* CRIT_CHANCE = "crit_chance";
    static constexpr const char* CRIT_DAMAGE = "crit_damage";
    static constexpr const char* ARTIFACT_1 = "artifact_1";
    static constexpr const char* ARTIFACT_2 = "artifact_2";
    static constexpr const char* ARTIFACT_3 = "artifact_3";
    static constexpr const char* ARTIFACT_4 = "artifact_4";
    // The number pairs each level with the artifact of the same number above.
    static constexpr const char* LEVEL_ARTIFACT_1 = "level_artifact_1";
    static constexpr const char* LEVEL_ARTIFACT_2 = "level_artifact_2";
    static constexpr const char* LEVEL_ARTIFACT_3 = "level_artifact_3";
    static constexpr const char* LEVEL_ARTIFACT_4 = "level_artifact_4";
    // Sent as 1 or 0, like REVIVE.
    static constexpr const char* WIN = "win";
    static constexpr const char* REVIVE = "revive";
    static constexpr const char* SKILL = "skill";
    static constexpr const char* ITEM_CATEGORY = "item_category";
    static constexpr const char* ITEM_NAME = "item_name";
    static constexpr const char* SOURCE = "source";
    // Carries a number in the resource event but two-digit text in the test segment event.
    static constexpr const char* VALUE = "value";
    static constexpr const char* TYPE = "type";
    static constexpr const char* LOADING_TIME = "loading_time";
    // Sent as text of at least two digits, as is LEVEL_RETRY.
    static constexpr const char* LEVEL_ID = "level_id";
    static constexpr const char* LEVEL_RETRY = "level_retry";
    static constexpr const char* RESULT = "result";
    static constexpr const char* IN_GAME_ACTION_COUNT = "ingame_action_count";
    // Sent as a number, unlike the ids that go with it.
    static constexpr const char* IN_GAME_DURATION = "ingame_duration";
    static constexpr const char* ACTION_INDEX = "action_index";
    static constexpr const char* LOCATION = "location";
    static constexpr const char* BUTTON_NAME = "button_name";
};
