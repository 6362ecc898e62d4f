// The main menu as the player first sees it, drawn by the game itself (SDL's offscreen driver
// when there is no display), saved as screenshots/menu.png and checked for its title and its
// tap-to-play caption.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameHost.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTestSupport.h"

namespace {

// Pixels of the game's gold lettering (bright red and green, little blue) in a rectangle given
// in canvas units from the top left.
int GoldPixels(const render::Image& image, int x0, int y0, int x1, int y1) {
    const float sx = float(image.width) / 480, sy = float(image.height) / 800;
    int count = 0;
    for (int y = int(y0 * sy); y < int(y1 * sy); ++y)
        for (int x = int(x0 * sx); x < int(x1 * sx); ++x) {
            const std::uint8_t* p = image.Pixel(x, y);
            if (p[0] > 200 && p[1] > 120 && p[2] < 120) ++count;
        }
    return count;
}

// Pixels of the hero's green hoodie (the first character stands on the menu).
int HoodiePixels(const render::Image& image, int x0, int y0, int x1, int y1) {
    const float sx = float(image.width) / 480, sy = float(image.height) / 800;
    int count = 0;
    for (int y = int(y0 * sy); y < int(y1 * sy); ++y)
        for (int x = int(x0 * sx); x < int(x1 * sx); ++x) {
            const std::uint8_t* p = image.Pixel(x, y);
            if (p[1] > 45 && p[1] > p[0] + 25 && p[1] > p[2] + 15) ++count;
        }
    return count;
}

}  // namespace

TEST(MenuScreen, TheMenuShowsTheTitleAndTapToPlay) {
    char tmpl[] = "/tmp/kd-menu-XXXXXX";
    const std::filesystem::path data = ::mkdtemp(tmpl);
    app::Options options;
    options.headless = true;
    options.dataDir = data.string();
    options.seed = 7;
    render::test::UseOffscreenDriverWithoutDisplay();
    app::GameHost host(options);
    std::string error;
    ASSERT_TRUE(host.Boot(error)) << error;
    // Past the loading screen (a second, then one terrain segment per fixed step) and the fade.
    for (int i = 0; i < 7 * 60; ++i)
        host.Step(1 / 60.0f);

    std::filesystem::create_directories(KD_SCREENSHOT_DIR);
    const std::string file = std::string(KD_SCREENSHOT_DIR) + "/menu.png";
    // The driver's own allocations stay visible to the leak checker once the window is open.
    if (host.OpenWindow(false, error)) render::test::KeepLoadedLibrariesMapped();
    if (!host.Screenshot(file, error)) {
        std::filesystem::remove_all(data);
        GTEST_SKIP() << "no GL context here: " << error;
    }
    std::optional<render::Image> image = render::Image::Load(file);
    std::filesystem::remove_all(data);
    ASSERT_TRUE(image);
    ASSERT_GE(image->channels, 3);
    EXPECT_GT(GoldPixels(*image, 40, 20, 420, 100), 800) << "the title's lettering";
    EXPECT_GT(GoldPixels(*image, 100, 580, 380, 660), 300) << "the tap-to-play caption";
    EXPECT_GT(HoodiePixels(*image, 150, 220, 330, 420), 1500) << "the hero stands in the middle of the menu";
}
