/*
 * Checks how Resources turns a path without an extension into a loaded asset. The asset type
 * decides which file extensions are tried, and the roots are searched in order, with the fixtures
 * ahead of the folder LaterRoot adds. A loaded asset is cached and shared until UnloadUnusedAssets
 * finds that nobody else holds it.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "AssetsFixture.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Template.h"

using namespace vel;

namespace {

class ResourcesLoad : public test::AssetsTest {
protected:
    /// A second root, after the fixtures: its files show only where the fixtures have none.
    std::filesystem::path LaterRoot() {
        auto root = engine().dataDir() / "later-root";
        std::filesystem::create_directories(root / "Text");
        std::ofstream(root / "Text" / "Hello.txt") << "hello from the later root";
        std::ofstream(root / "Text" / "Only.json") << "{}";
        engine().AddAssetRoot(root, /*first=*/false);
        return root;
    }
};

}  // namespace

TEST_F(ResourcesLoad, RootsAreSearchedInOrderAndExtensionsByKind) {
    LaterRoot();
    auto hello = Resources::Load<TextAsset>("Text/Hello");
    ASSERT_NE(hello, nullptr);
    // Both roots have a Hello, so the text shows which one was used.
    EXPECT_EQ(hello->text, "hello from fixtures\n");
    EXPECT_EQ(hello->name, "Hello");
    auto only = Resources::Load<TextAsset>("Text/Only");
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->text, "{}");
    auto table = Resources::Load<TextAsset>("Text/Table");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->bytes(), "a,b\n1,2\n");
    EXPECT_NE(Resources::Load<Template>("Prefabs/Test/Door"), nullptr);
    EXPECT_EQ(Resources::Load<Template>("Text/Hello"), nullptr) << "a template is a .json file";
}

TEST_F(ResourcesLoad, MissingGivesNothingAndBadPathsAreRefused) {
    EXPECT_EQ(Resources::Load<TextAsset>("Text/Nothing"), nullptr);
    // A well-formed path with no file behind it is an ordinary answer and logs nothing, unlike the
    // refused paths below.
    EXPECT_EQ(Errors(), 0u);
    for (const char* path : {"/etc/passwd", "../tests/fixtures/Text/Hello", "Text/../Text/Hello", "Text/..", "..",
                             "Text\\Hello", ""}) {
        // Cleared on each pass so the count of one belongs to this path alone.
        log().ring().Clear();
        EXPECT_EQ(Resources::Load<TextAsset>(path), nullptr) << path;
        EXPECT_EQ(Errors("refused"), 1u) << path;
        EXPECT_FALSE(Resources::IsValidPath(path)) << path;
    }
    EXPECT_TRUE(Resources::IsValidPath("Prefabs/Levels/Level1"));
    // Two dots inside a longer name are fine; only a segment that is exactly ".." is refused.
    EXPECT_TRUE(Resources::IsValidPath("a..b/c"));
}

TEST_F(ResourcesLoad, CachedUntilNothingElseHoldsIt) {
    auto first = Resources::Load<TextAsset>("Text/Hello");
    EXPECT_EQ(Resources::Load<TextAsset>("Text/Hello"), first);
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::Load<TextAsset>("Text/Hello"), first) << "still held here";
    // A weak pointer does not keep the asset alive, so after the reset only the cache holds it and
    // the next unload frees it.
    std::weak_ptr<TextAsset> weak = first;
    first.reset();
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(weak.expired());
}
