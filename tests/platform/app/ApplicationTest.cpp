/*
 * Checks the application layer: reading the device's locale, opening web addresses, the wall
 * clock, the pass phrase and a few run settings. The locale tests need no engine and pass in texts
 * or a map in place of the real environment, so the machine's own settings cannot change the
 * result. The others run on the engine fixture and call static functions, whose effects are then
 * checked through getters, a replaced URL opener or the captured log.
 */
#include <map>

#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/app/PassPhrase.h"
#include "platform/app/Settings.h"
#include "platform/app/WallClock.h"
#include "support/EngineFixture.h"

namespace vel {
namespace {

using Env = std::map<std::string, std::string>;

// A missing variable gives nullopt and one set to nothing gives an empty string, so the tests can
// tell the two apart; the code under test skips both.
DeviceLocale FromEnv(const Env& env) {
    return DeviceLocale::FromEnvironment([&env](const std::string& name) -> std::optional<std::string> {
        auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
    });
}

TEST(DeviceLocale, LcAllThenLcMessagesThenLang) {
    struct Case { Env env; std::string source, raw, language, region; };
    // An empty LC_ALL falls through to the next variable, but C does not: it is a set value and
    // wins over LANG, although it names no language. The source tells which variable won.
    const Case cases[] = {
        {{{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "ja_JP"}}, "LC_ALL", "fr_FR.UTF-8", "fr", "FR"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "de_DE"}, {"LANG", "ja_JP"}}, "LC_MESSAGES", "de_DE", "de", "DE"},
        {{{"LANG", "ko_KR.UTF-8"}}, "LANG", "ko_KR.UTF-8", "ko", "KR"},
        {{{"LC_MESSAGES", ""}, {"LANG", "pt_BR"}}, "LANG", "pt_BR", "pt", "BR"},
        {{{"LC_ALL", "C"}, {"LANG", "fr_FR"}}, "LC_ALL", "C", "", ""},
        {{}, "", "", "", ""},
    };
    for (const Case& c : cases) {
        DeviceLocale locale = FromEnv(c.env);
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(locale.source, c.source);
        EXPECT_EQ(locale.raw, c.raw);
        EXPECT_EQ(locale.language, c.language);
        EXPECT_EQ(locale.region, c.region);
    }
}

TEST(DeviceLocale, ParsesTagsAndNamesNoLanguageForOtherTexts) {
    struct Case { const char* raw; const char* language; const char* script; const char* region; };
    // The codeset after the dot and the modifier after the @ are cut off, and letter case is put
    // right: EN_us gives en and US. A text with a part too many, such as fr_FR_extra, yields no
    // language at all instead of the fr it starts with.
    const Case cases[] = {
        {"fr_FR.UTF-8", "fr", "", "FR"},       {"zh-Hant-TW", "zh", "Hant", "TW"},
        {"zh_CN.GB18030@stroke", "zh", "", "CN"}, {"EN_us", "en", "", "US"},
        {"es_419", "es", "", "419"},           {"th", "th", "", ""},
        {"C", "", "", ""},                     {"C.UTF-8", "", "", ""},
        {"POSIX", "", "", ""},                 {"fr_FR_extra", "", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        DeviceLocale locale = DeviceLocale::Parse(c.raw);
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(locale.raw, c.raw);
        EXPECT_EQ(locale.language, c.language);
        EXPECT_EQ(locale.script, c.script);
        EXPECT_EQ(locale.region, c.region);
        EXPECT_EQ(locale.known(), c.language[0] != '\0');
    }
}

class ApplicationTest : public test::EngineTest {};

TEST_F(ApplicationTest, OpensOnlyPlainHttpsAddressesAndRecordsThem) {
    std::vector<std::string> handed;
    Application::SetUrlOpener([&handed](const std::string& address) { handed.push_back(address); });
    // Characters that a shell would act on are refused even inside an https address, along with a
    // percent sign not followed by two hex digits and an address without a host.
    const char* refused[] = {
        "http://play.google.com/store/apps/details?id=x",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "https://example.com/$(touch /tmp/x)",
        "https://example.com/`id`",
        "https://example.com/a;rm -rf ~",
        "https://example.com/a|cat",
        "https://example.com/a b",
        "https://example.com/a\nb",
        "https://example.com/'quoted'",
        "https://example.com/%zz",
        "https:///no-host",
        "play.google.com/store",
        "",
    };
    for (const char* address : refused) EXPECT_FALSE(Application::OpenURL(address)) << address;
    EXPECT_EQ(Errors("OpenURL refused"), std::size(refused));
    EXPECT_EQ(Logged("a\\x0ab"), 1u);  // the newline is escaped in the log line

    const std::string store = "https://play.google.com/store/apps/details?id=com.korvel.velmora";
    EXPECT_TRUE(Application::OpenURL(store));
    // The scheme is matched without regard to case, yet the address is handed on exactly as
    // written.
    EXPECT_TRUE(Application::OpenURL("HTTPS://Example.com/a?b=1&c=%20#top"));
    EXPECT_EQ(handed, (std::vector<std::string>{store, "HTTPS://Example.com/a?b=1&c=%20#top"}));
    EXPECT_EQ(Application::openedUrls(), handed);
}

TEST_F(ApplicationTest, AHeadlessEngineOnlyRecordsByDefault) {
    EXPECT_TRUE(Application::OpenURL("https://example.com/"));
    EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{"https://example.com/"});
}

TEST_F(ApplicationTest, FrameRatePlatformIdentifierLanguageAndQuit) {
    EXPECT_EQ(Application::targetFrameRate(), -1);
    Application::set_targetFrameRate(60);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // 0 is not kept as a rate: it turns back into -1, the value before anything was set.
    Application::set_targetFrameRate(0);
    EXPECT_EQ(Application::targetFrameRate(), -1);

    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(Application::platformName(), "LinuxPlayer");
    EXPECT_FALSE(Application::isEditor());
    EXPECT_EQ(Application::identifier(), "com.korvel.velmora");

    // The run's language is its own setting; the device's locale stays what the environment says.
    EXPECT_EQ(Application::languageOverride(), "");
    Application::SetLanguageOverride("zh_TW");
    EXPECT_EQ(Application::languageOverride(), "zh_TW");
    EXPECT_NE(Application::deviceLocale().source, "languageOverride");

    EXPECT_FALSE(engine().quitRequested());
    Application::Quit();
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(ApplicationTest, WallClockCanBeSetOrShiftedPerEngineAndRunsOnRealTime) {
    using namespace std::chrono;
    // Half a second before the end of a leap day. One second later it is 00:00:00.500 on 1 March,
    // and being in the middle of a second keeps small rounding errors in the 60 frame steps from
    // changing the result.
    UtcFields midnight{2024, 2, 29, 23, 59, 59, 500, 0};
    WallClock::Set(WallClock::FromFields(midnight));
    EXPECT_EQ(WallClock::UtcNowFields().second, 59);
    engine().time().timeScale = 0;  // the calendar ignores the game's time scale
    engine().RunFrames(60);         // one real second under the manual clock
    UtcFields later = WallClock::UtcNowFields();
    EXPECT_EQ(later.year, 2024);
    EXPECT_EQ(later.month, 3);
    EXPECT_EQ(later.day, 1);
    EXPECT_EQ(later.hour, 0);
    EXPECT_EQ(later.second, 0);
    EXPECT_EQ(later.weekday, 5);  // a Friday

    // The offset counts from the real clock and replaces the time set above. The 5 seconds of
    // leeway cover the time between the two clock readings.
    WallClock::SetOffset(hours(-48));
    auto shifted = WallClock::UtcNow() - system_clock::now();
    EXPECT_NEAR(duration_cast<duration<double>>(shifted).count(), -48 * 3600.0, 5.0);
    WallClock::Reset();
    EXPECT_NEAR(static_cast<double>(WallClock::UnixSeconds()),
                static_cast<double>(system_clock::to_time_t(system_clock::now())), 5.0);
    // 784111777 is 9075 whole days and 31777 seconds, which is 8 hours and a remainder, so the
    // hour is that of UTC and not of the local zone.
    EXPECT_EQ(WallClock::Fields(system_clock::from_time_t(784111777)).hour, 8);
}

TEST_F(ApplicationTest, PassPhraseVerifiesAgainstTheStoredHashOnly) {
    Settings::Current().Set("debugPassPhraseHash", HashPassPhrase("abc123def4567"));
    EXPECT_TRUE(VerifyPassPhrase("abc123def4567"));
    EXPECT_FALSE(VerifyPassPhrase("abc123def4568"));
    EXPECT_FALSE(VerifyPassPhrase("ABC123DEF4567"));  // the panel lower-cases before asking
    EXPECT_FALSE(VerifyPassPhrase(""));

    Settings::Current().Set("debugPassPhraseHash", "");
    EXPECT_FALSE(VerifyPassPhrase("abc123def4567"));
    Settings::Current().Set("debugPassPhraseHash", "abc123def4567");  // a phrase in the clear is no hash
    EXPECT_FALSE(VerifyPassPhrase("abc123def4567"));
    // The count covers the whole test, so the wrong phrases tried against a good hash did not add
    // errors naming the setting.
    EXPECT_EQ(Errors("debugPassPhraseHash"), 1u);
}

}  // namespace
}  // namespace vel
