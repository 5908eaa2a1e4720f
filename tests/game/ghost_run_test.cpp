#include <gtest/gtest.h>

#include <string>

#include "game/challenges/race/ghost_run.h"

namespace {

GhostRun TwoPoses() {
    GhostRun run;
    run.steps = 700;
    run.interval = 6;
    run.poses.push_back({glm::vec3(1.0f, 2.0f, 3.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)});
    run.poses.push_back({glm::vec3(1.0f, 2.0f, 9.0f), glm::angleAxis(0.5f, glm::vec3(0.0f, 1.0f, 0.0f))});
    return run;
}

TEST(GhostRunTest, StoredRunReadsBackAndEasesBetweenPoses) {
    std::string error;
    const auto back = DecodeGhostRun(EncodeGhostRun(TwoPoses()), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->steps, 700);
    EXPECT_EQ(back->interval, 6);
    ASSERT_EQ(back->poses.size(), 2u);
    EXPECT_NEAR(back->At(3.0)->position.z, 6.0f, 0.01f);
    EXPECT_NEAR(back->At(6.0)->position.z, 9.0f, 0.01f);
    EXPECT_FALSE(back->At(6.5));  // the ghost has finished
    EXPECT_FALSE(back->At(-1.0));
}

// Whatever the store holds, a broken record is refused, never half replayed.
TEST(GhostRunTest, BrokenRecordsAreRefused) {
    const std::string pose = " 1 2 3 0 0 0 1";
    for (const std::string& text :
         {std::string(""), std::string("g2 600 6") + pose, std::string("g1"), std::string("g1 600"),
          std::string("g1 600 6"), std::string("g1 600 0") + pose, std::string("g1 -5 6") + pose,
          std::string("g1 600 6 1 2 3 0 0"), std::string("g1 600 6 1 2 nan 0 0 0 1"),
          std::string("g1 600 6 1e9 2 3 0 0 0 1"), std::string("g1 600 6 1 2 3 0 0 0 0"),
          std::string("g1 600 6 1 2 3 0 0 0 1 x"),
          std::string("g1 600 6") + std::string(kGhostMaxText, ' ')}) {
        std::string error;
        EXPECT_FALSE(DecodeGhostRun(text, error)) << text.substr(0, 40);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
