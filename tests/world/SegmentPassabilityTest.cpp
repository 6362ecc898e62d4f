// The passability check: small segments that are and are not walls, and then every segment the
// game ships, for every entry lane and every way its chances fall.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/TerrainContent.h"
#include "world/SegmentFile.h"
#include "world/SegmentPassability.h"

namespace {

segments::SegmentDef One(const std::string& rows) {
    const segments::SegmentFile file =
        segments::ParseSegments("segment X00\n  rows\n" + rows + "  end\n", "t.seg");
    EXPECT_TRUE(file.errors.empty()) << (file.errors.empty() ? "" : file.errors[0].Text());
    return file.segments.empty() ? segments::SegmentDef{} : file.segments[0];
}

struct Case {
    const char* name;
    const char* rows;  // far row first
    bool passable;
};

class SegmentPassability : public ::testing::TestWithParam<Case> {};

TEST_P(SegmentPassability, JudgesTheGrid) {
    const Case& c = GetParam();
    const segments::Passability p = segments::CheckPassable(One(c.rows));
    EXPECT_EQ(p.passable, c.passable) << (p.blocked.empty() ? std::string("passable") : p.blocked[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentPassability,
    ::testing::Values(
        Case{"open", "    . . .\n    . . .\n", true},
        Case{"trainsInEveryLane", "    T T T\n    T T T\n    . . .\n", false},
        Case{"aFreeLaneBesideTrains", "    T . T\n    T . T\n    . . .\n", true},
        // The run-up before a segment leaves room for one change of lane, not two.
        Case{"laneChangeNeedsARowPerLane", "    T T .\n", false},
        Case{"laneChangeWithRoom", "    T T .\n    . . .\n    . . .\n", true},
        Case{"rampOntoTrains", "    T T T\n    T T T\n    R R R\n    . . .\n", true},
        Case{"rampInOneLaneOnly", "    T T T\n    T T T\n    T R T\n    . . .\n", true},
        Case{"rampNotRightBeforeTheCars", "    T T T\n    T T T\n    . . .\n    R . .\n", false},
        Case{"barricadesEverywhere", "    A A A\n    . . .\n", false},
        Case{"jumpAndRoll", "    L H L\n    H L H\n    . . .\n", true},
        Case{"shortGaps", "    _ _ _\n    _ _ _\n    . . .\n", true},
        Case{"longGap", "    _ _ _\n    _ _ _\n    _ _ _\n    . . .\n", false},
        // An oncoming train in the only open lane sweeps it all the way to the near end.
        Case{"oncomingTrainInTheOpenLane", "    T M T\n    T . T\n    T . T\n    . . .\n", false},
        Case{"oncomingTrainBesideAnOpenLane", "    . M .\n    . . .\n    . . .\n", true},
        // Crossing the lane an oncoming train runs in is not counted on.
        Case{"oncomingTrainCutsOffTheFarLane", "    . M T\n    . . T\n    . . .\n", false},
        // A chance barrier is a wall when it stands; its coins would let the runner through.
        Case{"chanceBarrierClosingTheLastLane", "    T A%50/cc T\n    T . T\n    . . .\n", false},
        Case{"chanceBarrierBesideAnOpenLane", "    . A%50 T\n    . . T\n    . . .\n", true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(SegmentPassabilityReport, NamesTheEntryLaneAndTheChances) {
    const segments::Passability p = segments::CheckPassable(One("    T A%50 T\n    T . T\n    . . .\n"));
    ASSERT_FALSE(p.passable);
    ASSERT_EQ(p.blocked.size(), 3u);  // each entry lane, with the barricade standing
    EXPECT_NE(p.blocked[0].find("entering in lane -1, with A in row 1 lane 0 standing"), std::string::npos)
        << p.blocked[0];
}

// No segment the game ships is a wall.
TEST(SegmentPassabilityContent, EveryShippedSegmentCanBeCleared) {
    segments::SegmentFile parsed;
    for (const auto& entry : std::filesystem::directory_iterator(content::TerrainContentDir())) {
        if (entry.path().extension() != ".seg") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        segments::ParseSegments(text.str(), entry.path().filename().string(), parsed);
    }
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors[0].Text();
    ASSERT_GE(parsed.segments.size(), 60u);
    for (const auto& segment : parsed.segments) {
        const segments::Passability p = segments::CheckPassable(segment);
        for (const std::string& line : p.blocked)
            ADD_FAILURE() << segment.file << ":" << segment.line << ": " << line;
    }
}

}  // namespace
