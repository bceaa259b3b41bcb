/*
 * Checks which preferences survive when one Engine ends and another starts. PlayerPrefs and
 * ProtectedPrefs are called as statics with no engine argument, so each call acts on the Engine
 * alive in the current scope. Two of the tests write inside a block, let its end destroy the
 * engine, and open a second engine on the same TempFolder to see what reached the disk.
 */
#include <gtest/gtest.h>

#include "platform/app/PlayerPrefs.h"
#include "platform/app/ProtectedPrefs.h"
#include "platform/core/Engine.h"
#include "platform/prefs/TempFolder.h"

namespace vel {
namespace {

// The folder is passed by reference and must outlive the engines using it, so tests declare it
// first.
EngineOptions In(const test::TempFolder& folder) {
    EngineOptions options;
    options.dataDir = folder.path();
    return options;
}

TEST(PlayerPrefsFacade, SavedValuesReachTheNextEngineOnTheSameDataFolder) {
    test::TempFolder folder;
    {
        Engine engine(In(folder));
        PlayerPrefs::SetString("LanguageSetting", "French");
        PlayerPrefs::SetInt("Selected_Boy", 3);
        PlayerPrefs::SetFloat("VolumeMusic", 0.25f);
        ProtectedPrefs::SetString("dataCreatePlayerObscured", "{\"currentLevel\":4}");
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_TRUE(ProtectedPrefs::Save());
        PlayerPrefs::SetInt("Selected_Dress", 9);  // never saved
    }
    Engine engine(In(folder));
    EXPECT_EQ(PlayerPrefs::GetString("LanguageSetting"), "French");
    EXPECT_EQ(PlayerPrefs::GetInt("Selected_Boy"), 3);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("VolumeMusic"), 0.25f);
    // Ending the engine does not save, so the 9 is lost and the caller's fallback of -1 comes
    // back.
    EXPECT_FALSE(PlayerPrefs::HasKey("Selected_Dress"));
    EXPECT_EQ(PlayerPrefs::GetInt("Selected_Dress", -1), -1);
    auto record = ProtectedPrefs::ReadString("dataCreatePlayerObscured");
    EXPECT_EQ(record.status, ProtectedStatus::Value);
    EXPECT_EQ(record.value, "{\"currentLevel\":4}");
    // The key holds a text, so asking for an int reports Absent, not a converted value.
    EXPECT_EQ(ProtectedPrefs::ReadInt("dataCreatePlayerObscured").status, ProtectedStatus::Absent);
}

TEST(PlayerPrefsFacade, NowWritesAreDurableAloneAndDeletionsNeedASave) {
    test::TempFolder folder;
    {
        Engine engine(In(folder));
        PlayerPrefs::SetString("a", "kept");
        PlayerPrefs::SetString("b", "also kept");
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::SetInt("pending", 1);
        // Only this value is written at once. The earlier "pending" stays in memory and is lost
        // with the engine.
        EXPECT_TRUE(PlayerPrefs::SetIntNow("now", 7));
        PlayerPrefs::DeleteKey("a");
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    }
    {
        Engine engine(In(folder));
        EXPECT_EQ(PlayerPrefs::GetInt("now"), 7);
        EXPECT_FALSE(PlayerPrefs::HasKey("pending"));
        EXPECT_EQ(PlayerPrefs::GetString("a"), "kept");  // the deletion was never saved
        PlayerPrefs::DeleteAll();
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    Engine engine(In(folder));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("now"));
}

// The first engine does save, so the missing key shows that the stores are separate.
TEST(PlayerPrefsFacade, EachEngineHasItsOwnStore) {
    { Engine engine; PlayerPrefs::SetString("k", "first engine"); PlayerPrefs::Save(); }
    Engine engine;  // a fresh temporary data folder
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
}

}  // namespace
}  // namespace vel
