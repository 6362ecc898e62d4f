// WAV output of clips. Set KD_AUDIO_WAV_DIR to a folder to get every synthesized sound written
// there for listening (ctest -R WriteWav with the variable set).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SoundMeasure.h"
#include "platform/audio/Clip.h"
#include "platform/audio/SynthClips.h"
#include "platform/audio/WriteWav.h"

namespace {

namespace fs = std::filesystem;

// Writes clips to WAV files and reads the bytes back, checking the 44-byte header field by field
// and the samples within one 16-bit step. U32 and U16 assemble little-endian values byte by byte,
// so the checks do not depend on the machine's byte order. The fixture gives each test its own
// folder and deletes it afterwards. The last test can write to a folder named by the environment
// instead, and those files stay.
std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<unsigned char>& b, std::size_t at) {
    return std::uint16_t(b[at] | b[at + 1] << 8);
}

class WriteWavTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test processes running in parallel, and the fixture's address
        // tells apart fixtures alive in the same process.
        dir = fs::temp_directory_path() / ("kd_audio_wav_" + std::to_string(::getpid()) + "_" +
                                           std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_F(WriteWavTest, WritesMono16BitPcmThatReadsBackAsTheClip) {
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f, 1.5f /* clamped */};
    auto clip = audio::Clip::Create("test", 22050, samples);
    const fs::path path = dir / "test.wav";
    ASSERT_TRUE(audio::WriteWav(*clip, path.string()));

    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), {}};
    // Two bytes per sample after the header: 7 samples make 44 + 14 = 58 bytes.
    ASSERT_EQ(b.size(), 44 + 2 * samples.size());
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    // The RIFF size leaves out its own 8-byte tag and size field, so the 58-byte file states 50.
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(U16(b, 20), 1);  // PCM
    EXPECT_EQ(U16(b, 22), 1);  // mono
    EXPECT_EQ(U32(b, 24), 22050u);
    // Bytes per second: 22050 frames of one channel at 2 bytes each.
    EXPECT_EQ(U32(b, 28), 44100u);
    EXPECT_EQ(U16(b, 34), 16);
    EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
    EXPECT_EQ(U32(b, 40), 2 * samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The cast to a signed 16-bit value restores the sign: -1.0 is stored as 0x8001, which U16
        // reads as 32769 and the cast turns into -32767. The tolerance of one step accepts either
        // way of rounding 0.5.
        const float read = float(std::int16_t(U16(b, 44 + 2 * i))) / 32767.0f;
        EXPECT_NEAR(read, std::clamp(samples[i], -1.0f, 1.0f), 1.0f / 32767) << i;
    }
}

TEST_F(WriteWavTest, AFolderThatIsNotThereGivesOneClearError) {
    LogCapture log;
    auto clip = audio::Clip::Create("test", 22050, std::vector<float>(100, 0.1f));
    const fs::path path = dir / "missing" / "test.wav";
    EXPECT_FALSE(audio::WriteWav(*clip, path.string()));
    EXPECT_FALSE(fs::exists(path));
    // One failure must give one line, and it has to name the path so that the user can tell which
    // folder is absent.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(path.string()), std::string::npos) << log.lines()[0];
}

TEST_F(WriteWavTest, EverySynthesizedSoundCanBeWrittenForListening) {
    const char* wanted = std::getenv("KD_AUDIO_WAV_DIR");
    // An empty variable counts as unset. The fallback is the fixture's folder, which TearDown
    // removes; a folder named by the user is left alone.
    const fs::path out = wanted && *wanted ? fs::path(wanted) : dir;
    fs::create_directories(out);
    for (std::string_view name : audio::SynthClipNames()) {
        auto clip = audio::SynthesizeClip(name);
        ASSERT_NE(clip, nullptr) << name;
        const fs::path path = out / (std::string(name) + ".wav");
        ASSERT_TRUE(audio::WriteWav(*clip, path.string())) << name;
        EXPECT_EQ(fs::file_size(path), 44 + 2 * clip->frameCount()) << name;
    }
}

}  // namespace
