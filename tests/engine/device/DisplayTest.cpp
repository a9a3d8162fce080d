/*
 * Checks how Display::StepSize moves from a window size through a list of sizes by a signed number
 * of steps, and that a headless run has no current Display.
 */
#include "engine/device/Display.h"

#include <gtest/gtest.h>
#include <sstream>

TEST(Display, StepSizeWalksTheSizesAndHoldsAtTheEnds)
{
    // Sorted by width, then height. Two sizes share the width 1280, so a step up from 1280x720
    // must compare heights to reach 1280x800.
    const std::vector<glm::ivec2> sizes = {{800, 600}, {1280, 720}, {1280, 800}, {1920, 1080}};
    struct Case
    {
        glm::ivec2 now;
        int step;
        glm::ivec2 to;
    };
    // A step of 0 leaves 1000x700 as it is, though the list does not hold it.
    for (const Case c : {
             Case{{1280, 720}, 1, {1280, 800}},
             Case{{1280, 720}, -1, {800, 600}},
             Case{{1280, 720}, 2, {1920, 1080}},
             Case{{1920, 1080}, 1, {1920, 1080}}, // the largest stays
             Case{{800, 600}, -1, {800, 600}},    // and so does the smallest
             Case{{1000, 700}, 1, {1280, 720}},   // between two: the next one up
             Case{{1000, 700}, -1, {800, 600}},   // or down
             Case{{1000, 700}, 0, {1000, 700}},
             Case{{640, 480}, -1, {800, 600}}, // below them all: the smallest
             Case{{4000, 3000}, 1, {1920, 1080}},
         }) {
        std::ostringstream name;
        name << c.now.x << "x" << c.now.y << " by " << c.step;
        SCOPED_TRACE(name.str());
        EXPECT_EQ(Display::StepSize(sizes, c.now, c.step), c.to);
    }
    EXPECT_EQ(Display::StepSize({}, {1024, 768}, 1), glm::ivec2(1024, 768)) << "none to step to";
}

TEST(Display, HeadlessThereIsNoWindowBehindIt)
{
    // Null is the normal answer without a window, so callers have to check for it.
    EXPECT_EQ(Display::Current(), nullptr);
}
