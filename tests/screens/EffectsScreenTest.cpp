// The run's particle effects drawn by the game itself: a run crashes, the player revives, and a
// fifth of a second later the revival's gold and light stand round the hero
// (screenshots/effects-revival.png). The same frame with the effect hidden
// (effects-revival-off.png) must differ there, and only the effect may make the difference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameHost.h"
#include "app/SceneQueries.h"
#include "core/Modules.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTestSupport.h"

namespace {

// Steps until `done` holds, at most `seconds` of game time; false when it never did.
template <class Done>
bool StepUntil(app::GameHost& host, float seconds, Done done) {
    for (int i = 0; i < int(seconds * 60); ++i) {
        if (done()) return true;
        host.Step(1 / 60.0f);
    }
    return done();
}

struct Difference {
    int changed = 0;        // pixels that differ clearly between the two pictures
    int warmerInFirst = 0;  // of those, pixels brighter in the first and gold or white there
};

// Compares a rectangle given in canvas units from the top left.
Difference Compare(const render::Image& on, const render::Image& off, int x0, int y0, int x1, int y1) {
    const float sx = float(on.width) / 480, sy = float(on.height) / 800;
    Difference d;
    for (int y = int(y0 * sy); y < int(y1 * sy); ++y)
        for (int x = int(x0 * sx); x < int(x1 * sx); ++x) {
            const std::uint8_t* a = on.Pixel(x, y);
            const std::uint8_t* b = off.Pixel(x, y);
            const int dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
            if (std::abs(dr) + std::abs(dg) + std::abs(db) < 60) continue;
            ++d.changed;
            if (dr + dg + db > 0 && a[0] >= a[2] && a[1] >= a[2]) ++d.warmerInFirst;
        }
    return d;
}

}  // namespace

TEST(EffectsScreen, TheRevivalShowsItsParticlesRoundTheHero) {
    char tmpl[] = "/tmp/kd-effects-XXXXXX";
    const std::filesystem::path data = ::mkdtemp(tmpl);
    app::Options options;
    options.headless = true;
    options.dataDir = data.string();
    options.seed = 5;  // the hero, left in the middle lane, crashes within a few seconds
    render::test::UseOffscreenDriverWithoutDisplay();
    app::GameHost host(options);
    std::string error;
    ASSERT_TRUE(host.Boot(error)) << error;
    ASSERT_TRUE(StepUntil(host, 10, [] { return app::ObjectState("ContainMainGame") == "active"; }));
    for (int i = 0; i < 5 * 60; ++i)
        host.Step(1 / 60.0f);

    Modules::gameGuide = "NO";
    Modules::totalKey = 5;
    ASSERT_TRUE(app::ClickButtonNamed("ClickPlayGame", error)) << error;
    ASSERT_TRUE(StepUntil(host, 5, [] { return Modules::statusGame == StatusGame::play; }));
    ASSERT_TRUE(StepUntil(host, 60, [] { return Modules::statusGame == StatusGame::over; })) << "no crash";
    ASSERT_TRUE(StepUntil(host, 4, [] {
        return app::ObjectState("ContainMainGame/Dialogs/MesSaveMeBox") == "active";
    })) << "no save-me offer";
    ASSERT_TRUE(app::ClickButtonNamed("ButtonSaveMeClick", error)) << error;
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    for (int i = 0; i < 12; ++i)
        host.Step(1 / 60.0f);

    std::filesystem::create_directories(KD_SCREENSHOT_DIR);
    const std::string onFile = std::string(KD_SCREENSHOT_DIR) + "/effects-revival.png";
    const std::string offFile = std::string(KD_SCREENSHOT_DIR) + "/effects-revival-off.png";
    if (host.OpenWindow(false, error)) render::test::KeepLoadedLibrariesMapped();
    if (!host.Screenshot(onFile, error)) {
        std::filesystem::remove_all(data);
        GTEST_SKIP() << "no GL context here: " << error;
    }
    // The same moment (drawing runs no game time) with the revival's effect hidden.
    engine::GameObject* effect = Modules::parReborn.get();
    ASSERT_NE(effect, nullptr) << "the revival has no effect bound";
    effect->SetActive(false);
    ASSERT_TRUE(host.Screenshot(offFile, error)) << error;
    effect->SetActive(true);
    std::filesystem::remove_all(data);

    std::optional<render::Image> on = render::Image::Load(onFile);
    std::optional<render::Image> off = render::Image::Load(offFile);
    ASSERT_TRUE(on && off);
    ASSERT_GE(on->channels, 3);
    // Round the hero (the lower middle of the picture) the effect changes many pixels, most of
    // them towards its gold and white.
    const Difference nearHero = Compare(*on, *off, 90, 330, 390, 760);
    EXPECT_GT(nearHero.changed, 1500) << "the revival's particles are not drawn";
    EXPECT_GT(nearHero.warmerInFirst, nearHero.changed / 2)
        << "the change is not the effect's gold and light";
    // Nothing else moves: the top of the screen (score, sky) is the same in both pictures.
    EXPECT_EQ(Compare(*on, *off, 0, 0, 480, 150).changed, 0);
}
