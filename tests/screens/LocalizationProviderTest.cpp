/*
 * Checks how Localization finds a text: the first Get for a category loads its file for the
 * current culture, and later ones use what was loaded. A loader that serves files from memory
 * records each request, which shows when the cache answered. Setting a different culture empties
 * the cache before listeners are called, so the next lookup reads from the new folder. The last
 * fixture uses real files and the default loader instead.
 */
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "screens/LanguageAssetLoader.h"
#include "screens/Localization.h"

using namespace Korvel::Localization;

namespace {

/// Serves language files from memory and counts what was asked for.
struct FakeAssets {
    // std::less<> lets find take the string_view from the loader without building a string first.
    std::map<std::string, std::string, std::less<>> files;
    // Holds the paths in the order they were asked for, including those with no file.
    std::vector<std::string> requests;

    LanguageAssetLoader Loader() {
        // The loader keeps a pointer to this object, so the object must stay in place for as long
        // as the loader is called. Files added afterwards are found too.
        return [this](std::string_view path) -> std::optional<std::string> {
            requests.emplace_back(path);
            const auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        };
    }
};

class LocalizationProviderTest : public vel::test::EngineTest {
protected:
    LocalizationProviderTest() {
        assets.files["Localization/en/localize"] = R"({"data": {"play": "Play", "level": "Level"}})";
        assets.files["Localization/fr/localize"] = R"({"data": {"play": "Jouer"}})";
        assets.files["Localization/en/menu"] = R"({"data": {"title": "Menu"}})";
        localization().SetAssetLoader(assets.Loader());
    }
    Localization& localization() { return Localization::Current(); }

    FakeAssets assets;
};

}  // namespace

TEST_F(LocalizationProviderTest, LoadsEachCategoryOnceOnFirstLookup) {
    // Installing the loader must not read anything; the first request comes with the first Get.
    EXPECT_TRUE(localization().provider().loaded().empty());
    EXPECT_TRUE(assets.requests.empty());

    EXPECT_EQ(localization().Get("localize", "play"), "Play");
    EXPECT_EQ(localization().Get("localize", "level"), "Level");
    EXPECT_EQ(localization().Get("menu", "title"), "Menu");
    EXPECT_EQ(localization().Get("localize", "play"), "Play");

    // Four lookups make two requests, because the second and the fourth find their category
    // already loaded.
    EXPECT_EQ(assets.requests, (std::vector<std::string>{"Localization/en/localize", "Localization/en/menu"}));
    EXPECT_EQ(localization().provider().loaded().size(), 2u);
}

TEST_F(LocalizationProviderTest, MissingKeyOrAssetGivesEmptyTextAndTheLine) {
    EXPECT_EQ(localization().Get("localize", "nothing"), "");
    EXPECT_EQ(Logged("Key is not exist: localize-nothing "), 1u);

    // A missing asset is remembered as empty: asked for once, said once, in one error naming it.
    EXPECT_EQ(localization().Get("absent", "play"), "");
    EXPECT_EQ(localization().Get("absent", "level"), "");
    // A missing asset does not log the missing key as well; its one error stands for both lookups.
    EXPECT_EQ(Logged("Key is not exist: absent"), 0u);
    EXPECT_EQ(log().Count(vel::LogLevel::Error), 1u);
    EXPECT_EQ(log().Count(vel::LogLevel::Error, "Localization/en/absent: no language file (Localization/en/absent.json"), 1u);
    EXPECT_EQ(std::count(assets.requests.begin(), assets.requests.end(), "Localization/en/absent"), 1);
    ASSERT_EQ(localization().provider().loaded().count("absent"), 1u);
    // The entry is there but holds no data. That is how a failed load differs from a category not
    // asked for yet, and why the second lookup makes no request.
    EXPECT_FALSE(localization().provider().loaded().at("absent").has_value());
    EXPECT_EQ(log().Count(vel::LogLevel::Warning), 0u);
}

TEST_F(LocalizationProviderTest, CultureChangeClearsTheCacheAndReloadsFromTheNewFolder) {
    int raised = 0;
    Localization* sender = nullptr;
    const auto id = localization().CultureInfoChanged().Add([&](Localization& s, const EventArgs&) {
        ++raised;
        sender = &s;
        EXPECT_EQ(s.localCultureInfo().name(), "fr");      // raised after the change
        EXPECT_TRUE(s.provider().loaded().empty());          // and after the cache was emptied
    });
    EXPECT_EQ(localization().Get("localize", "play"), "Play");

    localization().set_localCultureInfo(CultureInfo("fr"));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(sender, &localization());
    EXPECT_EQ(Logged("language: fr"), 1u);
    EXPECT_EQ(localization().Get("localize", "play"), "Jouer");
    EXPECT_EQ(localization().Get("localize", "level"), "");  // French has no such key: no English fallback
    EXPECT_EQ(assets.requests.back(), "Localization/fr/localize");

    // The same culture again, or none, changes nothing.
    localization().set_localCultureInfo(CultureInfo("fr"));
    localization().set_localCultureInfo(std::nullopt);
    EXPECT_EQ(raised, 1);
    // The prefix would match any culture, so a count of 1 means that neither call above logged a
    // change.
    EXPECT_EQ(Logged("language: "), 1u);
    // The French texts are still loaded, so the cache was not emptied either.
    EXPECT_EQ(localization().provider().loaded().size(), 1u);

    // The listener refers to local variables of this test, so it has to go before they do. After
    // this, raised stays at 1 although the culture changes again.
    localization().CultureInfoChanged().Remove(id);
    localization().set_localCultureInfo(CultureInfo("zh-TW"));
    EXPECT_EQ(raised, 1);
    // There is no file for this culture, so the text is empty. The request below still shows the
    // folder: "zh-TW" becomes "zhtw".
    EXPECT_EQ(localization().Get("localize", "play"), "");
    EXPECT_EQ(assets.requests.back(), "Localization/zhtw/localize");
}

TEST_F(LocalizationProviderTest, EmptyCategoryIsAProgrammingError) {
    // Caught by hand instead of with EXPECT_THROW, so that the message can be compared as well.
    try {
        localization().Get("", "play");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "category is empty");
    }
}

TEST_F(LocalizationProviderTest, BrokenFileIsReportedWithItsPathAndReadsAsMissing) {
    assets.files["Localization/en/broken"] = R"({"data": {"play": 3}})";
    assets.files["Localization/en/notjson"] = "{\"data\": {\n\"play\": \"Play\",\n}";
    assets.files["Localization/en/flat"] = R"({"play": "Play"})";
    // A broken file must not throw at the caller: each lookup gives an empty text, and the reason
    // goes to the log as an error with the file's path.
    EXPECT_EQ(localization().Get("broken", "play"), "");
    EXPECT_EQ(localization().Get("notjson", "play"), "");
    EXPECT_EQ(localization().Get("flat", "play"), "");
    EXPECT_EQ(Errors("Localization/en/broken: data.play: the text must be a string"), 1u);
    EXPECT_EQ(Errors("Localization/en/notjson: not JSON"), 1u);
    EXPECT_EQ(Errors("line 3"), 1u);
    EXPECT_EQ(Errors("Localization/en/flat: the field \"data\""), 1u);
}

TEST(LocalizationInstance, OneInstancePerEngineEvenOnConcurrentFirstUse) {
    {
        // The instance belongs to the engine, so the engine has to exist before the threads ask
        // for it.
        vel::Engine engine;
        std::vector<std::thread> threads;
        std::atomic<Localization*> seen[8] = {};
        // Each thread writes only its own slot, and i is copied because the loop moves on while
        // the threads run.
        for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[i] = &Localization::Current(); });
        // The joins come before seen is read and before the engine leaves its scope.
        for (auto& t : threads) t.join();
        for (auto& s : seen) EXPECT_EQ(s.load(), &Localization::Current());
        Localization::Current().set_localCultureInfo(CultureInfo("fr"));
    }
    vel::Engine next;  // a new world starts again from English
    EXPECT_EQ(Localization::Current().localCultureInfo().name(), "en");
}

class LocalizationAssetFilesTest : public vel::test::EngineTest {
protected:
    LocalizationAssetFilesTest() {
        // The root lies one level below dataDir, so a file placed in dataDir itself is outside the
        // root, which the refusal test needs.
        root = engine().dataDir() / "assets";
        std::filesystem::create_directories(root / "Localization" / "ja");
        std::ofstream(root / "Localization" / "ja" / "localize.json") << R"({"data": {"level": "レベル"}})";
        engine().AddAssetRoot(root);
    }
    std::filesystem::path root;
};

TEST_F(LocalizationAssetFilesTest, DefaultLoaderReadsJsonUnderTheAssetRoots) {
    Localization::Current().set_localCultureInfo(CultureInfo("ja"));
    EXPECT_EQ(Localization::Current().Get("localize", "level"), "レベル");
    EXPECT_EQ(ReadLanguageAsset("Localization/ja/absent"), std::nullopt);
}

TEST_F(LocalizationAssetFilesTest, DefaultLoaderRefusesPathsOutsideTheRoots) {
    // This file really exists, and both relative paths lead to it from the root once ".json" is
    // added. A nullopt therefore comes from the refusal and not from a missing file.
    std::ofstream(engine().dataDir() / "secret.json") << R"({"data": {}})";
    const std::string absolute = (engine().dataDir() / "secret").string();
    for (const std::string& path : {std::string("../secret"), std::string("Localization/../../secret"), absolute, std::string()}) {
        EXPECT_EQ(ReadLanguageAsset(path), std::nullopt) << path;
    }
    // One error for each of the four paths; the empty path is refused as well, not treated as a
    // missing file.
    EXPECT_EQ(Errors("language asset path refused"), 4u);
}
