// A run recorded in the game's window plays back in a standard player. The whole game boots
// with its desktop recorder in a window on a virtual screen (Xvfb) and runs at the wall clock's
// pace as the desktop game does; the autopilot plays; the main page's record handler starts the
// recording once the run is under way, a minute of run goes by, the stop and upload handlers end
// and share it, and ffprobe reads the shared file under the videos folder. The machine may be
// loaded: the recorder drops frames rather than hold the run back, so the length is read from
// the container and the count of frames is only bounded. The game's sound, played on the dummy
// output as on a sound card, is the file's sound track, as long as the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/Autopilot.h"
#include "app/GameHost.h"
#include "core/Modules.h"
#include "pages/PageMainGame.h"
#include "platform/device/OpenAddress.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/SdlEvents.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Window.h"
#include "platform/sdk/recording/DesktopRecorder.h"
#include "services/Recorder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kRecordSeconds = 60;

bool Have(const char* program) {
    return std::system(("command -v " + std::string(program) + " > /dev/null 2>&1").c_str()) == 0;
}

// An X server of the canvas's size on the first free display from :120, for this test alone.
class VirtualScreen {
public:
    VirtualScreen() {
        int display = 120;
        while (fs::exists("/tmp/.X" + std::to_string(display) + "-lock"))
            ++display;
        name_ = ":" + std::to_string(display);
        pid_ = ::fork();
        if (pid_ == 0) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            ::execlp("Xvfb", "Xvfb", name_.c_str(), "-screen", "0", "480x800x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(display);
        for (int i = 0; i < 200 && pid_ > 0 && !fs::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ready_ = pid_ > 0 && fs::exists(socket) && ::waitpid(pid_, nullptr, WNOHANG) == 0;
    }
    ~VirtualScreen() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    bool ready() const { return ready_; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

// ffprobe's key=value lines for the first stream of a kind (v, a) and the file.
std::map<std::string, std::string> Probe(const fs::path& file, const char* kind = "v") {
    const std::string command = std::string("ffprobe -v error -select_streams ") + kind +
                                ":0 -show_entries "
                                "stream=codec_name,width,height,r_frame_rate,nb_read_frames,sample_rate,"
                                "channels:format=duration:format_tags "
                                "-count_frames -of default=noprint_wrappers=1 '" +
                                file.string() + "'";
    std::map<std::string, std::string> out;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        const auto eq = text.find('=');
        if (eq != std::string::npos) out[text.substr(0, eq)] = text.substr(eq + 1);
    }
    ::pclose(pipe);
    return out;
}

// The file's sound track decoded by ffmpeg: mono samples at its own rate.
std::vector<float> DecodedSound(const fs::path& file) {
    const std::string command = "ffmpeg -v error -i '" + file.string() + "' -map 0:a:0 -ac 1 -f f32le -";
    std::vector<float> samples;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return samples;
    float block[4096];
    std::size_t got;
    while ((got = std::fread(block, sizeof(float), 4096, pipe)) > 0)
        samples.insert(samples.end(), block, block + got);
    ::pclose(pipe);
    return samples;
}

// Distinct colours (5 bits a channel) in a picture.
int Colours(const render::Image& image) {
    std::vector<bool> seen(1 << 15);
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.Pixel(x, y);
            const int key = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
            if (!seen[std::size_t(key)]) {
                seen[std::size_t(key)] = true;
                ++count;
            }
        }
    return count;
}

// The desktop game's own loop, one frame: events, the autopilot, the step, the picture, and the
// pause up to the game's frame rate.
class WindowedGame {
public:
    explicit WindowedGame(app::GameHost& host) : host_(host) {}

    void Frame() {
        const Clock::time_point now = Clock::now();
        float dt = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        input::WindowEvents events;
        events.drawableWidth = host_.window()->DrawableSize().width;
        events.drawableHeight = host_.window()->DrawableSize().height;
        input::PumpSdlEvents(events);
        pilot_.BeforeFrame(dt);
        host_.Step(dt);
        host_.Draw();
        host_.window()->Swap();
        const float target = engine::Time::targetFrameRate > 0 ? 1.0f / engine::Time::targetFrameRate : 0;
        const float spent = std::chrono::duration<float>(Clock::now() - now).count();
        if (target > spent) std::this_thread::sleep_for(std::chrono::duration<float>(target - spent));
    }
    // Frames until `done` holds or `seconds` of wall clock went by; whether it held.
    template <class Done>
    bool RunUntil(Done done, double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() > end) return false;
            Frame();
        }
        return true;
    }

private:
    app::GameHost& host_;
    app::Autopilot pilot_;
    Clock::time_point last_ = Clock::now();
};

class RecordedRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Have("Xvfb")) GTEST_SKIP() << "Xvfb is missing (tools/install-deps.sh installs it)";
        if (!Have("ffprobe")) GTEST_SKIP() << "ffprobe is missing (tools/install-deps.sh installs ffmpeg)";
        root = fs::temp_directory_path() / ("kd-recorded-run-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        // Everything the recorder and the desktop keep goes under the test's own home.
        ::setenv("HOME", root.c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::setenv("XDG_VIDEOS_DIR", (root / "Videos").c_str(), 1);
        // No session bus runs here; without an address libdbus (SDL asks it for the screen saver)
        // would start one for the virtual screen.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (root / "no-bus").string()).c_str(), 1);
        screen = std::make_unique<VirtualScreen>();
        ASSERT_TRUE(screen->ready()) << "Xvfb did not start on " << screen->name();
        ::setenv("DISPLAY", screen->name().c_str(), 1);
        ::unsetenv("SDL_VIDEODRIVER");
        device::SetOpenAddressHook([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        host.reset();
        device::SetOpenAddressHook({});
        screen.reset();
        std::error_code ignored;
        if (!root.empty()) fs::remove_all(root, ignored);
    }

    fs::path root;
    std::unique_ptr<VirtualScreen> screen;
    std::unique_ptr<app::GameHost> host;
    std::vector<std::string> opened;
};

TEST_F(RecordedRun, AMinuteOfRunRecordedInTheWindowIsSharedAsAVideoThatPlaysAtItsLength) {
    app::Options options;
    options.dataDir = (root / "data").string();
    options.seed = 5;
    host = std::make_unique<app::GameHost>(options);
    std::string error;
    ASSERT_TRUE(host->Boot(error)) << error;
    ASSERT_TRUE(host->OpenWindow(true, error)) << error;
    render::test::KeepLoadedLibrariesMapped();
    // No window manager runs on the virtual screen: a focus change there is not the player's, and
    // the pause it would open would leave time out of the recording.
    input::Input::onFocusLost = nullptr;
    WindowedGame game(*host);

    ASSERT_TRUE(game.RunUntil(
        [] {
            return Modules::statusGame == StatusGame::menu && Recorder::Instance &&
                   Recorder::Instance->isEnable;
        },
        60))
        << "the menu or the recorder never came";
    auto* desktop = dynamic_cast<recording::DesktopRecorder*>(&recording::Backend());
    ASSERT_NE(desktop, nullptr) << "the windowed game records with the desktop recorder";
    Modules::gameGuide = "NO";
    ASSERT_TRUE(game.RunUntil([] { return Modules::statusGame == StatusGame::play; }, 60))
        << "the autopilot never started a run";

    PageMainGame* page = PageMainGame::Current();
    ASSERT_TRUE(page);
    page->ButtonRecord();
    ASSERT_EQ(page->statusRecord, 1);
    ASSERT_TRUE(Recorder::Instance->HasVideoToShare());
    const Clock::time_point started = Clock::now();
    // A crash opens the save-me offer, which stops the recording; the hero keeps a board under
    // it, so the run goes on for the whole minute.
    const auto keepBoard = [] {
        Modules::useSkis = true;
        Modules::totalSkis = 99;
    };
    game.RunUntil(
        [&] {
            keepBoard();
            return Clock::now() - started >= std::chrono::duration<double>(kRecordSeconds);
        },
        kRecordSeconds + 5);
    ASSERT_EQ(page->statusRecord, 1) << "the recording ended before the minute was up";
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    page->ButtonStopRecord();
    const double recorded = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_EQ(page->statusRecord, 0);
    EXPECT_TRUE(Recorder::Instance->HasVideoToShare()) << "a stopped recording stays to be shared";

    page->ButtonUploadVideo(nullptr);
    // The share lands when the worker has finished the file and copied it: the upload notice.
    ASSERT_TRUE(game.RunUntil([] { return !Recorder::Instance->isAvailableVideo; }, 120))
        << "the shared video never landed";
    const fs::path shared = desktop->lastShared();
    ASSERT_FALSE(shared.empty());
    EXPECT_EQ(shared.parent_path(), root / "Videos" / "Kestrovan Dash");
    ASSERT_TRUE(fs::exists(shared));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "file://" + (root / "Videos").string() + "/Kestrovan%20Dash")
        << "the folder is shown";

    const auto probe = Probe(shared);
    ASSERT_TRUE(probe.count("duration")) << "ffprobe could not read " << shared;
    if (desktop->codec().encoder == "libx264") {
        EXPECT_EQ(probe.at("codec_name"), "h264");
    }
    EXPECT_EQ(probe.at("width"), "480");
    EXPECT_EQ(probe.at("height"), "800");
    EXPECT_EQ(probe.at("r_frame_rate"), "30/1");
    const double duration = std::stod(probe.at("duration"));
    EXPECT_NEAR(duration, recorded, 1.0);
    // A loaded machine (or the sanitizer build) draws fewer frames than the video's 30 a second;
    // the file holds those drawn in time, never more than 30 a second.
    const int frames = std::stoi(probe.at("nb_read_frames"));
    EXPECT_LE(frames, int(duration * 30) + 2);
    EXPECT_GE(frames, int(duration * 2)) << desktop->droppedFrames() << " frames dropped";
    EXPECT_EQ(probe.at("TAG:title"), "Kestrovan Dash");

    // Half way through, the picture is the run: the world in many colours, not a blank frame.
    const fs::path still = root / "still.png";
    const std::string grab = "ffmpeg -v error -y -ss " + std::to_string(duration / 2) + " -i '" +
                             shared.string() + "' -frames:v 1 '" + still.string() + "'";
    ASSERT_EQ(std::system(grab.c_str()), 0);
    const std::optional<render::Image> picture = render::Image::Load(still.string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 480);
    EXPECT_GT(Colours(*picture), 200);

    // The game's own sound is in the file: a track as long as the picture, and not silence (the
    // run's music and its pickups).
    const auto sound = Probe(shared, "a");
    ASSERT_TRUE(sound.count("codec_name"))
        << "no sound track in " << shared
        << " (with no sound card, SDL_AUDIODRIVER=dummy gives the game an output)";
    EXPECT_EQ(sound.at("codec_name"), "aac");
    EXPECT_EQ(sound.at("channels"), "1");
    const int rate = std::stoi(sound.at("sample_rate"));
    EXPECT_EQ(rate, desktop->soundRate());
    const std::vector<float> heard = DecodedSound(shared);
    const double soundSeconds = double(heard.size()) / rate;
    EXPECT_NEAR(soundSeconds, duration, 0.5);
    float peak = 0;
    for (float v : heard)
        peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.05f) << "the sound track is silent";
    std::printf(
        "recorded %.2f s: %s s in the file, %d frames (%d dropped at the hand-off), %.2f s of sound "
        "at %d Hz, peak %.2f\n",
        recorded, probe.at("duration").c_str(), frames, desktop->droppedFrames(), soundSeconds, rate,
        double(peak));
}

}  // namespace
