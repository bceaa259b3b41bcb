/*
 * Checks the table importers in two ways: short inline texts pin down the parsing rules and the
 * exact error messages, then the shipped assets go through the same importers and their contents
 * are checked. CSV text enters through LoadTextAsset and JSON through LoadJson, together with a
 * table name that comes back at the front of an error message. The assets are read from the source
 * tree under VELMORA_SOURCE_DIR, so that directory must exist when the tests run. Tables are local
 * to their test, so no rows carry over from one test to another.
 */
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "data/ItemText.h"
#include "data/LevelDesignData.h"
#include "data/LuckySpinData.h"
#include "data/SoundData.h"
#include "data/TableImportError.h"

namespace {

// Binary mode hands the importer the line endings exactly as they are on disk. A file that cannot
// be opened records a failure with its path but does not stop the test; the caller then gets an
// empty text.
std::string ReadAsset(const std::string& path) {
    std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/assets/" + path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Turns the outcome of an import into text so that a list of cases can be checked with one
// comparison. Another exception type is not caught here and fails the test. An import that
// succeeds gives a text that equals none of the expected messages.
std::string ImportError(const std::function<void()>& import) {
    try {
        import();
    } catch (const TableImportError& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(LevelDesignData, RowsWithHintGapsClosed) {
    LevelDesignData table;
    // The header skips text_1 and hint_2 on purpose, so columns must be found by name and not by
    // counting upwards until one is absent.
    table.LoadTextAsset(
        "level,level_id_origin,text_0,text_2,hint_0,hint_1,hint_3,hint_4,text_congratulation\r\n"
        "1,7,Hi,,h0,,,h4,Well done|!\r\n"
        "2, 3 ,,b,,,x,,\r\n",
        "Fixture");
    ASSERT_EQ(table.dataLevels.size(), 2u);
    const LevelDesign& first = table.dataLevels[0];
    EXPECT_EQ(first.level, 1);
    EXPECT_EQ(first.levelIdOrigin, 7);
    // The path is built from level_id_origin, here 7, and not from the level number 1.
    EXPECT_EQ(first.prefabLevel.path, "Prefabs/Levels/Level7");
    // hint_1 and hint_3 are empty in this row, so h4 moves up to index 1. An index in the list is
    // therefore not the number of the column.
    EXPECT_EQ(first.hints, (std::vector<std::string>{"h0", "h4"}));
    EXPECT_EQ(first.texts, (std::vector<std::string>{"Hi"}));
    // A comma would end the cell, so the table writes it as "|" and the importer turns it back.
    EXPECT_EQ(first.congratulation, "Well done,!");
    // The cell is " 3 ": spaces around a number are accepted.
    EXPECT_EQ(table.dataLevels[1].levelIdOrigin, 3);
    EXPECT_EQ(table.dataLevels[1].hints, (std::vector<std::string>{"x"}));
    EXPECT_EQ(table.dataLevels[1].texts, (std::vector<std::string>{"b"}));
}

TEST(TableImport, ErrorsNameTableLineAndColumn) {
    struct Case {
        const char* what;
        std::function<void()> import;
        std::string message;
    } cases[] = {
        {"missing level column", [] { LevelDesignData().LoadTextAsset("level_id_origin,text_congratulation\n1,x", "LD"); },
         "LD line 2, column \"level\": the column is missing"},
        {"level not an integer", [] { LevelDesignData().LoadTextAsset("level,level_id_origin,text_congratulation\n1,2,ok\n2,1.5,x", "LD"); },
         "LD line 3, column \"level_id_origin\": \"1.5\" is not an integer"},
        {"short line lacks congratulation", [] { LevelDesignData().LoadTextAsset("level,level_id_origin,text_congratulation\n1,2", "LD"); },
         "LD line 2, column \"text_congratulation\": the column is missing"},
        {"unreadable amount", [] { LuckySpinData().LoadTextAsset("slot,resource,rate\n0,Resources:Gold:lots,1", "Spin"); },
         "Spin line 2, column \"resource\": item \"Resources:Gold:lots\": \"lots\" is not an amount"},
        {"negative rate", [] { LuckySpinData().LoadTextAsset("slot,resource,rate\n0,Resources:Gold:5,-1", "Spin"); },
         "Spin line 2, column \"rate\": -1 is not a finite number of 0 or more"},
        {"rate not finite", [] { LuckySpinData().LoadTextAsset("slot,resource,rate\n0,Resources:Gold:5,inf", "Spin"); },
         "Spin line 2, column \"rate\": inf is not a finite number of 0 or more"},
        {"rate with a decimal comma", [] { LuckySpinData().LoadTextAsset("slot,resource,rate\n0,Resources:Gold:5,0|5", "Spin"); },
         "Spin line 2, column \"rate\": \"0,5\" is not a number"},
        {"sound name unknown", [] { SoundData().LoadJson(R"({"soundElements":[{"soundName":"Boom","audioType":"Sound","clip":"Sounds/Win"}]})", "SD"); },
         "SD soundElements[0], \"soundName\": \"Boom\" is not one of the names"},
        {"clip missing", [] { SoundData().LoadJson(R"({"soundElements":[{"soundName":"Win","audioType":"Sound"}]})", "SD"); },
         "SD soundElements[0]: \"clip\" is missing"},
        {"misspelt member", [] { SoundData().LoadJson(R"({"soundElements":[{"soundName":"Win","audioType":"Sound","clip":"a","lop":true}]})", "SD"); },
         "SD soundElements[0], \"lop\": unknown member"},
    };
    for (const Case& c : cases) EXPECT_EQ(ImportError(c.import), c.message) << c.what;
}

TEST(TableImport, FailedImportKeepsTheOldRows) {
    LevelDesignData table;
    table.LoadTextAsset("level,level_id_origin,text_congratulation\n1,1,ok", "LD");
    // The new text has a valid row ahead of the bad one, whose level "x" is not an integer, so the
    // import fails on a later row and not on the first.
    EXPECT_THROW(table.LoadTextAsset("level,level_id_origin,text_congratulation\n1,1,ok\nx,1,bad", "LD"), TableImportError);
    EXPECT_EQ(table.dataLevels.size(), 1u);
}

TEST(ItemText, StrictParsing) {
    // Type and id may be written as a name or as a number: "Resources:Gold:100" and "1:0:100" give
    // the same item. Spaces around the parts are ignored.
    struct Good {
        const char* text;
        Item item;
    } good[] = {
        {"Resources:Gold:100", {TypeResources::Resources, 0, 100}},
        {"Resources:0:100", {TypeResources::Resources, 0, 100}},
        {"1:0:100", {TypeResources::Resources, 0, 100}},
        {"Resources:KeyGacha:1", {TypeResources::Resources, 4, 1}},
        {"Artifact:7:2", {TypeResources::Artifact, 7, 2}},
        {" Resources : Gem : 5 ", {TypeResources::Resources, 1, 5}},
    };
    for (const Good& g : good) EXPECT_EQ(ParseItemStrict(g.text), g.item) << g.text;
    // Among the rejected texts, "Artifact:Gold:2" shows that a resource name is no id for another
    // type, and 99999999999 is beyond a 32-bit integer.
    for (const char* bad : {"Resources:Gold", "Artifact:Gold:2", "Coins:0:5", "9:0:5", "Resources:Gold:1.5",
                            "Resources:Gold:5:6", "", "Resources:Gold:99999999999"})
        EXPECT_THROW(ParseItemStrict(bad), std::invalid_argument) << bad;
    // "~" separates items, and the result keeps their order.
    EXPECT_EQ(ParseItemsStrict("Resources:Gold:50~Resources:Gem:5"),
              (std::vector<Item>{{TypeResources::Resources, 0, 50}, {TypeResources::Resources, 1, 5}}));
}

TEST(RealTables, LevelDesign0HasTwelveLevelsWithHints) {
    LevelDesignData table;
    ASSERT_NO_THROW(table.LoadTextAsset(ReadAsset("Configuration/LevelDesign0.csv"), "Configuration/LevelDesign0"));
    // Stops the test on a wrong count, because the loop below indexes twelve rows without
    // checking.
    ASSERT_EQ(table.dataLevels.size(), 12u);
    for (int n = 1; n <= 12; ++n) {
        const LevelDesign& row = table.dataLevels[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(row.level, n);
        EXPECT_EQ(row.levelIdOrigin, n);
        EXPECT_EQ(row.prefabLevel.path, "Prefabs/Levels/Level" + std::to_string(n));
        // Two or three hints are allowed. Their keys count from 0, so level 4 starts with
        // "hint_level_4_0".
        ASSERT_GE(row.hints.size(), 2u) << n;
        ASSERT_LE(row.hints.size(), 3u) << n;
        for (std::size_t k = 0; k < row.hints.size(); ++k)
            EXPECT_EQ(row.hints[k], "hint_level_" + std::to_string(n) + "_" + std::to_string(k));
        EXPECT_FALSE(row.congratulation.empty()) << n;
    }
}

TEST(RealTables, LuckySpinHasEightSlots) {
    LuckySpinData table;
    ASSERT_NO_THROW(table.LoadTextAsset(ReadAsset("Configuration/LuckySpinData.csv"), "Configuration/LuckySpinData"));
    ASSERT_EQ(table.luckySpinItems.size(), 8u);
    std::set<std::int32_t> slots, currencies;
    for (const LuckySpinItem& item : table.luckySpinItems) {
        slots.insert(item.slot);
        EXPECT_EQ(item.item.type, TypeResources::Resources);
        currencies.insert(item.item.id);
        EXPECT_GT(item.item.value, 0);
        EXPECT_GT(item.rate, 0.f);
    }
    // Eight rows that give eight different numbers mean that no slot is repeated or left out.
    EXPECT_EQ(slots, (std::set<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Id 0 is Gold, as the item parsing test shows.
    EXPECT_TRUE(currencies.count(0));
    EXPECT_GT(currencies.size(), 1u);  // coins and other kinds
}

TEST(RealTables, SoundDataNamesEverySoundOnceWithAnExistingRecipe) {
    SoundData table;
    ASSERT_NO_THROW(table.LoadJson(ReadAsset("Configuration/SoundData.json"), "Configuration/SoundData"));
    ASSERT_EQ(table.soundElements.size(), 4u);
    std::set<int> names;
    for (const SoundElement& element : table.soundElements) {
        names.insert(static_cast<int>(element.soundName));
        // The clip path has no extension; the recipe is the file of that path with ".json" added.
        // Opening it is enough to show that it exists.
        std::ifstream recipe(std::string(VELMORA_SOURCE_DIR) + "/assets/" + element.clip.path + ".json");
        EXPECT_TRUE(recipe) << element.clip.path;
    }
    // Four elements and four different names together rule out a duplicate.
    EXPECT_EQ(names, (std::set<int>{0, 1, 2, 3}));
}
