// The desktop recorder writes a video a standard player reads: ffprobe gives its length, size,
// frame rate and tags. Frames are generated and fed through the renderer's reader interface,
// and a tone through the sound system's, with a clock the test moves, so the lengths are exact.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numbers>
#include <sstream>
#include <string>

#include "platform/device/OpenAddress.h"
#include "platform/engine/LayerLog.h"
#include "platform/sdk/recording/DesktopRecorder.h"

using namespace recording;

namespace {

bool HaveFfprobe() {
    return std::system("ffprobe -version > /dev/null 2>&1") == 0;
}

// ffprobe's key=value lines for the first stream of a kind (v, a) and the file.
std::map<std::string, std::string> Probe(const std::filesystem::path& file, const char* kind = "v") {
    const std::string command = std::string("ffprobe -v error -select_streams ") + kind +
                                ":0 -show_entries "
                                "stream=codec_name,width,height,r_frame_rate,nb_read_frames,sample_rate,"
                                "channels:format=duration:format_tags "
                                "-count_frames -of default=noprint_wrappers=1 '" +
                                file.string() + "'";
    std::map<std::string, std::string> out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        const auto eq = text.find('=');
        if (eq != std::string::npos) out[text.substr(0, eq)] = text.substr(eq + 1);
    }
    pclose(pipe);
    return out;
}

// The file's sound track decoded by ffmpeg: mono samples at its own rate.
std::vector<float> DecodedSound(const std::filesystem::path& file) {
    const std::string command = "ffmpeg -v error -i '" + file.string() + "' -map 0:a:0 -ac 1 -f f32le -";
    std::vector<float> samples;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return samples;
    float block[4096];
    std::size_t got;
    while ((got = std::fread(block, sizeof(float), 4096, pipe)) > 0)
        samples.insert(samples.end(), block, block + got);
    pclose(pipe);
    return samples;
}

double Rms(const std::vector<float>& x, double from, double to, int rate) {
    const std::size_t a = std::size_t(from * rate), b = std::min(x.size(), std::size_t(to * rate));
    double sum = 0;
    for (std::size_t i = a; i < b; ++i)
        sum += double(x[i]) * x[i];
    return b > a ? std::sqrt(sum / double(b - a)) : 0;
}

constexpr int kMixRate = 48000;

class DesktopRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveFfprobe()) GTEST_SKIP() << "ffprobe is missing: install the ffmpeg package";
        root = std::filesystem::temp_directory_path() /
               ("kd_recording_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        device::SetOpenAddressHook([this](const std::string& url) { opened.push_back(url); });
        DesktopRecorder::Options options;
        options.workFolder = root / "work";
        options.videosFolder = root / "Videos";
        options.clock = [this] { return now; };
        recorder = std::make_unique<DesktopRecorder>(options);
        recorder->SetListener({[this](bool on) { ready = on; }, [this](int id) { uploads.push_back(id); },
                               [this](const Thumbnail& t) { thumbnails.push_back(t); }});
        recorder->Update();
    }
    void TearDown() override {
        recorder.reset();
        device::SetOpenAddressHook({});
        std::filesystem::remove_all(root);
    }

    // `seconds` of frames at 60 a second, as the game draws them; the picture moves and its rows
    // come bottom first, as GL hands them over.
    void Draw(double seconds, int width = 240, int height = 400) {
        std::vector<std::uint8_t> picture(std::size_t(width) * height * 4);
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) {
            std::int64_t stamp = 0;
            if (recorder->WantsFrame(stamp)) {
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        std::uint8_t* p = &picture[(std::size_t(y) * width + x) * 4];
                        p[0] = std::uint8_t(x + frame);
                        p[1] = std::uint8_t(y);
                        p[2] = std::uint8_t(frame * 3);
                        p[3] = 255;
                    }
                const std::ptrdiff_t row = std::ptrdiff_t(width) * 4;
                recorder->TakeFrame(stamp, picture.data() + row * (height - 1), width, height, -row);
                // Real frames come 1/60 s apart, time enough for the encoder; generated ones
                // would outrun it and be dropped, as a stalled encoder's frames are.
                recorder->WaitUntilIdle();
            }
            ++frame;
            now += 1.0 / 60;
            // The mixer's blocks of the frame: a 440 Hz tone at half level, `mixSpeed` times
            // as fast as the clock (0: the mix has stalled).
            std::vector<float> block(std::size_t(std::lround(mixSpeed * kMixRate / 60.0)));
            for (float& v : block)
                v = 0.5f * float(std::sin(2 * std::numbers::pi * 440 * double(mixed++) / kMixRate));
            if (!block.empty()) recorder->TakeMix(block.data(), int(block.size()));
            recorder->Update();
        }
    }
    void Settle() {
        recorder->WaitUntilIdle();
        recorder->Update();
    }

    std::filesystem::path root;
    double now = 1000;
    int frame = 0;
    double mixSpeed = 0;  // no sound unless a test mixes some
    std::int64_t mixed = 0;
    std::unique_ptr<DesktopRecorder> recorder;
    bool ready = false;
    std::vector<int> uploads;
    std::vector<Thumbnail> thumbnails;
    std::vector<std::string> opened;
};

}  // namespace

TEST_F(DesktopRecorderTest, RecordingPlaysBackWithItsLengthSizeAndFrameRate) {
    ASSERT_TRUE(ready);
    recorder->StartRecording();
    Draw(2.0);
    recorder->PauseRecording();
    EXPECT_TRUE(recorder->IsPaused());
    Draw(1.5);  // paused time is not in the video
    recorder->ResumeRecording();
    Draw(1.0);
    recorder->StopRecording();
    EXPECT_FALSE(recorder->IsRecording());
    Settle();

    ASSERT_FALSE(recorder->lastRecording().empty());
    const auto probe = Probe(recorder->lastRecording());
    EXPECT_EQ(probe.at("codec_name"),
              recorder->codec().encoder == "libx264" ? "h264" : probe.at("codec_name"));
    EXPECT_EQ(probe.at("width"), "240");
    EXPECT_EQ(probe.at("height"), "400");
    EXPECT_EQ(probe.at("r_frame_rate"), "30/1");
    EXPECT_EQ(probe.at("nb_read_frames"), "90");
    EXPECT_NEAR(std::stod(probe.at("duration")), 3.0, 0.05);
    EXPECT_EQ(recorder->droppedFrames(), 0);
}

TEST_F(DesktopRecorderTest, SharingSavesUnderTheVideosFolderWithTheMetadataAndRevealsIt) {
    recorder->ShowShareDialog();  // nothing recorded yet: nothing is saved
    Settle();
    EXPECT_TRUE(uploads.empty());

    recorder->StartRecording();
    Draw(1.0);
    recorder->SetMetadata("name", "Kestrovan Dash");
    recorder->SetMetadata("score", 1234.0f);
    recorder->ShowShareDialog();  // still recording: finished first
    Settle();

    ASSERT_EQ(uploads, std::vector<int>{1});
    const std::filesystem::path shared = recorder->lastShared();
    EXPECT_EQ(shared.parent_path(), root / "Videos" / "Kestrovan Dash");
    const auto probe = Probe(shared);
    EXPECT_EQ(probe.at("TAG:name"), "Kestrovan Dash");
    EXPECT_EQ(probe.at("TAG:title"), "Kestrovan Dash");
    EXPECT_EQ(probe.at("TAG:score"), "1234");
    EXPECT_NEAR(std::stod(probe.at("duration")), 1.0, 0.05);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "file://" + (root / "Videos").string() + "/Kestrovan%20Dash");

    // A second share of the same recording is a second file beside the first.
    recorder->ShowShareDialog();
    Settle();
    ASSERT_EQ(uploads, (std::vector<int>{1, 2}));
    EXPECT_NE(recorder->lastShared(), shared);
    EXPECT_TRUE(std::filesystem::exists(shared));

    recorder->PlayLastRecording();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_NE(opened[2].find(".mp4"), std::string::npos);
}

TEST_F(DesktopRecorderTest, FramesOfAnEarlierRecordingAndAfterStopAreNotRecorded) {
    recorder->StartRecording();
    std::int64_t stale = 0;
    ASSERT_TRUE(recorder->WantsFrame(stale));
    Draw(0.5);
    recorder->StartRecording();  // a new recording finishes the first
    std::vector<std::uint8_t> picture(64 * 64 * 4, 200);
    recorder->TakeFrame(stale, picture.data(), 64, 64, 64 * 4);  // the first one's frame, late
    Draw(0.5);
    recorder->StopRecording();
    std::int64_t stamp = 0;
    EXPECT_FALSE(recorder->WantsFrame(stamp));
    recorder->TakeFrame(stale, picture.data(), 64, 64, 64 * 4);
    Settle();
    const auto probe = Probe(recorder->lastRecording());
    EXPECT_EQ(probe.at("width"), "240");  // no 64 x 64 frame reached it
    EXPECT_EQ(probe.at("nb_read_frames"), "15");
}

TEST_F(DesktopRecorderTest, ThumbnailIsTheLastFrameRecorded) {
    recorder->TakeThumbnail();
    Settle();
    EXPECT_TRUE(thumbnails.empty());  // nothing recorded: no picture yet
    recorder->StartRecording();
    Draw(0.2, 32, 48);
    Settle();
    ASSERT_EQ(thumbnails.size(), 1u);  // the earlier ask is answered once there is a frame
    EXPECT_EQ(thumbnails[0].width, 32);
    EXPECT_EQ(thumbnails[0].height, 48);
    ASSERT_EQ(thumbnails[0].rgba.size(), 32u * 48 * 4);
    // The rows came bottom first: the picture's second row is the buffer's last but one.
    EXPECT_EQ(thumbnails[0].rgba[(1 * 32 + 0) * 4 + 1], 46);
    recorder->StopRecording();
}

// The game's mix is the recording's sound track, kept to the video's clock however the mix
// comes: what is mixed while paused is left out, a mix that stalls leaves silence, one that runs
// fast is cut back.
TEST_F(DesktopRecorderTest, SoundTrackIsTheMixHeardKeptToTheVideosLength) {
    struct Case {
        const char* name;
        double before, after;  // the mix's speed before the pause and after it
    };
    for (const Case& c : {Case{"steady", 1, 1}, Case{"stalls after the pause", 1, 0},
                          Case{"runs fast", 1.5, 1.5}, Case{"runs slow", 0.5, 0.5}}) {
        SCOPED_TRACE(c.name);
        recorder->MixFormat(kMixRate);
        recorder->StartRecording();
        mixSpeed = c.before;
        Draw(1.0);
        recorder->PauseRecording();
        mixSpeed = 1;
        Draw(0.5);  // heard by the player, not in the video
        recorder->ResumeRecording();
        mixSpeed = c.after;
        Draw(1.0);
        recorder->StopRecording();
        Settle();
        EXPECT_EQ(recorder->soundRate(), kMixRate);

        const auto sound = Probe(recorder->lastRecording(), "a");
        ASSERT_TRUE(sound.count("codec_name")) << "no sound track";
        EXPECT_EQ(sound.at("codec_name"), "aac");
        EXPECT_EQ(sound.at("sample_rate"), std::to_string(kMixRate));
        EXPECT_EQ(sound.at("channels"), "1");
        EXPECT_NEAR(std::stod(Probe(recorder->lastRecording()).at("duration")), 2.0, 0.05);
        const std::vector<float> heard = DecodedSound(recorder->lastRecording());
        EXPECT_NEAR(double(heard.size()) / kMixRate, 2.0, 0.03);
        // A tone at half level has an RMS of 0.35; AAC keeps it near that. A slow mix has
        // silence put in where it fell behind.
        if (c.before >= 1) {
            EXPECT_NEAR(Rms(heard, 0.1, 0.9, kMixRate), 0.35, 0.05);
        }
        if (c.after >= 1) {
            EXPECT_NEAR(Rms(heard, 1.1, 1.9, kMixRate), 0.35, 0.05);
        } else if (c.after == 0) {
            EXPECT_LT(Rms(heard, 1.3, 1.9, kMixRate), 0.01) << "a stalled mix is silence";
        }
    }
}

TEST_F(DesktopRecorderTest, WithNoMixTheVideoHasNoSoundTrack) {
    recorder->MixFormat(kMixRate);
    recorder->MixFormat(0);  // the sound device went away
    recorder->StartRecording();
    mixSpeed = 1;  // a late block from the gone mixer is not recorded either
    Draw(1.0);
    recorder->StopRecording();
    Settle();
    EXPECT_EQ(recorder->soundRate(), 0);
    EXPECT_NEAR(std::stod(Probe(recorder->lastRecording()).at("duration")), 1.0, 0.05);
    EXPECT_FALSE(Probe(recorder->lastRecording(), "a").count("codec_name"));
}
