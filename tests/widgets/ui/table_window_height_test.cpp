#include "widgets/table_window_height.h"

#include <gtest/gtest.h>

namespace gx {
namespace {

// A window of 150 pixels around rows of 23: 20 rows need 610 pixels.
struct HeightCase {
    int screen; // free height of the screen, less the window's frame
    int least;  // the window's own height
    int height;
};

class TableWindowHeightTest : public ::testing::TestWithParam<HeightCase> {};

TEST_P(TableWindowHeightTest, TwentyRowsAsFarAsTheScreenAllows) {
    const HeightCase &c = GetParam();
    EXPECT_EQ(Table_Window_Height(150, 23, 20, c.screen, c.least), c.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, TableWindowHeightTest,
                         ::testing::Values(HeightCase{1080 - 40 - 40, 337, 610}, // 1080 pixels
                                           HeightCase{768 - 40 - 40, 337, 610},
                                           HeightCase{600 - 40 - 40, 337, 520},  // as tall as it can
                                           HeightCase{300, 337, 337},            // never lower
                                           HeightCase{1000, 700, 700}));

} // namespace
} // namespace gx
