/*
 * Checks how Settings merges three layers: declared defaults, then a JSON file, then environment
 * variables, with the later layer winning. The fixture writes a temporary settings.json and
 * supplies a map in place of the real environment, and Settings::Load takes both. A bad single
 * value is logged and the default is kept, while an unreadable file throws SettingsError. Misuse
 * from code, through a getter or Set, throws as well.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include <gtest/gtest.h>

#include "platform/app/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/TempFolder.h"

namespace vel {
namespace {

class SettingsFile : public ::testing::Test {
protected:
    // Every call writes the same file name, so a second call in a test replaces the first text.
    // The temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file before Load opens it.
    std::filesystem::path Write(const std::string& text) {
        std::filesystem::path file = folder_ / "settings.json";
        std::ofstream(file) << text;
        return file;
    }
    // The lookup captures the fixture and reads env_ when called, so a variable set after Env() is
    // still seen. A missing name gives nullopt, which differs from a variable set to an empty
    // text.
    Settings::Environment Env() {
        return [this](const std::string& name) -> std::optional<std::string> {
            auto it = env_.find(name);
            if (it == env_.end()) return std::nullopt;
            return it->second;
        };
    }
    test::TempFolder folder_;
    std::map<std::string, std::string> env_;
    ScopedLogCapture log_;
};

TEST_F(SettingsFile, FileValuesThenEnvironmentOverDeclaredDefaults) {
    auto file = Write(R"({"adAppKey": "0a1b2c3d4", "httpTimeoutSeconds": 2, "httpsOnly": true,
                          "timeEndpoints": ["https://a.example", "https://b.example"]})");
    env_["VELMORA_HTTPS_ONLY"] = "false";
    // The two spaces are deliberate: a run of blanks separates entries once, so the list has two
    // entries and no empty one between them. It also replaces the file's list and is not appended
    // to it.
    env_["VELMORA_TIME_ENDPOINTS"] = "https://c.example  https://d.example";
    env_["VELMORA_AD_SIM_FILL_RATE"] = "0.25";
    Settings s = Settings::Load(file, Env());
    EXPECT_EQ(s.GetString("adAppKey"), "0a1b2c3d4");
    EXPECT_DOUBLE_EQ(s.GetDouble("httpTimeoutSeconds"), 2.0);
    EXPECT_FALSE(s.GetBool("httpsOnly"));
    EXPECT_EQ(s.GetStringList("timeEndpoints"), (std::vector<std::string>{"https://c.example", "https://d.example"}));
    EXPECT_DOUBLE_EQ(s.GetDouble("adSimFillRate"), 0.25);
    EXPECT_EQ(s.GetString("packageIdentifier"), "com.korvel.velmora");  // not in the file: the default
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

TEST_F(SettingsFile, UnknownKeysAreWarnedAndBadValuesNameTheirKey) {
    // Each member fails in its own way: an unknown name, a text for a number, 1.5 outside 0 to 1,
    // and a fraction where a whole number is needed.
    auto file = Write(R"({"adAppKee": "x", "httpTimeoutSeconds": "soon", "adSimFillRate": 1.5, "adSimSeed": 2.5})");
    env_["VELMORA_HTTPS_ONLY"] = "maybe";
    // Digits followed by letters are refused as a whole; the leading 12 is not used.
    env_["VELMORA_AD_SIM_SEED"] = "12abc";
    Settings s = Settings::Load(file, Env());
    EXPECT_EQ(log_.Count(LogLevel::Warning, "unknown setting \"adAppKee\""), 1u);
    EXPECT_EQ(log_.Count(LogLevel::Error, "\"httpTimeoutSeconds\" must be a number"), 1u);
    EXPECT_EQ(log_.Count(LogLevel::Error, "\"adSimFillRate\" must be a number from 0 to 1, not 1.5"), 1u);
    EXPECT_EQ(log_.Count(LogLevel::Error, file.string() + ": \"adSimSeed\" must be a whole number"), 1u);
    EXPECT_EQ(log_.Count(LogLevel::Error, "VELMORA_HTTPS_ONLY"), 1u);
    EXPECT_EQ(log_.Count(LogLevel::Error, "VELMORA_AD_SIM_SEED"), 1u);
    // One warning, three errors for file values and two for environment values make six messages.
    EXPECT_EQ(log_.Count(file.string()), 6u);
    // Every bad value leaves the declared default.
    EXPECT_DOUBLE_EQ(s.GetDouble("httpTimeoutSeconds"), 5.0);
    EXPECT_DOUBLE_EQ(s.GetDouble("adSimFillRate"), 1.0);
    EXPECT_TRUE(s.GetBool("httpsOnly"));
    // Both the file's 2.5 and the variable's "12abc" were refused, so neither layer changed the
    // default 0.
    EXPECT_EQ(s.GetInt("adSimSeed"), 0);
}

TEST_F(SettingsFile, AChoiceSettingTakesOnlyItsNamedTexts) {
    Settings fromFile = Settings::Load(Write(R"({"renderer": "gpu"})"), Env());
    EXPECT_EQ(log_.Count(LogLevel::Error, "\"renderer\" must be one of \"auto\", \"accelerated\", \"software\", not \"gpu\""), 1u);
    EXPECT_EQ(fromFile.GetString("renderer"), "auto");

    // A valid variable wins over a valid file value, and neither adds an error, which the count of
    // one further down relies on.
    env_["VELMORA_RENDERER"] = "software";
    EXPECT_EQ(Settings::Load(Write(R"({"renderer": "accelerated"})"), Env()).GetString("renderer"), "software");
    env_["VELMORA_RENDERER"] = "Software";  // names are exact
    EXPECT_EQ(Settings::Load(Write("{}"), Env()).GetString("renderer"), "auto");
    EXPECT_EQ(log_.Count(LogLevel::Error, "VELMORA_RENDERER"), 1u);

    Settings set;
    // Set reports a bad value by throwing, where Load logs it and goes on, because here the caller
    // can be told directly.
    EXPECT_THROW(set.Set("renderer", "fast"), std::invalid_argument);
    EXPECT_THROW(set.Set("renderer", 1), std::invalid_argument);
    set.Set("renderer", "accelerated");
    EXPECT_EQ(set.GetString("renderer"), "accelerated");
}

TEST_F(SettingsFile, AFileThatIsNoJsonObjectNamesItselfAndTheLine) {
    // The unfinished word tru stands after two line breaks, so the message must contain the path
    // followed by ":3:".
    auto file = Write("{\n  \"adAppKey\": \"a\",\n  \"httpsOnly\": tru\n}");
    try {
        Settings::Load(file, Env());
        FAIL() << "a broken file was read";
    } catch (const SettingsError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string() + ":3:"), std::string::npos) << e.what();
    }
    // An array is valid JSON but has no keys to read, so it is refused with the same exception as
    // a missing file.
    EXPECT_THROW(Settings::Load(Write("[1, 2]"), Env()), SettingsError);
    EXPECT_THROW(Settings::Load(folder_ / "missing.json", Env()), SettingsError);
}

TEST(Settings, EnvironmentNamesAreUpperSnakeCase) {
    // A capital that starts a word gets an underscore before it. In storeURLBase the run URL stays
    // together and B opens the next word; in adSim2Delay the digit stays with Sim and D opens a
    // new word.
    EXPECT_EQ(Settings::EnvironmentName("adAppKey"), "VELMORA_AD_APP_KEY");
    EXPECT_EQ(Settings::EnvironmentName("httpTimeoutSeconds"), "VELMORA_HTTP_TIMEOUT_SECONDS");
    EXPECT_EQ(Settings::EnvironmentName("storeURLBase"), "VELMORA_STORE_URL_BASE");
    EXPECT_EQ(Settings::EnvironmentName("adSim2Delay"), "VELMORA_AD_SIM2_DELAY");
}

TEST(Settings, UndeclaredKeysAndWrongKindsAreProgrammingErrors) {
    Settings s;
    EXPECT_THROW(s.GetString("noSuchKey"), std::logic_error);
    EXPECT_THROW(s.GetInt("adAppKey"), std::logic_error);
    // The key and the kind are right here but the range is not: a negative timeout is refused.
    EXPECT_THROW(s.Set("httpTimeoutSeconds", -1), std::invalid_argument);
    EXPECT_THROW(s.Set("noSuchKey", 1), std::invalid_argument);
    s.Set("httpTimeoutSeconds", 0.5);
    EXPECT_DOUBLE_EQ(s.GetDouble("httpTimeoutSeconds"), 0.5);
}

TEST(Settings, TheShippedFileIsReadCleanlyByTheEngine) {
    // The capture must exist before the engine, or messages logged while the engine starts would
    // be missed.
    ScopedLogCapture log;
    Engine engine;
    Settings& s = Settings::Current();
    EXPECT_EQ(&s, &Settings::Current());
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    // The test main points the time endpoints at this machine; the shipped ones are read without it.
    Settings shipped = Settings::Load(std::filesystem::path(VELMORA_SOURCE_DIR) / "assets" / "settings.json",
                                      [](const std::string&) { return std::optional<std::string>(); });
    // rfind with position 0 can only match at the start, so this is a test for a prefix.
    for (const std::string& endpoint : shipped.GetStringList("timeEndpoints")) EXPECT_EQ(endpoint.rfind("https://", 0), 0u);
    EXPECT_EQ(shipped.GetStringList("timeEndpoints").size(), 2u);
    EXPECT_EQ(s.GetString("storeAddress").rfind("https://", 0), 0u);
    EXPECT_EQ(s.GetString("adAppKey").size(), 9u);
    EXPECT_EQ(s.GetString("debugPassPhraseHash").rfind("$argon2id$", 0), 0u);
}

}  // namespace
}  // namespace vel
