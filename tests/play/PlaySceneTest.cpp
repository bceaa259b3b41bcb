#include <gtest/gtest.h>

#include "play/PlayStartup.h"
#include "platform/scene/SceneScreenshot.h"

namespace play_test {
namespace {

class PlaySceneTest : public PlayTest {};

TEST_F(PlaySceneTest, Smoke) {
    StartAndPlay();
    ASSERT_TRUE(levels().currentLevel);
    EXPECT_TRUE(vel::SaveSceneScreenshot(engine(), "/tmp/levelflow/start.png"));
    for (auto& l : log().Lines()) std::cout << l.text << "\n";
}

}  // namespace
}  // namespace play_test
