/*
 * Turns calls from the game into analytics events and user properties. Each event method builds
 * its name and parameter list and ends in LogEvent, which drops, sends or queues it; the
 * SetProperty_ methods turn their number into text and go through SetUserProperty, which has no
 * queue. LogEvent fills listEventCache and PushEventCachedToServer empties it straight into the
 * SDK, so the push belongs after the SDK has become ready. Some numbers travel as zero-padded text
 * and others as real numbers, so the type of a parameter is part of what each method promises.
 */
#include "analytics/FirebaseTrackingBase.h"

#include <cctype>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "analytics/BasePropertyNames.h"
#include "analytics/BaseTracking.h"
#include "analytics/VelmoraEventName.h"
#include "analytics/VelmoraParamNames.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/core/Log.h"
#include "resources/EnumText.h"
#include "util/Extensions.h"

using vel::AnalyticsParameter;

namespace {
// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which a plain char can hold for non-ASCII text.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

std::string FirebaseTrackingBase::TwoDigits(std::int64_t value) {
    // Negating the lowest 64-bit value directly would overflow, so one is added before the
    // negation and again after it. For -5 this gives -(-4) = 4, then 5, and the text "-05".
    std::uint64_t magnitude = value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
    return (value < 0 ? "-" : "") + fmt::format("{:02}", magnitude);
}

std::string FirebaseTrackingBase::TwoDigits(float value) {
    // NaN and the infinities have no whole-number form, so they become "00".
    if (!std::isfinite(value)) return TwoDigits(std::int64_t{0});
    double rounded = std::round(static_cast<double>(value));
    constexpr double kLimit = 9.2e18;
    // Casting a double outside the 64-bit range is undefined; the limit lies just inside that
    // range, so huge values are capped instead. Ordinary values pass unchanged: 2.5 rounds to 3
    // and gives "03".
    return TwoDigits(static_cast<std::int64_t>(std::clamp(rounded, -kLimit, kLimit)));
}

// --- basic operations ---

void FirebaseTrackingBase::LogEvent(const std::string& eventName, std::vector<AnalyticsParameter> args) {
    // Tested before readiness, so that the editor neither sends nor fills the cache.
    if (!tracking_.IsValidTracking()) return;
    if (tracking_.IsReady()) {
        vel::AnalyticsSdk::Current().LogEvent(eventName, args);
        return;
    }
    // At the limit one event leaves for each that enters: with 1000 waiting, the next call removes
    // the first and the size stays 1000.
    if (listEventCache.size() >= kCacheLimit) {
        // A device whose check never succeeds must not grow without end.
        if (!cacheOverflowWarned_)
            vel::Log::Warningf("analytics: the SDK is not ready and {} events are waiting; dropping the oldest from now on",
                               kCacheLimit);
        // Never reset, so the warning appears once per reporter however many events are dropped.
        cacheOverflowWarned_ = true;
        listEventCache.pop_front();
    }
    listEventCache.push_back({eventName, std::move(args)});
}

void FirebaseTrackingBase::SetUserProperty(const std::string& name, const std::string& property) {
    // Unlike events, a property set too early is not kept; the caller has to set it again once the
    // service is ready.
    if (!tracking_.IsValidTracking() || !tracking_.IsReady()) return;
    std::string lowerName = Lower(name), lowerValue = Lower(property);
    // The lambda runs after this call has returned, so it captures its own lower-cased copies; the
    // reference parameters may be gone by then.
    Extensions::StartDelayMethod(&tracking_, 0, [lowerName, lowerValue] {
        vel::AnalyticsSdk::Current().SetUserProperty(lowerName, lowerValue);
    });
}

void FirebaseTrackingBase::SetUserId(const std::string& userId) {
    // The id is passed on with its letter case unchanged, and a call made before readiness leaves
    // no trace.
    if (tracking_.IsValidTracking() && tracking_.IsReady()) vel::AnalyticsSdk::Current().SetUserId(userId);
}

void FirebaseTrackingBase::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
    vel::AnalyticsSdk::Current().SetCurrentScreen(screenName, screenClass);
}

void FirebaseTrackingBase::SetAnalyticsCollectionEnabled(bool /*enabled*/) {}

void FirebaseTrackingBase::PushEventCachedToServer() {
    if (listEventCache.empty()) return;
    std::deque<FirebaseTrackingData> cached;
    // Swapping empties the member before anything is sent, so an event logged during the loop
    // cannot disturb the iteration and none of the batch stays behind to be sent twice.
    cached.swap(listEventCache);
    // This is the LogEvent of the stored record, not of this class, so an event cannot land in the
    // cache again.
    for (const FirebaseTrackingData& event : cached) event.LogEvent();
}

// --- user properties ---

void FirebaseTrackingBase::SetProperty_CreatedTimestamp(std::int64_t created_timestamp) {
    // Plain decimal text without padding, as for the level below: level 5 is sent as "5", whereas
    // best level 5 is sent as "05".
    SetUserProperty(BasePropertyNames::CREATED_TIMESTAMP, std::to_string(created_timestamp));
}
void FirebaseTrackingBase::SetProperty_Level(std::int32_t level) {
    SetUserProperty(BasePropertyNames::LEVEL, std::to_string(level));
}
void FirebaseTrackingBase::SetProperty_RewardAdsWatchCount(std::int32_t count) {
    // The conversion to 64 bits is required here and in the similar calls: a 32-bit argument fits
    // the integer and the float overload of TwoDigits equally well, and the call would be
    // ambiguous.
    SetUserProperty(BasePropertyNames::RV_WATCHED, TwoDigits(std::int64_t{count}));
}
void FirebaseTrackingBase::SetProperty_InterstitialAdsCount(std::int32_t count) {
    SetUserProperty(BasePropertyNames::INTER_WATCHED, TwoDigits(std::int64_t{count}));
}
void FirebaseTrackingBase::SetProperty_TestSegment(std::int32_t value) {
    SetUserProperty(BasePropertyNames::TEST_SEGMENT, TwoDigits(std::int64_t{value}));
}
void FirebaseTrackingBase::SetProperty_BestLevel(std::int32_t value) {
    SetUserProperty(BasePropertyNames::BEST_LEVEL, TwoDigits(std::int64_t{value}));
}
void FirebaseTrackingBase::SetProperty_Coin(std::int64_t value) {
    SetUserProperty(BasePropertyNames::COIN, TwoDigits(value));
}
void FirebaseTrackingBase::SetProperty_CoinConsumed(std::int64_t value) {
    SetUserProperty(BasePropertyNames::COIN_CONSUMED, TwoDigits(value));
}
void FirebaseTrackingBase::SetProperty_CurrentLevelTime(float value) {
    // Picks the float overload, so fractions are lost: 12.6 is sent as "13".
    SetUserProperty(BasePropertyNames::CURRENT_LEVEL_TIME, TwoDigits(value));
}
void FirebaseTrackingBase::SetProperty_GameCount(std::int32_t value) {
    SetUserProperty(BasePropertyNames::GAME_COUNT, TwoDigits(std::int64_t{value}));
}
void FirebaseTrackingBase::SetProperty_LoginDayCount(std::int32_t value) {
    SetUserProperty(BasePropertyNames::LOGIN_DAY_COUNT, TwoDigits(std::int64_t{value}));
}
void FirebaseTrackingBase::SetProperty_LevelIdOrigin(std::int32_t value) {
    SetUserProperty(BasePropertyNames::LEVEL_ID_ORIGIN, TwoDigits(std::int64_t{value}));
}
void FirebaseTrackingBase::SetProperty_PlayTime(float value) {
    SetUserProperty(BasePropertyNames::PLAY_TIME, TwoDigits(value));
}

// --- events of the game ---

void FirebaseTrackingBase::ButtonClick(const std::string& buttonName) { LogEvent(VelmoraEventName::BUTTON_CLICK + buttonName); }

// Despite its name, paramName is the event's name. Level 7 on its first try, with retry 0, carries
// level_id "07" and level_retry "00".
void FirebaseTrackingBase::EventLevelCheck(const std::string& paramName, std::int32_t levelID, std::int32_t levelRetry) {
    LogEvent(paramName, {{VelmoraParamNames::LEVEL_ID, TwoDigits(std::int64_t{levelID})},
                         {VelmoraParamNames::LEVEL_RETRY, TwoDigits(std::int64_t{levelRetry})}});
}

void FirebaseTrackingBase::EventLevelEnd(std::int32_t levelID, std::int32_t levelRetry, const std::string& result) {
    LogEvent(VelmoraEventName::LEVEL_END, {{VelmoraParamNames::LEVEL_ID, TwoDigits(std::int64_t{levelID})},
                                           {VelmoraParamNames::LEVEL_RETRY, TwoDigits(std::int64_t{levelRetry})},
                                           {VelmoraParamNames::RESULT, result}});
}

// Here too paramName becomes the event name; location and button name are the two parameters.
void FirebaseTrackingBase::EventAdsCheck(const std::string& paramName, const std::string& location,
                                         const std::string& buttonName) {
    LogEvent(paramName, {{VelmoraParamNames::LOCATION, location}, {VelmoraParamNames::BUTTON_NAME, buttonName}});
}

// The category and the request result are accepted but not sent.
void FirebaseTrackingBase::EventAdsImpression(const std::string& /*category*/, AdsType adsType, const std::string& source,
                                              bool /*isRequestSuccess*/, const CustomParams& custom) {
    std::vector<AnalyticsParameter> args{{VelmoraParamNames::AD_TYPE, enum_text::Name(adsType)},
                                         {VelmoraParamNames::AD_LOCATION, source}};
    // Custom pairs follow the two fixed ones and are not checked for repeated names, so callers
    // should avoid ad_type and ad_location.
    for (const auto& [name, value] : custom) args.emplace_back(name, value);
    LogEvent(VelmoraEventName::ADS_IMPRESSION, std::move(args));
}

void FirebaseTrackingBase::AdsComplete10() { LogEvent(VelmoraEventName::ADS_COMPLETE_10); }
void FirebaseTrackingBase::AdsComplete20() { LogEvent(VelmoraEventName::ADS_COMPLETE_20); }

void FirebaseTrackingBase::UpdateResource(const std::string& itemCategory, const std::string& itemName,
                                          const std::string& source, std::int64_t value, TypeActionResources type) {
    // The amount goes out as a 64-bit number, not as padded text like the level ids.
    LogEvent(VelmoraEventName::UPDATE_RESOURCE,
             {{VelmoraParamNames::ITEM_CATEGORY, itemCategory}, {VelmoraParamNames::ITEM_NAME, itemName},
              {VelmoraParamNames::SOURCE, source}, {VelmoraParamNames::VALUE, value},
              {VelmoraParamNames::TYPE, enum_text::Name(type)}});
}

// --- events the game does not send yet ---

void FirebaseTrackingBase::TabToPlay(const CustomParams& custom) {
    std::vector<AnalyticsParameter> args;
    for (const auto& [name, value] : custom) args.emplace_back(name, value);
    LogEvent(VelmoraEventName::TAB_TO_PLAY, std::move(args));
}

void FirebaseTrackingBase::ButtonClick(const std::string& buttonCategory, const std::string& buttonName) {
    LogEvent(VelmoraEventName::BUTTON_CLICK,
             {{VelmoraParamNames::CATEGORY, buttonCategory}, {VelmoraParamNames::NAME, buttonName}});
}

void FirebaseTrackingBase::StageStart(std::int32_t stage, double atk, double hp, double moveSpeed, double attackSpd,
                                      double critChance, double critDamage, const std::string& artifact1,
                                      const std::string& artifact2, const std::string& artifact3,
                                      const std::string& artifact4, std::int32_t levelArtifact1,
                                      std::int32_t levelArtifact2, std::int32_t levelArtifact3,
                                      std::int32_t levelArtifact4) {
    // Stage, stats and artifact levels keep their numeric types; only the artifact names are text.
    // An artifact and its level are tied by the number in their parameter names, so both lists
    // must be given in the same order.
    LogEvent(VelmoraEventName::STAGE_START,
             {{VelmoraParamNames::STAGE, stage},
              {VelmoraParamNames::ATTACK, atk},
              {VelmoraParamNames::HP, hp},
              {VelmoraParamNames::MOVE_SPEED, moveSpeed},
              {VelmoraParamNames::ATTACK_SPEED, attackSpd},
              {VelmoraParamNames::CRIT_CHANCE, critChance},
              {VelmoraParamNames::CRIT_DAMAGE, critDamage},
              {VelmoraParamNames::ARTIFACT_1, artifact1},
              {VelmoraParamNames::ARTIFACT_2, artifact2},
              {VelmoraParamNames::ARTIFACT_3, artifact3},
              {VelmoraParamNames::ARTIFACT_4, artifact4},
              {VelmoraParamNames::LEVEL_ARTIFACT_1, levelArtifact1},
              {VelmoraParamNames::LEVEL_ARTIFACT_2, levelArtifact2},
              {VelmoraParamNames::LEVEL_ARTIFACT_3, levelArtifact3},
              {VelmoraParamNames::LEVEL_ARTIFACT_4, levelArtifact4}});
}

void FirebaseTrackingBase::SkillPick(std::int32_t stage, const std::string& skill) {
    LogEvent(VelmoraEventName::SKILL_PICK, {{VelmoraParamNames::STAGE, stage}, {VelmoraParamNames::SKILL, skill}});
}

void FirebaseTrackingBase::StageEnd(std::int32_t stage, bool win, bool revive, double atk, double hp, double moveSpeed,
                                    double attackSpd, double critChance, double critDamage) {
    // The two flags are sent as the integers 1 and 0. Revive comes before win here but after it in
    // the signature, so take care when editing either list.
    LogEvent(VelmoraEventName::STAGE_END,
             {{VelmoraParamNames::STAGE, stage},
              {VelmoraParamNames::REVIVE, revive ? 1 : 0},
              {VelmoraParamNames::WIN, win ? 1 : 0},
              {VelmoraParamNames::ATTACK, atk},
              {VelmoraParamNames::HP, hp},
              {VelmoraParamNames::MOVE_SPEED, moveSpeed},
              {VelmoraParamNames::ATTACK_SPEED, attackSpd},
              {VelmoraParamNames::CRIT_CHANCE, critChance},
              {VelmoraParamNames::CRIT_DAMAGE, critDamage}});
}

// The popup's name becomes part of the event name: "shop" gives "popup_show_shop", with no
// parameters.
void FirebaseTrackingBase::PopupShow(const std::string& popupName) { LogEvent(VelmoraEventName::POPUP_SHOW + popupName); }
void FirebaseTrackingBase::PopupClose(const std::string& popupName) { LogEvent(VelmoraEventName::POPUP_CLOSE + popupName); }

void FirebaseTrackingBase::EventSpashLoading(double loading_time) {
    LogEvent(VelmoraEventName::SPLASH_LOADING, {{VelmoraParamNames::LOADING_TIME, loading_time}});
}

void FirebaseTrackingBase::EventInGameAction(std::int32_t levelID, std::int32_t levelRetry, double ingameDuration,
                                             std::int32_t actionIndex) {
    // The duration stays a number while the ids and the action index are padded text.
    LogEvent(VelmoraEventName::IN_GAME_ACTION, {{VelmoraParamNames::LEVEL_ID, TwoDigits(std::int64_t{levelID})},
                                                {VelmoraParamNames::LEVEL_RETRY, TwoDigits(std::int64_t{levelRetry})},
                                                {VelmoraParamNames::IN_GAME_DURATION, ingameDuration},
                                                {VelmoraParamNames::ACTION_INDEX, TwoDigits(std::int64_t{actionIndex})}});
}

void FirebaseTrackingBase::EventInGameDie(std::int32_t levelID, std::int32_t levelRetry, double ingameDuration) {
    LogEvent(VelmoraEventName::IN_GAME_DIE, {{VelmoraParamNames::LEVEL_ID, TwoDigits(std::int64_t{levelID})},
                                             {VelmoraParamNames::LEVEL_RETRY, TwoDigits(std::int64_t{levelRetry})},
                                             {VelmoraParamNames::IN_GAME_DURATION, ingameDuration}});
}

void FirebaseTrackingBase::EventTestSegment(std::int32_t value) {
    // The event takes its name from the user property's constant, so renaming that constant's
    // value changes both.
    LogEvent(BasePropertyNames::TEST_SEGMENT, {{VelmoraParamNames::VALUE, TwoDigits(std::int64_t{value})}});
}

void FirebaseTrackingBase::EventCompleteLevel(std::int32_t currentLevel) {
    // The level number is not padded: level 7 gives "complete_lv_7".
    LogEvent(VelmoraEventName::COMPLETE_LV + std::to_string(currentLevel));
}
