// The progression pages drawn by the game itself and kept as screenshots: the shop and its
// upgrades, both tabs of the character page with the preview turning, an opened mystery box and
// the settings dialog; and the settings that change what the world looks like (the curved world,
// the level of effects) shown by the pictures before and after.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/GameHost.h"
#include "app/SceneQueries.h"
#include "core/Modules.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTestSupport.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Area {
    int x0, y0, x1, y1;  // canvas units from the top left
};

// Pixels of `image` in the area that `match` accepts.
int Count(const render::Image& image, Area a, const std::function<bool(const std::uint8_t*)>& match) {
    const float sx = float(image.width) / 480, sy = float(image.height) / 800;
    int count = 0;
    for (int y = int(a.y0 * sy); y < int(a.y1 * sy); ++y)
        for (int x = int(a.x0 * sx); x < int(a.x1 * sx); ++x)
            if (match(image.Pixel(x, y))) ++count;
    return count;
}

bool Near(const std::uint8_t* p, int r, int g, int b) {
    return std::abs(p[0] - r) <= 40 && std::abs(p[1] - g) <= 40 && std::abs(p[2] - b) <= 40;
}

// Pixels that differ clearly between two pictures of the same size, in the area.
int Changed(const render::Image& a, const render::Image& b, Area area) {
    const float sx = float(a.width) / 480, sy = float(a.height) / 800;
    int count = 0;
    for (int y = int(area.y0 * sy); y < int(area.y1 * sy); ++y)
        for (int x = int(area.x0 * sx); x < int(area.x1 * sx); ++x) {
            const std::uint8_t *p = a.Pixel(x, y), *q = b.Pixel(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++count;
        }
    return count;
}

class ProgressionScreens : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kd-progress-XXXXXX";
        data = ::mkdtemp(tmpl);
        app::Options options;
        options.headless = true;
        options.dataDir = data.string();
        options.seed = 7;
        render::test::UseOffscreenDriverWithoutDisplay();
        host = std::make_unique<app::GameHost>(options);
        std::string error;
        ASSERT_TRUE(host->Boot(error)) << error;
        Wait(5);
        if (host->OpenWindow(false, error))
            render::test::KeepLoadedLibrariesMapped();
        else
            windowError = error;
        std::filesystem::create_directories(KD_SCREENSHOT_DIR);
    }
    void TearDown() override {
        host.reset();
        std::filesystem::remove_all(data);
    }
    void Wait(float seconds) {
        for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i)
            host->Step(kFrame);
    }
    void Click(const char* name, float then = 0.6f) {
        std::string error;
        ASSERT_TRUE(app::ClickButtonNamed(name, error)) << error;
        Wait(then);
    }
    // Saves screenshots/<name>.png and reads it back.
    std::optional<render::Image> Shot(const std::string& name) {
        const std::string file = std::string(KD_SCREENSHOT_DIR) + "/" + name + ".png";
        std::string error;
        if (!host->Screenshot(file, error)) return std::nullopt;
        std::optional<render::Image> image = render::Image::Load(file);
        EXPECT_TRUE(image && image->channels >= 3) << file;
        return image;
    }

    std::filesystem::path data;
    std::unique_ptr<app::GameHost> host;
    std::string windowError;
};

const auto kGreenButton = [](const std::uint8_t* p) { return Near(p, 28, 122, 56); };
const auto kHoodie = [](const std::uint8_t* p) { return p[1] > 45 && p[1] > p[0] + 25 && p[1] > p[2] + 15; };
const auto kGold = [](const std::uint8_t* p) { return p[0] > 200 && p[1] > 150 && p[2] < 120; };

TEST_F(ProgressionScreens, TheShopTheCharacterPageAnOpenedBoxAndTheSettings) {
    if (!windowError.empty()) GTEST_SKIP() << "no GL context here: " << windowError;
    Modules::totalCoin = 10000;
    Click("ButtonShopClick");
    auto shop = Shot("shop");
    ASSERT_TRUE(shop);
    EXPECT_GT(Count(*shop, {340, 200, 470, 700}, kGreenButton), 15000) << "four green buy buttons";
    EXPECT_GT(Count(*shop, {340, 200, 470, 700}, kGold), 300) << "their prices";
    Click("ButtonUpgradesClick");
    auto upgrades = Shot("shop-upgrades");
    ASSERT_TRUE(upgrades);
    EXPECT_GT(Count(*upgrades, {340, 180, 470, 640}, kGreenButton), 15000) << "six upgrade buttons";
    Click("ButtonGoHomeClick");

    Click("ButtonHeroClick", 1);
    auto heroes = Shot("cast-characters");
    ASSERT_TRUE(heroes);
    const Area preview{0, 170, 250, 500};
    EXPECT_GT(Count(*heroes, preview, kHoodie), 1500) << "the first character's green hoodie";
    Wait(1);
    auto turned = Shot("cast-characters-turned");
    ASSERT_TRUE(turned);
    EXPECT_GT(Changed(*heroes, *turned, preview), 400) << "the preview turns";
    EXPECT_LT(Changed(*heroes, *turned, {250, 170, 480, 800}), 50) << "nothing else moves";
    Click("ButtonBuySkisClick", 1);
    auto boards = Shot("cast-boards");
    ASSERT_TRUE(boards);
    const auto orangeBoard = [](const std::uint8_t* p) {
        return p[0] > 200 && p[1] > 90 && p[1] < 170 && p[2] < 80;
    };
    EXPECT_GT(Count(*boards, preview, orangeBoard), 400) << "the character on the orange first board";
    Click("ButtonGoHomeClick");

    Click("ButtonShopClick");
    Click("ButtonBuyItemClick");
    Click("BuyChestBox");
    Click("TapScene", 1.5f);
    auto box = Shot("box-open");
    ASSERT_TRUE(box);
    EXPECT_GT(Count(*box, {20, 500, 460, 600}, kGold), 800) << "the reward's title";
    Click("TapScene");
    Click("ButtonGoHomeClick");

    Click("ButtonSettingClick", 1);
    auto settings = Shot("settings");
    ASSERT_TRUE(settings);
    EXPECT_GT(Count(*settings, {260, 130, 450, 520}, kGreenButton), 30000) << "the value buttons";
}

TEST_F(ProgressionScreens, TheCurvedWorldAndTheLevelOfEffectsChangeWhatIsDrawn) {
    if (!windowError.empty()) GTEST_SKIP() << "no GL context here: " << windowError;
    const Area ahead{0, 60, 480, 420};  // the road far ahead and the roadside
    auto curved = Shot("world-curved");
    ASSERT_TRUE(curved);
    Click("ButtonSettingClick", 1);
    Click("ButtonCurvedWorld");
    Click("ButtonCloseMessage");
    auto flat = Shot("world-flat");
    ASSERT_TRUE(flat);
    EXPECT_GT(Changed(*curved, *flat, ahead), 5000) << "the world no longer bends away";

    // The roadside dressing goes at the next rebuild of the world, as after a run: two runs from
    // the same starting point, seen a few seconds in.
    const Area roadside{0, 60, 480, 360};
    Click("ClickPlayGame", 4);
    auto high = Shot("world-effects-high");
    ASSERT_TRUE(high);
    if (MainPageSeam* page = Modules::MainPage()) page->ResetGame();
    Wait(1);
    Click("ButtonSettingClick", 1);
    Click("ButtonReducedEffects");  // high to low
    Click("ButtonCloseMessage");
    ASSERT_EQ(Modules::reducedEffect, 2);
    if (MainPageSeam* page = Modules::MainPage()) page->ResetGame();
    Wait(1);
    Click("ClickPlayGame", 4);
    auto low = Shot("world-effects-low");
    ASSERT_TRUE(low);
    EXPECT_GT(Changed(*low, *high, roadside), 8000) << "the buildings beside the road are gone";
}

}  // namespace
