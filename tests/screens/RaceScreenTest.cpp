// The two-player race as the players see it, in English, Arabic, Japanese, German and
// Vietnamese: the find-opponent dialog counting down, a race with the opponent's live picture in
// the banner, and the result dialog. Two headless games race through a kestrovan-roomd on
// loopback; the pictures are kept as screenshots/race-*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../app/LiveConsole.h"
#include "../app/RoomServerProcess.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTestSupport.h"

namespace {

std::vector<std::string> Args(const std::string& name, const std::string& language, int seed,
                              const RoomServerProcess& server) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("kd-race-screen-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    return {"--data",        data.string(),   "--seed",      std::to_string(seed),
            "--device-lang", language,        "--device-id", "screen" + name + "00000",
            "--room-server", server.address()};
}

// Distinct colours in a rectangle given in canvas units from the top left: a live picture of the
// world has many, an empty panel a few.
int Colours(const render::Image& image, int x0, int y0, int x1, int y1) {
    const float sx = float(image.width) / 480, sy = float(image.height) / 800;
    std::vector<bool> seen(1 << 15);
    int count = 0;
    for (int y = int(y0 * sy); y < int(y1 * sy); ++y)
        for (int x = int(x0 * sx); x < int(x1 * sx); ++x) {
            const std::uint8_t* p = image.Pixel(x, y);
            const int key = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
            if (!seen[std::size_t(key)]) {
                seen[std::size_t(key)] = true;
                ++count;
            }
        }
    return count;
}

std::string Shot(LiveConsole& game, const std::string& name) {
    std::filesystem::create_directories(KD_SCREENSHOT_DIR);
    const std::string file = std::string(KD_SCREENSHOT_DIR) + "/" + name + ".png";
    const std::string answer = game("screenshot " + file);
    return answer == "ok" ? file : "";
}

class RaceScreen : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(RaceScreen, TheCountdownTheLivePictureAndTheResult) {
    const std::string language = GetParam();
    render::test::UseOffscreenDriverWithoutDisplay();
    RoomServerProcess server;
    LiveConsole ann(Args("ann", language, 3, server));
    LiveConsole bob(Args("bob", language, 8, server));
    for (LiveConsole* g : {&ann, &bob}) {
        ASSERT_EQ((*g)("wait 5"), "ok");
        ASSERT_EQ((*g)("set totalWin 2"), "ok");  // the win is the third: its title and bonus show
    }
    // Ann's window first: if there is no GL here, there is nothing to look at.
    if (Shot(ann, "race-menu-" + language).empty()) GTEST_SKIP() << "no GL context here";

    // Ann finds no open room and makes one; Bob asks only once the service has confirmed it, or
    // on a busy machine both would ask at once and each wait in a room of their own.
    ASSERT_EQ(ann("click ButtonOnlineClick"), "ok");
    bool annWaits = false;
    for (int i = 0; i < 400 && !annWaits; ++i) {
        ann("wait 0.05");
        annWaits = ann("get listNamePlayer") != "";
    }
    ASSERT_TRUE(annWaits);
    ASSERT_EQ(bob("click ButtonOnlineClick"), "ok");
    const char* count = "text ContainMainGame/Dialogs/FindOpponentsBox/Panel/NumLoading";
    bool counting = false;
    for (int i = 0; i < 100 && !counting; ++i) {
        ann("wait 0.05");
        bob("wait 0.05");
        counting = bob(count) == "2";
    }
    ASSERT_TRUE(counting);
    const std::string countdown = Shot(bob, "race-countdown-" + language);
    ASSERT_FALSE(countdown.empty());

    bool running = false;
    for (int i = 0; i < 200 && !running; ++i) {
        ann("wait 0.05");
        bob("wait 0.05");
        running = ann("get statusGame") == "play" && bob("get statusGame") == "play";
    }
    ASSERT_TRUE(running);
    // Ann's view is drawn (her screenshot draws her render camera too), sent, and shown on Bob's.
    for (int i = 0; i < 6; ++i) {
        Shot(ann, "race-ann-" + language);
        ann("wait 0.12");
        bob("wait 0.12");
    }
    const std::string racing = Shot(bob, "race-live-" + language);
    ASSERT_FALSE(racing.empty());

    // Ann crashes (no one steers); Bob wins. Unsteered on the same world both would crash at the
    // same moment, so Bob is held back a little.
    for (int i = 0; i < 20; ++i) {
        ann("wait 0.05");
        bob("frames 1");
    }
    bool decided = false;
    for (int i = 0; i < 1200 && !decided; ++i) {
        ann("wait 0.1");
        bob("wait 0.1");
        decided = ann("find ContainMainGame/Dialogs/ResultOnlineBox") == "active" &&
                  bob("find ContainMainGame/Dialogs/ResultOnlineBox") == "active";
    }
    ASSERT_TRUE(decided);
    const std::string winner = ann.Int("winNow") == 1 ? "ann" : "bob";
    LiveConsole& won = winner == "ann" ? ann : bob;
    LiveConsole& lost = winner == "ann" ? bob : ann;
    const std::string resultWin = Shot(won, "race-result-win-" + language);
    const std::string resultLose = Shot(lost, "race-result-lose-" + language);

    const std::optional<render::Image> countImage = render::Image::Load(countdown);
    const std::optional<render::Image> liveImage = render::Image::Load(racing);
    const std::optional<render::Image> winImage = render::Image::Load(resultWin);
    const std::optional<render::Image> loseImage = render::Image::Load(resultLose);
    ASSERT_TRUE(countImage && liveImage && winImage && loseImage);
    // The dialog's two pictures and the count between them.
    EXPECT_GT(Colours(*countImage, 90, 280, 390, 460), 8);
    // The banner's live picture (top left of the run) shows the opponent's world.
    EXPECT_GT(Colours(*liveImage, 25, 130, 145, 290), 40) << "the opponent's live picture";
    // The result screen's backdrop: green behind the winner, red behind the loser.
    const std::uint8_t* win = winImage->Pixel(winImage->width / 12, winImage->height / 2);
    const std::uint8_t* lose = loseImage->Pixel(loseImage->width / 12, loseImage->height / 2);
    EXPECT_GT(int(win[1]), int(win[0]) + 40) << "a green backdrop behind the winner";
    EXPECT_GT(int(lose[0]), int(lose[1]) + 40) << "a red backdrop behind the loser";
}

INSTANTIATE_TEST_SUITE_P(Languages, RaceScreen,
                         ::testing::Values("English", "Arabic", "Japanese", "German", "Vietnamese"),
                         [](const auto& info) { return std::string(info.param); });
