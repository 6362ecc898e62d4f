// One session played in a real window on a virtual screen by tools/play-session.sh (menu, the
// guide, a pause, a crash and a revival, a second crash, the score page, back to the menu, an
// upgrade bought in the shop, a character bought and chosen, a run with it), and its eight
// screenshots checked for what each screen must show.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include "platform/render/Image.h"

namespace {

struct Rgb {
    int r, g, b;
};

// Pixels within 40 of `colour` on every channel, in a rectangle of the 480 x 800 canvas given
// from the top left.
int Count(const render::Image& image, Rgb colour, int x0, int y0, int x1, int y1) {
    const float sx = float(image.width) / 480, sy = float(image.height) / 800;
    int count = 0;
    for (int y = int(y0 * sy); y < int(y1 * sy); ++y)
        for (int x = int(x0 * sx); x < int(x1 * sx); ++x) {
            const std::uint8_t* p = image.Pixel(x, y);
            if (std::abs(p[0] - colour.r) <= 40 && std::abs(p[1] - colour.g) <= 40 &&
                std::abs(p[2] - colour.b) <= 40)
                ++count;
        }
    return count;
}

// Bright red and green, little blue: the gold of titles, coins and keys.
int Gold(const render::Image& image, int x0, int y0, int x1, int y1) {
    const float sx = float(image.width) / 480, sy = float(image.height) / 800;
    int count = 0;
    for (int y = int(y0 * sy); y < int(y1 * sy); ++y)
        for (int x = int(x0 * sx); x < int(x1 * sx); ++x) {
            const std::uint8_t* p = image.Pixel(x, y);
            if (p[0] > 200 && p[1] > 120 && p[2] < 120) ++count;
        }
    return count;
}

const Rgb kButtonGreen{28, 122, 56};
const Rgb kButtonOrange{180, 85, 10};
const Rgb kButtonBlue{30, 105, 200};
const Rgb kButtonRed{190, 40, 40};
const Rgb kCard{26, 36, 74};
const Rgb kWhite{236, 240, 255};

std::string ReadAll(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(PlaySession, AWindowedSessionShowsTheMenuARunThePauseTheSaveMeOfferTheScorePageAndTheShop) {
    const std::string log = std::string(KD_BUILD_DIR) + "/play-session.log";
    const std::string command = "bash '" + std::string(KD_SOURCE_DIR) + "/tools/play-session.sh' '" +
                                KD_BUILD_DIR + "' > '" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 77) GTEST_SKIP() << ReadAll(log);
    ASSERT_EQ(code, 0) << ReadAll(log);

    // The house banner keeps the top 50 of the screen: what the pages anchor to the top lies 50
    // lower than without it, what they centre 25 lower.
    const auto check = [](const char* name, const std::function<void(const render::Image&)>& expect) {
        SCOPED_TRACE(name);
        std::optional<render::Image> image =
            render::Image::Load(std::string(KD_SCREENSHOT_DIR) + "/session-" + name + ".png");
        ASSERT_TRUE(image);
        ASSERT_GE(image->channels, 3);
        expect(*image);
    };
    check("menu", [](const render::Image& i) {
        EXPECT_GT(Gold(i, 40, 90, 440, 140), 800) << "the title's lettering";
        EXPECT_GT(Count(i, kButtonGreen, 20, 704, 160, 768), 5000) << "the hero button";
        EXPECT_GT(Count(i, kButtonOrange, 170, 704, 310, 768), 5000) << "the shop button";
        EXPECT_GT(Count(i, kButtonBlue, 320, 704, 460, 768), 5000) << "the online button";
        EXPECT_GT(Gold(i, 100, 600, 380, 650), 300) << "tap to play";
    });
    check("run", [](const render::Image& i) {
        EXPECT_GT(Gold(i, 316, 126, 348, 158), 300) << "the coin of the run's counter";
        EXPECT_LT(Count(i, kButtonGreen, 0, 0, 480, 800), 2000) << "no menu buttons and no dialog";
        EXPECT_LT(Gold(i, 52, 200, 74, 600), 100) << "no dialog's gold edge";
    });
    check("pause", [](const render::Image& i) {
        EXPECT_GT(Count(i, kButtonGreen, 190, 315, 290, 415), 7000) << "the round resume button";
        EXPECT_GT(Count(i, kButtonRed, 120, 520, 360, 560), 7000) << "the home button";
        EXPECT_GT(Gold(i, 215, 230, 265, 280), 600) << "the pause sign";
        EXPECT_GT(Count(i, kCard, 70, 205, 410, 645), 20000) << "the dialog's card";
    });
    check("saveme", [](const render::Image& i) {
        EXPECT_GT(Count(i, kButtonGreen, 150, 305, 330, 485), 12000) << "the key button and its ring";
        EXPECT_GT(Gold(i, 160, 230, 320, 280), 500) << "the title";
        EXPECT_GT(Gold(i, 215, 345, 265, 400), 300) << "the key on the button";
        EXPECT_LT(Count(i, kButtonRed, 120, 520, 360, 560), 500) << "not the pause dialog";
    });
    check("score", [](const render::Image& i) {
        EXPECT_GT(Gold(i, 20, 85, 460, 145), 1500) << "NEW HIGH SCORE";
        EXPECT_GT(Count(i, kWhite, 140, 160, 340, 250), 800) << "the best score";
        EXPECT_GT(Count(i, kWhite, 100, 700, 380, 750), 300) << "tap to continue";
        EXPECT_LT(Count(i, kCard, 70, 290, 410, 560), 3000) << "no dialog over the page";
    });
    // The third character wears a yellow shirt; the first, a green hoodie.
    const Rgb kShirt{205, 165, 40};
    check("shop", [](const render::Image& i) {
        EXPECT_GT(Count(i, kButtonOrange, 14, 160, 238, 212), 8000) << "the buy-items tab";
        EXPECT_GT(Count(i, kButtonGreen, 76, 274, 94, 282), 30) << "the jetpack's bar a tenth full";
        EXPECT_LT(Count(i, kButtonGreen, 110, 274, 270, 282), 20) << "and no more";
    });
    check("characters", [&](const render::Image& i) {
        EXPECT_GT(Count(i, kShirt, 20, 170, 250, 500), 1500) << "the third character in the preview";
        EXPECT_GT(Count(i, kButtonGreen, 262, 458, 456, 510), 6000) << "its button says it is chosen";
    });
    check("newhero", [&](const render::Image& i) {
        EXPECT_GT(Gold(i, 316, 126, 348, 158), 300) << "a run";
        EXPECT_GT(Count(i, kShirt, 180, 500, 300, 660), 100) << "run by the third character";
    });
}
