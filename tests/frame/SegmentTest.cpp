// The segment configuration's level-design table: loaded through the scene's loader once, then
// kept for the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/LoadResourcesController.h"
#include "frame/Segment1001.h"
#include "support/EngineFixture.h"

namespace {

class SegmentTest : public vel::test::EngineTest {};

TEST_F(SegmentTest, LoadsTheDefaultTableOnceAndKeepsItAcrossScenes) {
    Segment1001 segment;
    std::shared_ptr<LevelDesignData> table = segment.GetLevelDesignConfig();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->dataLevels.size(), 12u);
    // Shared pointers are compared here, not contents: the segment must hand out the very object
    // the loader gives for number 0, not a second parse of the same table.
    EXPECT_EQ(table, LoadResourcesController::Instance().LoadLevelDesignDataBySegment(0)) << "the loader's LevelDesign0";

    std::vector<vel::AssetPath> levels = segment.GetLevelPrefabConfig();
    ASSERT_EQ(levels.size(), 12u);
    for (std::size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ(levels[i].path, "Prefabs/Levels/Level" + std::to_string(table->dataLevels[i].levelIdOrigin)) << i;

    engine().BeginNewScene("ModePlay");  // the loader goes with its scene
    ASSERT_TRUE(LoadResourcesController::IsNull());
    // `table` still holds the object, so its address can't be reused by a newly loaded one; equal
    // pointers therefore mean the segment answered from the pointer it kept, after the loader had
    // gone.
    EXPECT_EQ(segment.GetLevelDesignConfig(), table);
    EXPECT_EQ(segment.GetLevelPrefabConfig(), levels);
    EXPECT_TRUE(LoadResourcesController::IsNull()) << "the kept table asks no loader";
}

class SegmentWithoutTable : public BaseSegment {
protected:
    Segment MySegment() const override { return Segment::Segment3; }
};

TEST_F(SegmentTest, AMissingTableIsNamedAndGivesNoLevels) {
    SegmentWithoutTable segment;
    EXPECT_EQ(segment.GetLevelDesignConfig(), nullptr);
    EXPECT_TRUE(segment.GetLevelPrefabConfig().empty());
    // The count covers both getter calls above, so it changes if either one starts or stops
    // reporting the missing table.
    EXPECT_EQ(Errors("Configuration/LevelDesign3"), 2u);
}

}  // namespace
