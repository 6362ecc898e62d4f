// The recorder reaches FFmpeg through the video module, loaded the first time the player records.
// A module that is missing or is not the one the game needs leaves recording off, said in one
// line, and nothing else changes; a good one is not mapped before it is wanted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/LayerLog.h"
#include "platform/sdk/recording/DesktopRecorder.h"

using namespace recording;

namespace {

std::filesystem::path TestFolder() {
    return std::filesystem::temp_directory_path() /
           ("kd_video_module_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

bool Mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(library) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(VideoModule, AMissingOrWrongModuleLeavesRecordingOffInOneLine) {
    const std::filesystem::path root = TestFolder();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    const std::filesystem::path notALibrary = root / "kestrovan-video.so";
    std::ofstream(notALibrary) << "not a library\n";

    const struct {
        const char* name;
        std::filesystem::path module;
        bool readyAtStart;  // only whether the file is there is known before the first recording
        const char* says;
    } cases[] = {
        {"missing", root / "nowhere" / "kestrovan-video.so", false, "is missing"},
        {"not a library", notALibrary, true, "cannot be loaded"},
        {"no factory", KD_NO_FACTORY_MODULE, true, "has no KdVideoModule"},
        {"another version", KD_OTHER_VERSION_MODULE, true, "another version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        engine::LogSink old =
            engine::SetLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
        {
            DesktopRecorder::Options options;
            options.workFolder = root / "work";
            options.videosFolder = root / "Videos";
            options.videoModule = c.module;
            double now = 10;
            options.clock = [&now] { return now; };
            DesktopRecorder recorder(options);
            std::vector<bool> ready;
            recorder.SetListener({[&ready](bool on) { ready.push_back(on); }, {}, {}});
            recorder.Update();
            ASSERT_FALSE(ready.empty());
            EXPECT_EQ(ready.back(), c.readyAtStart);

            // The player presses record twice; the frames and the mix go on arriving.
            for (int attempt = 0; attempt < 2; ++attempt) {
                recorder.StartRecording();
                EXPECT_FALSE(recorder.IsRecording());
                now += 1;
                std::int64_t stamp = 0;
                EXPECT_FALSE(recorder.WantsFrame(stamp));
                const std::vector<std::uint8_t> picture(16 * 16 * 4, 200);
                recorder.TakeFrame(std::int64_t(1) << 40, picture.data(), 16, 16, 16 * 4);
                const float mix[64] = {};
                recorder.TakeMix(mix, 64);
                recorder.StopRecording();
                recorder.Update();
            }
            EXPECT_FALSE(ready.back()) << "the record button is told recording is off";
            EXPECT_TRUE(recorder.codec().encoder.empty());
            recorder.ShowShareDialog();
            recorder.WaitUntilIdle();
            recorder.Update();
            EXPECT_TRUE(recorder.lastRecording().empty());
        }
        engine::SetLogSink(std::move(old));
        int off = 0;
        for (const std::string& line : lines)
            if (line.find("recording is off") != std::string::npos) {
                ++off;
                EXPECT_NE(line.find(c.says), std::string::npos) << line;
            }
        EXPECT_EQ(off, 1) << "one line, however often the player presses record";
        EXPECT_FALSE(std::filesystem::exists(root / "work")) << "nothing was written";
    }
    std::filesystem::remove_all(root);
}

TEST(VideoModule, FfmpegIsMappedOnlyOnceTheEncoderIsWanted) {
    // CTest runs each case in a process of its own; by hand, an earlier case may have loaded it.
    if (Mapped("libavcodec")) GTEST_SKIP() << "FFmpeg was loaded by an earlier test of this process";
    const std::filesystem::path root = TestFolder();
    DesktopRecorder::Options options;
    options.workFolder = root / "work";
    options.videosFolder = root / "Videos";
    {
        DesktopRecorder recorder(options);
        recorder.Update();
        EXPECT_FALSE(Mapped("libavcodec")) << "a recorder that has not recorded leaves FFmpeg unloaded";
        EXPECT_FALSE(Mapped(kVideoModuleFileName));
        EXPECT_FALSE(recorder.codec().encoder.empty()) << "the module beside the program gives an encoder";
        EXPECT_TRUE(Mapped(kVideoModuleFileName));
        EXPECT_TRUE(Mapped("libavcodec"));
    }
    std::filesystem::remove_all(root);
}
