// What a clip accepts: sample rates it can be played at, and samples that are numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "SoundMeasure.h"
#include "platform/audio/Clip.h"

namespace {

using audio::Clip;

TEST(Clip, LengthIsFramesOverRateAndPcmIsScaledToOne) {
    // Samples are divided by 32768, so 16384 gives 0.5 and -32768 gives exactly -1, while 32767
    // stays just below 1. These quotients are exact in float, so plain equality works.
    auto clip = Clip::FromPcm16("pcm", 8000, std::vector<std::int16_t>{0, 16384, -32768, 32767});
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "pcm");
    EXPECT_DOUBLE_EQ(clip->length(), 4.0 / 8000);
    EXPECT_EQ(clip->samples(), (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768}));
}

TEST(Clip, BadInputIsReportedAndLosesNothingElse) {
    LogCapture log;
    for (int rate : {0, -44100, Clip::kMinSampleRate - 1, Clip::kMaxSampleRate + 1}) {
        EXPECT_EQ(Clip::Create("bad", rate, {0.1f}), nullptr) << rate;
    }
    // One line for each refused rate; the log keeps growing, so the next report is at index 4.
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_NE(log.lines()[0].find("\"bad\""), std::string::npos) << log.lines()[0];

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN and both infinities become 0 in place, keeping the clip's length, and share one report
    // that counts them.
    auto clip = Clip::Create("holes", 1000, {0.25f, nan, -0.5f, inf, -inf});
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), (std::vector<float>{0.25f, 0, -0.5f, 0, 0}));
    ASSERT_EQ(log.lines().size(), 5u);
    EXPECT_NE(log.lines()[4].find("3 samples"), std::string::npos) << log.lines()[4];
}

TEST(Clip, FloatsAreKeptAs16BitAtFullScaleAndPcmAsItCame) {
    auto made = Clip::Create("floats", 8000, {1.0f, -1.0f, 0.5f, -0.25f, 1.5f, -2.0f, 1e-6f});
    ASSERT_NE(made, nullptr);
    // Fits clamping to ±1, then scaling by 32767 and rounding: 0.5 gives 16383.5, so 16384; -0.25
    // gives -8191.75, so -8192.
    const std::vector<std::int16_t> expected = {32767, -32767, 16384, -8192, 32767, -32767, 0};
    EXPECT_EQ(std::vector<std::int16_t>(made->pcm().begin(), made->pcm().end()), expected);

    // -32768 shows that PCM skips the float path, where -1.0 would come back as -32767.
    const std::vector<std::int16_t> pcm = {-32768, 32767, 1, -1};
    auto read = Clip::FromPcm16("pcm", 8000, pcm);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::vector<std::int16_t>(read->pcm().begin(), read->pcm().end()), pcm);
    LogCapture log;
    EXPECT_EQ(Clip::FromPcm16("bad", 0, pcm), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
