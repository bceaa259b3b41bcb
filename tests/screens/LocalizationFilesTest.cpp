// The shipped language files: every folder has every key, with real text in its own language.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "screens/LanguageData.h"
#include "screens/Locale.h"
#include "screens/Localization.h"
#include "screens/R.h"
#include "screens/StartupLanguage.h"
#include "support/EngineFixture.h"

using namespace Korvel::Localization;

namespace {

const std::filesystem::path kRoot = std::filesystem::path(VELMORA_SOURCE_DIR) / "assets" / "Localization";

std::string Folder(SystemLanguage language) { return Locale::GetCultureInfoByLanguage(language).folder(); }

// Parses the file directly, without going through Localization or its cache. A file that cannot be
// opened leaves the text empty, so Parse is what has to deal with it.
LanguageData Load(const std::string& folder) {
    const auto file = kRoot / folder / "localize.json";
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return LanguageData::Parse(text.str(), file.string());
}

std::set<std::string> Keys(const LanguageData& language) {
    std::set<std::string> keys;
    for (const auto& entry : language.data) keys.insert(entry.first);
    return keys;
}

/// Texts that may read the same in any language.
bool MayMatchEnglish(const std::string& text) {
    // True when the text holds nothing but digits, spaces, "x" and a few signs, as in "x2" or
    // "50%"; one other letter makes it false. An empty text is true as well.
    return text.find_first_not_of("0123456789 +-x%.,!?") == std::string::npos;
}

}  // namespace

TEST(LocalizationFiles, TheTwelveFoldersAreExactlyTheOfferedLanguages) {
    std::set<std::string> expected, present;
    for (SystemLanguage language : kTextLanguages) expected.insert(Folder(language));
    for (const auto& entry : std::filesystem::directory_iterator(kRoot))
        if (entry.is_directory()) present.insert(entry.path().filename().string());
    EXPECT_EQ(present, expected);
    // Comparing sets catches both a missing and an extra folder. The count also catches two
    // languages that map to one folder, which a set would merge unnoticed.
    EXPECT_EQ(expected.size(), 12u);
}

TEST(LocalizationFiles, EveryFolderHasEveryKeyWithItsOwnText) {
    const LanguageData english = Load("en");
    // Collects the keys of every folder, not just the English ones, so a key added to a single
    // language is reported as lacking in the others.
    std::set<std::string> all = Keys(english);
    for (SystemLanguage language : kTextLanguages)
        for (const auto& key : Keys(Load(Folder(language)))) all.insert(key);

    // A key that no folder has cannot show up in the union, so the keys that must exist are listed
    // separately. The loops add 12 * 3 = 36 hints, from hint_level_1_0 to hint_level_12_2.
    std::set<std::string> required{"level"};
    for (auto key : R::localize::keys) required.insert(std::string(key));
    for (int level = 1; level <= 12; ++level)
        for (int k = 0; k <= 2; ++k) required.insert("hint_level_" + std::to_string(level) + "_" + std::to_string(k));
    for (const auto& key : required) EXPECT_TRUE(all.count(key)) << "no folder has " << key;

    for (SystemLanguage language : kTextLanguages) {
        const std::string folder = Folder(language);
        const LanguageData texts = Load(folder);
        int sameAsEnglish = 0;
        for (const auto& key : all) {
            const auto it = texts.data.find(key);
            // A missing key is recorded and skipped, since there is no text to look at; the test
            // goes on and lists the other gaps too.
            if (it == texts.data.end()) {
                ADD_FAILURE() << folder << " lacks " << key;
                continue;
            }
            EXPECT_NE(it->second.find_first_not_of(" \t\n"), std::string::npos) << folder << ": " << key << " is empty";
            // A few words are rightly the same in two languages, so equal texts are counted and up
            // to two are accepted. Numbers and signs do not count.
            if (folder != "en" && it->second == english.data.at(key) && !MayMatchEnglish(it->second)) ++sameAsEnglish;
        }
        EXPECT_LE(sameAsEnglish, 2) << folder << " reads like English";
    }
}

namespace {
class LocalizationFilesLookupTest : public vel::test::EngineTest {};
}  // namespace

TEST_F(LocalizationFilesLookupTest, EachOfferedLanguageFindsItsWordForLevel) {
    std::set<std::string> words;
    for (SystemLanguage language : kTextLanguages) {
        // Unlike Load above, this goes through Localization itself, so culture, folder and key
        // lookup are tested together.
        Localization::Current().set_localCultureInfo(Locale::GetCultureInfoByLanguage(language));
        const std::string level = Localization::Current().Get("localize", "level");
        EXPECT_FALSE(level.empty()) << SystemLanguageName(language);
        words.insert(level);
    }
    EXPECT_GE(words.size(), 11u);  // Indonesian games say "Level" too
    EXPECT_EQ(Logged("Key is not exist"), 0u);
    // The loop leaves its last culture set, so this line relies on Thai being the last of
    // kTextLanguages.
    EXPECT_EQ(R::localize::play(), "เล่น");
}
