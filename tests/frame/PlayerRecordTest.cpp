// The player record through the protected store: round trips across engines, lenient members,
// damaged texts kept aside, and the login-day rule on the local calendar.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "frame/GameManager.h"
#include "frame/UtilityGame.h"
#include "platform/app/ProtectedPrefs.h"
#include "platform/app/WallClock.h"
#include "platform/assets/JsonRecord.h"
#include "support/EngineFixture.h"
#include "../analytics/TrackingTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Checks the way a DataCreatePlayer goes out as JSON text and comes back. SaveUserData or
// GameManager::SaveDataCreatePlayer puts the text in ProtectedPrefs under kRecordKey;
// LoadDataCreatePlayer reads it, and LoadPlayerCreated builds on that by drawing a segment and
// counting the login day. The plain tests build two engines in turn over one folder to prove that
// data outlives an engine, while the Record tests use the engine of their fixture. Prefs,
// GameManager and the wall clock are reached through static calls, so an engine has to be alive
// first and a test must set the clock before it loads.
fs::path FreshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(std::random_device{}()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

vel::EngineOptions On(const fs::path& dir) {
    vel::EngineOptions o;
    o.dataDir = dir;
    return o;
}

// Local "now" at a given calendar time.
void SetLocalNow(int y, int mo, int d, int h, int mi, int s) {
    // The Local kind matters: the time is taken in the machine's own zone, so day boundaries fall
    // where the login count looks for them.
    vel::WallClock::Set(DateTime(y, mo, d, h, mi, s, 0, DateTimeKind::Local).ToTimePoint());
}

// The raw JSON as stored, so a test can inspect it without going through the lenient member
// reader.
std::string StoredText() { return vel::ProtectedPrefs::GetString(UtilityGame::kRecordKey); }

TEST(PlayerRecord, RoundTripsThroughASecondEngineInMemberOrder) {
    // Declared before both engines, so the error count at the end covers the saving run and the
    // loading run.
    vel::ScopedLogCapture log;
    fs::path dir = FreshDir("velmora-record");
    std::string saved;
    {
        // The inner scope destroys this engine before a second one opens the same folder; the
        // later load then has to come from disk.
        vel::Engine engine(On(dir));
        GameManager* game = GameManager::Instance();
        game->LoadPlayerCreated();
        DataCreatePlayer& r = *game->dataCreatePlayer;
        r.createdTimestamp = 1700000000;
        r.lastTimeLogin = TimeInGame(DateTime(2024, 2, 29, 13, 45, 7));
        r.interstitialAds = 4;
        r.numberAds = 2;
        r.currentLevel = 7;
        r.lastLevel = 9;
        r.countLevel = 15;
        r.gameCount = 30;
        r.loginDay = 3;
        r.levelIdOrigin = 7;
        // Adds 1234567 ticks to midnight, so the time has a fraction of a second that must read
        // back and write out unchanged for the text comparison below.
        r.dailyTime = DateTime::FromTicks(DateTime::Today().Ticks() + 1234567, DateTimeKind::Local);
        r.isRate = true;
        // Nine trillion is far above the 32-bit limit of 2,147,483,647, so narrowing anywhere on
        // the way would show.
        r.inventoryNew.resources.push_back(ItemResources(0, 9'000'000'000'000LL, TypeResources::Resources));
        r.inventoryNew.artifacts.push_back(ItemStack(7, -2, TypeResources::Artifact));
        game->SaveDataCreatePlayer();
        saved = StoredText();
    }
    vel::Engine engine(On(dir));
    DataCreatePlayer loaded = UtilityGame::LoadDataCreatePlayer();
    // Writing the loaded record out again compares all stored members at once. A value already
    // lost in the first save would pass here, which is why two values are also checked against the
    // originals.
    EXPECT_EQ(vel::JsonRecord::ToJsonText(loaded), saved);
    EXPECT_EQ(loaded.inventoryNew.resources.at(0).Value(), 9'000'000'000'000LL);
    EXPECT_EQ(loaded.lastTimeLogin.DateTime(), DateTime(2024, 2, 29, 13, 45, 7));

    std::vector<std::string> members;
    // ordered_json keeps members in the order of the text; plain nlohmann::json sorts its keys and
    // would hide a change of order.
    const auto json = nlohmann::ordered_json::parse(saved);
    for (auto& [key, value] : json.items()) members.push_back(key);
    EXPECT_EQ(members, (std::vector<std::string>{"createdTimestamp", "lastTimeLogin", "interstitialAds", "numberAds",
                                                 "currentLevel", "lastLevel", "countLevel", "gameCount", "testSegment",
                                                 "loginDay", "levelIdOrigin", "dailyTime", "isRate", "inventoryNew"}));
    const auto stack = json["inventoryNew"]["artifacts"][0];
    std::vector<std::string> stackMembers;
    for (auto& [key, value] : stack.items()) stackMembers.push_back(key);
    EXPECT_EQ(stackMembers, (std::vector<std::string>{"type", "idItem", "idOnInventory", "fragment", "level"}));
    EXPECT_EQ(log.Count(vel::LogLevel::Error), 0u);
    fs::remove_all(dir);
}

class Record : public vel::test::EngineTest {};

// No save is called here: loading from an empty store must itself leave a record behind, or the
// next start would draw a different segment.
TEST_F(Record, FirstStartUpHasDefaultsAndADrawnSegmentSavedAtOnce) {
    GameManager* game = GameManager::Instance();
    game->LoadPlayerCreated();
    const DataCreatePlayer& r = *game->dataCreatePlayer;
    EXPECT_EQ(r.currentLevel, 1);
    EXPECT_EQ(r.lastLevel, 1);
    EXPECT_EQ(r.countLevel, 1);
    EXPECT_EQ(r.loginDay, 0);
    EXPECT_EQ(r.dailyTime, DateTime::Today());
    EXPECT_TRUE(r.lastTimeLogin.IsUnset());
    // The draw varies from run to run, so the test accepts 1001 to 1009 and then compares the
    // stored segment with the one in memory.
    EXPECT_GE(r.testSegment, 1001);
    EXPECT_LE(r.testSegment, 1009);
    auto stored = UtilityGame::ParseDataCreatePlayer(StoredText());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->testSegment, r.testSegment);
    EXPECT_NE(game->segment, nullptr);
}

// A segment already in the record must survive the load; drawing again would move the player to
// another one.
TEST_F(Record, ADrawnSegmentIsKept) {
    DataCreatePlayer r;
    r.testSegment = 1005;
    UtilityGame::SaveUserData(r);
    GameManager::Instance()->LoadPlayerCreated();
    EXPECT_EQ(GameManager::Instance()->dataCreatePlayer->testSegment, 1005);
}

// A bad member costs that member and not the whole record. "seven" is not a number and 99999999999
// does not fit 32 bits, so both levels keep their default of 1 while lastLevel 5 and loginDay 2
// are taken. The null list and the unknown member add no warning, which leaves two.
TEST_F(Record, MembersAreReadOneAtATime) {
    std::vector<std::string> warnings;
    auto r = UtilityGame::ParseDataCreatePlayer(
        R"({"currentLevel":"seven","lastLevel":5,"countLevel":99999999999,"loginDay":2,
            "inventoryNew":{"resources":null,"artifacts":[]},"unknown":1})",
        &warnings);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->currentLevel, 1);
    EXPECT_EQ(r->lastLevel, 5);
    EXPECT_EQ(r->countLevel, 1);
    EXPECT_EQ(r->loginDay, 2);
    EXPECT_FALSE(r->isRate) << "a text without isRate loads with false";
    EXPECT_TRUE(r->inventoryNew.resources.empty());
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_EQ(Logged("player record: "), 2u);
}

// Unlike a bad member, a text that fails to parse gives up everything: the readable level 4 is not
// used and the record starts at level 1.
TEST_F(Record, TextThatIsNotJsonIsKeptAsideAndANewRecordStarts) {
    vel::ProtectedPrefs::SetString(UtilityGame::kRecordKey, "{\"currentLevel\": 4,");
    DataCreatePlayer r = UtilityGame::LoadDataCreatePlayer();
    EXPECT_EQ(r.currentLevel, 1);
    auto aside = UtilityGame::KeptAsideRecordKeys();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(vel::ProtectedPrefs::GetString(aside[0]), "{\"currentLevel\": 4,");
    EXPECT_EQ(Errors("could not be read"), 1u);
    // Found by the fuzzer: the JSON reader throws on a number too large for a double.
    vel::ProtectedPrefs::SetString(UtilityGame::kRecordKey, R"({"currentLevel": 4, "dailyTime": 1e400})");
    // 1e400 is beyond the largest double, about 1.8e308. The load must turn the reader's exception
    // into the same outcome as a syntax error.
    EXPECT_EQ(UtilityGame::LoadDataCreatePlayer().currentLevel, 1);
    aside = UtilityGame::KeptAsideRecordKeys();
    ASSERT_EQ(aside.size(), 2u) << "the second damage does not overwrite the first";
    EXPECT_EQ(vel::ProtectedPrefs::GetString(aside[0]), "{\"currentLevel\": 4,");
    EXPECT_EQ(vel::ProtectedPrefs::GetString(aside[1]), R"({"currentLevel": 4, "dailyTime": 1e400})");
    EXPECT_EQ(Errors("could not be read"), 2u);
}

TEST(PlayerRecord, UndecipherableValueIsKeptAside) {
    vel::ScopedLogCapture log;
    fs::path dir = FreshDir("velmora-damaged");
    {
        vel::Engine engine(On(dir));
        DataCreatePlayer r;
        r.currentLevel = 6;
        UtilityGame::SaveUserData(r);
        // Asserted so that a failed write is not mistaken later for the undecipherable value the
        // test wants.
        ASSERT_TRUE(vel::ProtectedPrefs::Save());
    }
    // Without its key the stored value can no longer be deciphered.
    fs::remove(dir / "protected.key");
    vel::Engine engine(On(dir));
    DataCreatePlayer r = UtilityGame::LoadDataCreatePlayer();
    EXPECT_EQ(r.currentLevel, 1);
    auto aside = UtilityGame::KeptAsideRecordKeys();
    ASSERT_EQ(aside.size(), 1u);
    // The JSON cannot be recovered without the key, so the test asks just that something was kept.
    EXPECT_FALSE(vel::ProtectedPrefs::GetString(aside[0]).empty());
    EXPECT_GE(log.Count(vel::LogLevel::Error, "record is kept under"), 1u);
    fs::remove_all(dir);
}

// With no record loaded there is nothing valid to write, and writing defaults could replace a
// stored player.
TEST_F(Record, SaveWithoutARecordWritesNothing) {
    GameManager::Instance()->SaveDataCreatePlayer();
    EXPECT_FALSE(vel::ProtectedPrefs::HasKey(UtilityGame::kRecordKey));
    EXPECT_EQ(Errors("before the player record was loaded"), 1u);
}

// The count follows the date and adds at most one per load: ten days away gives 1, not 10. A date
// in the future adds nothing, but dailyTime is still pulled back to today so that counting can
// resume tomorrow.
TEST_F(Record, LoginDaysCountCalendarDaysOnTheLocalClock) {
    struct Case {
        const char* what;
        DateTime counted;  // the stored dailyTime
        int expectedDays;
        DateTime expectedDailyTime;
    };
    const DateTime today(2024, 6, 10, 0, 0, 0, 0, DateTimeKind::Local);
    const Case cases[] = {
        {"yesterday", DateTime(2024, 6, 9, 0, 0, 0, 0, DateTimeKind::Local), 1, today},
        {"yesterday late (less than 24 hours ago)", DateTime(2024, 6, 9, 23, 0, 0, 0, DateTimeKind::Local), 1, today},
        {"today", today, 0, today},
        {"ten days ago", DateTime(2024, 5, 31, 0, 0, 0, 0, DateTimeKind::Local), 1, today},
        {"in the future", DateTime(2024, 6, 12, 0, 0, 0, 0, DateTimeKind::Local), 0, today},
    };
    for (const Case& c : cases) {
        // Five seconds past midnight makes 23:00 yesterday just over an hour ago, so a rule based
        // on 24 elapsed hours would fail that case.
        SetLocalNow(2024, 6, 10, 0, 0, 5);
        // loginDay starts at 0 in each stored record, so the expected value equals the days added
        // by the load.
        DataCreatePlayer stored;
        stored.dailyTime = c.counted;
        UtilityGame::SaveUserData(stored);
        GameManager* game = GameManager::Instance();
        game->LoadPlayerCreated();
        EXPECT_EQ(game->dataCreatePlayer->loginDay, c.expectedDays) << c.what;
        EXPECT_EQ(game->dataCreatePlayer->dailyTime, c.expectedDailyTime) << c.what;
        // Started again later the same day: no second count.
        SetLocalNow(2024, 6, 10, 22, 30, 0);
        // dailyTime now holds June 10, so 22:30 on the same date adds nothing.
        game->LoadPlayerCreated();
        EXPECT_EQ(game->dataCreatePlayer->loginDay, c.expectedDays) << c.what << ", second start";
    }
}

TEST_F(Record, PropertySettersReportTheirUserPropertyAndLoadingReportsNothing) {
    BaseTracking& tracking = tracking_test::StartTracking();
    // Tracking has to be ready first; otherwise the empty list below would prove nothing about
    // loading.
    ASSERT_TRUE(tracking_test::WaitReady(engine(), tracking));
    DataCreatePlayer stored;
    stored.countLevel = 9;
    stored.loginDay = 4;
    UtilityGame::SaveUserData(stored);
    DataCreatePlayer r = UtilityGame::LoadDataCreatePlayer();
    r.currentLevel = 5;  // a plain field: nothing to report
    // Gives any queued report time to go out before the list is checked for being empty.
    engine().RunFrames(2);
    EXPECT_TRUE(tracking_test::Properties().empty());

    struct Case {
        std::function<void()> set;
        const char* property;
        const char* value;
    } cases[] = {
        {[&] { r.set_CreatedTimestamp(1700000000); }, "created_timestamp", "1700000000"},
        {[&] { r.set_NumberAds(3); }, "rv_watched", "03"},
        {[&] { r.set_InterstititialAdsCount(11); }, "inter_watched", "11"},
        {[&] { r.set_GameCount(7); }, "game_count", "07"},
        {[&] { r.set_CountLevel(2); }, "best_level", "02"},
        {[&] { r.set_LoginDay(5); }, "login_day_count", "05"},
        {[&] { r.set_LevelIdOrigin(12); }, "level_id_origin", "12"},
    };
    // All setters work on the one record captured by reference, and the reports are expected in
    // this order. Small counts are padded to two digits: 3 is sent as "03", while 11 stays "11".
    for (const Case& c : cases) c.set();
    engine().RunFrames(2);
    auto props = tracking_test::Properties();
    // A fatal check, because the loop runs to props.size() and would read past the end of cases if
    // there were extra reports.
    ASSERT_EQ(props.size(), std::size(cases));
    for (std::size_t i = 0; i < props.size(); ++i) {
        EXPECT_EQ(props[i].name, cases[i].property);
        EXPECT_EQ(props[i].value, cases[i].value) << cases[i].property;
    }
    // The record was loaded with 9, so the setter stores a lower value as given and keeps no
    // maximum.
    EXPECT_EQ(r.CountLevel(), 2);
    EXPECT_EQ(r.LevelIdOrigin(), 12);
}

TEST_F(Record, TimeInGameFieldsAndDateTime) {
    TimeInGame unset;
    EXPECT_TRUE(unset.IsUnset());
    // The unset state is the last second of year 9999, not a zero date.
    EXPECT_EQ(unset.DateTime(), DateTime(9999, 12, 31, 23, 59, 59));
    TimeInGame t(DateTime(2023, 1, 2, 3, 4, 5, 678));
    EXPECT_EQ(t.Day, 2);
    EXPECT_EQ(t.Month, 1);
    EXPECT_EQ(t.Year, 2023);
    EXPECT_EQ(t.Hours, 3);
    EXPECT_EQ(t.Minutes, 4);
    EXPECT_EQ(t.Second, 5);
    EXPECT_EQ(t.DateTime(), DateTime(2023, 1, 2, 3, 4, 5));  // milliseconds dropped
    // Sets a known clock, because fields that form no date fall back to the current time.
    SetLocalNow(2024, 6, 10, 8, 0, 0);
    TimeInGame bad = t;
    // February 30 exists in no year, so the fields cannot form a date.
    bad.Day = 30;
    bad.Month = 2;
    EXPECT_EQ(bad.DateTime().Date(), DateTime(2024, 6, 10)) << "not a date: the current local time";
}

}  // namespace
