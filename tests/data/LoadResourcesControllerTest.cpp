/*
 * Tests how the loader of game tables remembers hits, misses and failures within a scene, and what
 * survives into the next one. Two caches take part: the loader's own, which ends with its scene,
 * and the engine's store, which can share an asset for as long as something still holds it. The
 * fixture writes files into a fresh asset folder or adds a folder of broken tables, and tests
 * change scene through NextScene, which ends the first cache before sweeping the second.
 */
#include "data/LoadResourcesController.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "data/CSVReader.h"
#include "platform/core/Registry.h"
#include "support/EngineFixture.h"

namespace DataTest {

/// An asset type that counts how often a file of it is read (".count" files).
struct CountedAsset {
    // Which read produced this object, counting from 1: a 2 proves that the file was read again.
    int readNumber = 0;
};
// Held by the engine, so the asset's Load and the fixture's Reads() see the same counter.
struct ReadCount {
    int reads = 0;
};

/// Stands for a persistent service (the game manager's segment) that keeps a table.
class TableKeeper : public vel::Component {
public:
    // Owning the table here is what keeps it from being unloaded as unused.
    std::shared_ptr<LevelDesignData> table;
};

}  // namespace DataTest

template <> struct vel::AssetTraits<DataTest::CountedAsset> {
    static constexpr std::array<std::string_view, 1> extensions{".count"};
    // Neither the path nor the text is looked at, so an empty file is enough for a test.
    static std::shared_ptr<DataTest::CountedAsset> Load(const std::filesystem::path&, std::string_view) {
        // Bound by reference so that the increment below changes the engine's counter and not a
        // copy.
        int& reads = vel::Engine::Current().Static<DataTest::ReadCount>().reads;
        return std::make_shared<DataTest::CountedAsset>(DataTest::CountedAsset{++reads});
    }
};

VEL_REGISTER_COMPONENT(DataTest::TableKeeper);

using namespace DataTest;

namespace {

// The two level_id_origin values run opposite to level, so reading the wrong column would give 1
// where the test expects 2.
constexpr const char* kTwoLevels = "level,level_id_origin,hint_0,text_congratulation\n1,2,h,ok\n2,1,h,ok\n";

/// A fresh asset root in the engine's data folder, searched before the game's assets.
class Loader : public vel::test::EngineTest {
protected:
    Loader() : root_(engine().dataDir() / "assets") {
        std::filesystem::create_directories(root_);
        engine().AddAssetRoot(root_);
        // The loader lives in a scene, so one is begun before a test asks for it.
        engine().BeginNewScene("ModePlay");
    }
    void Write(const std::string& path, const std::string& text) {
        // Opening a file for writing does not create its folders, so they are made first.
        std::filesystem::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path, std::ios::binary) << text;
    }
    int Reads() { return engine().Static<ReadCount>().reads; }
    void NextScene() {
        // The order matters: the old scene's loader must let go of its assets before the sweep, or
        // they would still count as used.
        engine().BeginNewScene("ModePlay");
        vel::Resources::UnloadUnusedAssets();
    }

    std::filesystem::path root_;
};

}  // namespace

TEST_F(Loader, MissingAssetIsLookedUpOncePerScene) {
    // Asked before the file exists, so that the miss gets remembered.
    EXPECT_EQ(LoadResourcesController::Instance().LoadLevelDesignDataBySegment(5), nullptr);
    Write("Configuration/LevelDesign5.csv", kTwoLevels);
    EXPECT_EQ(LoadResourcesController::Instance().LoadLevelDesignDataBySegment(5), nullptr)
        << "a miss is remembered for the rest of the scene";

    NextScene();
    EXPECT_TRUE(LoadResourcesController::IsNull()) << "the loader goes with its scene";
    // Instance() is called again because the earlier loader went with its scene.
    std::shared_ptr<LevelDesignData> table = LoadResourcesController::Instance().LoadLevelDesignDataBySegment(5);
    ASSERT_NE(table, nullptr) << "a new scene looks again";
    ASSERT_EQ(table->dataLevels.size(), 2u);
    EXPECT_EQ(table->dataLevels[0].levelIdOrigin, 2);
}

TEST_F(Loader, FoundAssetIsReadOnceAndOnlyGivenAsItsType) {
    Write("Things/A.count", "");
    LoadResourcesController& loader = LoadResourcesController::Instance();
    std::shared_ptr<CountedAsset> first = loader.Load<CountedAsset>("Things/", "A");
    ASSERT_NE(first, nullptr);
    // Compares pointers, so an equal but separately loaded object would fail.
    EXPECT_EQ(loader.Load<CountedAsset>("Things/", "A"), first);
    EXPECT_EQ(Reads(), 1);

    // The entry is kept under its path: asked for as another type, it is nothing.
    EXPECT_NE(loader.Load<vel::TextAsset>("Configuration/", "LevelDesign0"), nullptr);
    // This path already holds a text asset, so the loader gives null, although the same path loads
    // as a table when it is asked for that way first.
    EXPECT_EQ(loader.Load<LevelDesignData>("Configuration/", "LevelDesign0"), nullptr);

    // The test's own reference has to go too; with it the asset would still be in use and
    // readNumber would stay 1.
    first.reset();
    NextScene();
    EXPECT_EQ(LoadResourcesController::Instance().Load<CountedAsset>("Things/", "A")->readNumber, 2)
        << "the old scene's cache let go of the asset, so the store read it again";
}

TEST_F(Loader, TableKeptByAPersistentServiceOutlivesTheScene) {
    vel::GameObject& service = engine().CreateObject("GameManager");
    // Keeps the object, and with it the table it owns, through the change of scene.
    engine().DontDestroyOnLoad(service);
    TableKeeper& keeper = service.AddComponent<TableKeeper>();
    keeper.table = LoadResourcesController::Instance().LoadLevelDesignDataBySegment(0);
    ASSERT_NE(keeper.table, nullptr);

    NextScene();
    ASSERT_EQ(keeper.table->dataLevels.size(), 12u);
    // Equal pointers mean that the table was shared; a second read of the file would give another
    // address.
    EXPECT_EQ(LoadResourcesController::Instance().LoadLevelDesignDataBySegment(0), keeper.table)
        << "the next scene shares the same table from the store";
}

TEST_F(Loader, RealTablesLoad) {
    LoadResourcesController& loader = LoadResourcesController::Instance();
    std::shared_ptr<LevelDesignData> levels = loader.LoadLevelDesignDataBySegment(0);
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->dataLevels.size(), 12u);
    for (const LevelDesign& row : levels->dataLevels) EXPECT_GE(row.hints.size(), 2u) << row.level;

    std::shared_ptr<LuckySpinData> spin = loader.LoadDataLuckySpin();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->luckySpinItems.size(), 8u);

    std::shared_ptr<SoundData> sounds = loader.LoadSoundData();
    ASSERT_NE(sounds, nullptr);
    // A set, so a sound name used by several elements counts once.
    std::set<Korvel::Sound::SoundName> names;
    for (const SoundElement& e : sounds->soundElements) names.insert(e.soundName);
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(Loader, BrokenTableIsLoggedWithItsLineAndColumnAndGivesNothing) {
    // The broken tables use the same paths as the game's own, so this folder has to be found
    // first.
    engine().AddAssetRoot(std::string(VELMORA_TEST_FIXTURES) + "/data/broken");
    LoadResourcesController& loader = LoadResourcesController::Instance();
    struct Case {
        const char* what;
        // Set while the array is built, so all three loads have run and logged before the first
        // check.
        bool loaded;
        std::string error;
    } cases[] = {
        {"level id", loader.LoadLevelDesignDataBySegment(7) != nullptr,
         "Configuration/LevelDesign7 line 3, column \"level_id_origin\": \"two\" is not an integer"},
        {"spin amount", loader.LoadDataLuckySpin() != nullptr,
         "Configuration/LuckySpinData line 4, column \"resource\": "
         "item \"Resources:Gold:lots\": \"lots\" is not an amount"},
        {"sound kind", loader.LoadSoundData() != nullptr,
         "Configuration/SoundData soundElements[1], \"audioType\": \"Loud\" is not one of the names"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.loaded) << c.what;
        EXPECT_EQ(Errors(c.error), 1u) << c.what << "\n" << c.error;
    }
    // Asked a second time so that the count below can show a single error.
    EXPECT_EQ(loader.LoadLevelDesignDataBySegment(7), nullptr);
    EXPECT_EQ(Errors("LevelDesign7"), 1u) << "the failure is remembered for the scene, not logged again";
}

TEST_F(Loader, ReaderFormsTakingTextAssets) {
    engine().AddAssetRoot(std::string(VELMORA_TEST_FIXTURES) + "/data/broken", false);
    CSVReader::Columns spin = CSVReader::ReadPro(vel::AssetPath{"Configuration/LuckySpinData"});
    // ReadPro keeps empty lines: the file's last line end leaves one empty cell.
    EXPECT_EQ(spin["slot"], (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", ""}));
    // One fewer than slot, because the empty last line gives a cell to the first column only.
    EXPECT_EQ(spin["rate"].size(), 8u);

    std::shared_ptr<vel::TextAsset> text = vel::Resources::Load<vel::TextAsset>("Configuration/LevelDesign0");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(CSVReader::Read(*text).size(), 12u);
    EXPECT_EQ(CSVReader::ReadPro(*text)["hint_1"].size(), 12u);

    // A missing asset gives no columns and one logged error, and does not throw.
    EXPECT_TRUE(CSVReader::ReadPro(vel::AssetPath{"Configuration/Nothing"}).empty());
    EXPECT_EQ(Errors("no table text at 'Configuration/Nothing'"), 1u);
    // Caught by hand because the message is checked as well as the type; the failure after the
    // call covers the case where nothing is thrown.
    try {
        CSVReader::ReadPro(vel::AssetPath{"Configuration/Repeated"});
        ADD_FAILURE() << "a repeated column name that receives cells must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Configuration/Repeated: line 2, column 2: the header gives this column a repeated name");
    }
}
