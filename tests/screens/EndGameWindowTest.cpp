/*
 * Checks that WrapAngle shifts angles by full turns into half a turn either side of zero: 540
 * gives 180, 181 gives -179.
 */
#include <gtest/gtest.h>

#include "screens/EndGameWindow.h"

namespace {

TEST(EndGameWindowAngles, WrapAngleMapsBothSidesIntoMinus180To180) {
    const std::pair<float, float> cases[] = {
        {0, 0},       {179, 179},   {181, -179}, {360, 0},    {540, 180},
        {-90, -90},   {-181, 179},  {-270, 90},  {-359, 1},   {-720, 0},
    };
    for (const auto& [angle, wrapped] : cases) EXPECT_FLOAT_EQ(EndGameWindow::WrapAngle(angle), wrapped) << angle;
}

}  // namespace
