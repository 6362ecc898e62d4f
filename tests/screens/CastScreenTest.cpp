// The cast drawn on a real GL context: the six characters in a row on their boards, the guard,
// his cart and the last three boards in the gaps behind them, saved as screenshots/cast.png and checked for
// ink where each model stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/Characters.h"
#include "core/Modules.h"
#include "hero/EnemyController.h"
#include "hero/HeroController.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/SceneComponents.h"
#include "platform/render/SceneRenderer.h"

namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

// Draws one still frame of the cast in a hidden window, without booting the game. Every figure is
// instantiated from its template, given a pose where it has a clip, and entered in `marks` with a
// named world point. After the capture the same camera projects those points to pixels, and InkAt
// checks that something other than sky was drawn there. The world and all it holds live in an
// inner block, so they are gone before the renderer and the window are released.
constexpr int kWidth = 960, kHeight = 540;
const engine::Color kSky = engine::Color::FromRgba8(150, 190, 235);

// Where a world point lands on the picture (origin top left).
engine::Vec2 OnScreen(const render::SceneCamera& camera, Vec3 p) {
    const render::Camera c = camera.Describe();
    const engine::Mat4 m = c.ProjectionMatrix(float(kWidth) / float(kHeight)) * c.view;
    float clip[4];
    for (int row = 0; row < 4; ++row)
        clip[row] = m.At(row, 0) * p.x + m.At(row, 1) * p.y + m.At(row, 2) * p.z + m.At(row, 3);
    // Dividing by w gives -1 to 1 on both axes; y is flipped because picture rows count downwards.
    // A point at x 0 and y 0.5 lands on pixel (480, 135).
    return {(clip[0] / clip[3] + 1) * 0.5f * kWidth, (1 - clip[1] / clip[3]) * 0.5f * kHeight};
}

// Most of the pixels round `at` are not sky.
bool InkAt(const render::test::Frame& frame, engine::Vec2 at) {
    // The patch is 7 by 7, so at least 25 of its 49 pixels must differ from the sky. Pixels off
    // the picture are not counted, and a point wholly outside it fails because `seen` stays 0.
    int ink = 0, seen = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const int x = int(at.x) + dx, y = int(at.y) + dy;
            if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
            ++seen;
            if (!render::test::ColorNear(frame.At(x, y), {kSky.r, kSky.g, kSky.b}, 6)) ++ink;
        }
    return seen > 0 && ink * 2 > seen;
}

void PoseWith(GameObject& figure, engine::ClipPlayer* player, const engine::ClipPtr& clip, float at) {
    if (!player || !clip) return;
    player->Play(clip, 1, engine::WrapMode::loop);
    // The player advances by the global frame time, so setting that to `at` makes a single Update
    // jump to that moment of the clip. A missing player or clip leaves the figure as it was built.
    engine::Time::deltaTime = at;
    player->Update();
    (void)figure;
}

}  // namespace

TEST(CastScreen, TheCastInARow) {
    std::unique_ptr<render::Window> window = render::test::OpenHiddenWindow(kWidth, kHeight);
    KD_SKIP_WITHOUT_GL(window, "GL 3.3 core");
    std::unique_ptr<render::GlRenderer> renderer = render::GlRenderer::Create(*window);
    ASSERT_TRUE(renderer) << "the window opened but the renderer could not be built";
    {
        engine::World world;
        engine::Layers::Define(8, "Trel-Hero");
        const content::CastTemplates cast = content::BuildCastTemplates();

        // The camera stands in front of the row looking back along the track, so the figures
        // face it as they are built (+z) and the first of them is at +x, on its left.
        const Quat facing = Quat::Identity();
        std::vector<std::pair<std::string, Vec3>> marks;
        for (std::size_t i = 0; i < cast.heroes.size(); ++i) {
            // Steps of 2.5 from 6.25 put six heroes at 6.25 down to -6.25, centred on the camera.
            const Vec3 at{6.25f - 2.5f * float(i), 0, 0};
            GameObject* hero = engine::Instantiate(*cast.heroes[i], at, facing);
            HeroController* controller = hero->GetComponent<HeroController>();
            ASSERT_NE(controller, nullptr);
            controller->SetupShowMenu(1);
            // Hero i rides board i, which uses up the first six boards; the remaining three are
            // placed on their own further down.
            ASSERT_NE(Modules::SetModelUseItem(hero, controller->codeBody, cast.boards[i], "Skis", true),
                      nullptr);
            PoseWith(*hero, controller->aniHero.get(), controller->aniRunSkis, 0.2f);
            marks.emplace_back(hero->name + " chest", at + Vec3{0, 1.45f, 0});
            marks.emplace_back(hero->name + " board", at + Vec3{0, 0.06f, 0.45f});
        }
        // Things further back shrink towards the centre, which is how they fit the gaps. The guard
        // is 16 units from the camera and the row 10, so x 8 appears at about 5 on the row's
        // scale, between the heroes at 6.25 and 3.75. Moving the camera or the row shifts these
        // gaps.
        GameObject* guard = engine::Instantiate(*cast.enemyLeft, {8.0f, 0, -6.0f}, facing);
        const EnemyController* enemy = guard->GetComponent<EnemyController>();
        ASSERT_NE(enemy, nullptr);
        PoseWith(*guard, enemy->aniEnemy.get(), enemy->aniIdleStart, 0.3f);
        marks.emplace_back("guard", Vec3{8.0f, 1.4f, -6.0f});
        engine::Instantiate(*cast.policeCar, {-8.5f, 0, -6.5f}, Quat::Euler({0, 35, 0}));
        marks.emplace_back("car", Vec3{-8.5f, 1.0f, -6.5f});
        for (int i = 6; i < 9; ++i) {
            const Vec3 at{4.0f - 4.0f * float(i - 6), 1.2f, -6.0f};
            // Tilted by 75 degrees so the camera sees the face of the board and not its thin edge.
            engine::Instantiate(*cast.boards[std::size_t(i)], at, Quat::Euler({-75, 0, 0}));
            marks.emplace_back("board " + std::to_string(i + 1), at + Vec3{0, 0.1f, 0.2f});
        }

        GameObject* cameraObject = engine::CreateObject("MainCamera");
        cameraObject->transform().SetPosition({0, 2.6f, 10});
        cameraObject->transform().SetEulerAngles({8, 180, 0});
        auto* camera = cameraObject->AddComponent<render::SceneCamera>();
        camera->fieldOfView = 45;
        camera->clearColor = kSky;
        // A frame of zero length, so no game time passes between posing and drawing.
        world.Frame(0);

        render::DirectionalLight light;
        light.direction = {0.4f, -1.0f, -0.7f};  // from over the camera's shoulder
        renderer->SetLight(light);
        render::SceneRenderer scene(renderer.get());
        const render::PixelSize size = window->DrawableSize();
        renderer->BeginFrame(size.width, size.height);
        scene.Draw(world);
        // Captured before EndFrame, while the drawn picture can still be read back.
        render::test::Frame frame = render::test::Capture(*renderer);
        renderer->EndFrame();
        // The marks are projected for kWidth by kHeight, so a drawable of another size would put
        // every sample in the wrong place.
        ASSERT_EQ(frame.width, kWidth);

        std::filesystem::create_directories(KD_SCREENSHOT_DIR);
        render::Image image;
        image.width = frame.width;
        image.height = frame.height;
        image.channels = 4;
        image.pixels = frame.rgba;
        // Saved ahead of the ink checks, so the picture is there to look at when one of them
        // fails.
        EXPECT_TRUE(image.SavePng(std::string(KD_SCREENSHOT_DIR) + "/cast.png"));

        // Shows that the background really has the sky colour. With any other background the ink
        // checks would pass on empty space.
        EXPECT_TRUE(render::test::ColorNear(frame.At(kWidth / 2, 4), {kSky.r, kSky.g, kSky.b}, 6))
            << "sky above the cast";
        for (const auto& [name, point] : marks)
            EXPECT_TRUE(InkAt(frame, OnScreen(*camera, point))) << "nothing drawn at the " << name;
    }
    // The renderer works in the window's GL context, so it has to go first.
    renderer.reset();
    window.reset();
}
