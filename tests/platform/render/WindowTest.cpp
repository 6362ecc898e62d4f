// Window and context life: what opens, how failures are reported, and GL objects that outlive
// their window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "RenderTestSupport.h"
#include "platform/render/GlProgram.h"
#include "platform/render/ShaderSources.h"

namespace render {
namespace {

// Sets an environment variable for the scope, then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(WindowTest, OpensHiddenWithTheAskedSizeAndContext) {
    auto window = test::OpenHiddenWindow(120, 200);
    KD_SKIP_WITHOUT_GL(window, "GL 3.3 core");
    EXPECT_EQ(window->DrawableSize(), (PixelSize{120, 200}));
    EXPECT_NE(window->sdlWindowId(), 0u);
    EXPECT_EQ(window->flavor(), GlFlavor::core33);
    EXPECT_FALSE(window->glVersion().empty());
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        EXPECT_EQ(window->videoDriver(), "offscreen");
    }
    window->Swap();
}

TEST(WindowTest, VerticalSyncSwitchesOffOnAnOpenWindow) {
    auto window = test::OpenHiddenWindow(120, 200);
    KD_SKIP_WITHOUT_GL(window, "GL 3.3 core");
    // A driver that cannot sync refuses any interval but 0; where it can, 1 is read back too.
    if (window->SetSwapInterval(1)) {
        EXPECT_EQ(window->swapInterval(), 1);
    }
    ASSERT_TRUE(window->SetSwapInterval(0));
    EXPECT_EQ(window->swapInterval(), 0);
    window->Swap();
}

TEST(WindowTest, LeavingFullScreenGivesTheWindowItsSizeBack) {
    // A shown window (on the offscreen driver it is still never on screen): a hidden one never
    // takes the desktop's size at all.
    test::UseOffscreenDriverWithoutDisplay();
    WindowOptions options;
    options.width = 300;
    options.height = 200;
    options.vsync = false;
    auto window = Window::Create(options);
    if (window) test::KeepLoadedLibrariesMapped();
    KD_SKIP_WITHOUT_GL(window, "GL 3.3 core");
    // SDL settles the size from the window's events, which the game reads once a frame.
    auto frames = [] {
        for (int i = 0; i < 5; ++i) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
        }
    };
    ASSERT_TRUE(window->SetFullscreen(true));
    frames();
    EXPECT_TRUE(window->IsFullscreen());
    ASSERT_TRUE(window->SetFullscreen(false));
    frames();
    EXPECT_FALSE(window->IsFullscreen());
    EXPECT_EQ(window->Size(), (PixelSize{300, 200}));
    EXPECT_EQ(window->DrawableSize(), (PixelSize{300, 200}));
}

TEST(WindowTest, FailuresGiveOneClearLineAndNoWindow) {
    LogCapture log;
    EXPECT_FALSE(test::OpenHiddenWindow(0, 800));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Mentions("width and height must be positive"));

    ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
    EXPECT_FALSE(test::OpenHiddenWindow(480, 800));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.Mentions("SDL_VIDEODRIVER=offscreen")) << log.lines().back();
}

TEST(WindowTest, ObjectsMayOutliveTheirWindow) {
    LogCapture log;
    auto window = test::OpenHiddenWindow(64, 64);
    KD_SKIP_WITHOUT_GL(window, "GL 3.3 core");
    auto renderer = GlRenderer::Create(*window);
    ASSERT_TRUE(renderer);
    auto mesh = renderer->CreateMesh(MeshData::Box({1, 1, 1}));
    auto texture = renderer->CreateTexture(4, 4, TextureFormat::rgba8);
    auto target = renderer->CreateRenderTarget(8, 8);
    ASSERT_TRUE(mesh && texture && target);
    window.reset();

    // Drawing now does nothing and says so once; releasing does nothing at all.
    Material material;
    DrawItem item{mesh.get(), &material};
    item.world = engine::Mat4::Translation({0, 0, -3});
    for (int i = 0; i < 3; ++i) {
        renderer->BeginFrame(64, 64);
        renderer->DrawScene(Camera{}, {&item, 1});
        renderer->EndFrame();
    }
    EXPECT_TRUE(texture->Update(0, 0, 1, 1, "\xff\xff\xff\xff"));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Mentions("context is gone"));
    mesh.reset();
    texture.reset();
    target.reset();
    renderer.reset();
}

TEST(WindowTest, ShaderErrorsCarryTheDriverLog) {
    LogCapture log;
    auto window = test::OpenHiddenWindow(16, 16);
    KD_SKIP_WITHOUT_GL(window, "GL 3.3 core");
    GlProgram program;
    EXPECT_FALSE(program.Build(*window->context(), "broken", "void main() { gl_Position = undefinedThing; }",
                               shaders::kUiFragment));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Mentions("the broken vertex shader does not compile as GLSL 3.30 core"));
    EXPECT_TRUE(log.Mentions("undefinedThing")) << log.lines()[0];

    GlProgram good;
    EXPECT_TRUE(good.Build(*window->context(), "interface", shaders::kUiVertex, shaders::kUiFragment));
    good.Release(window->context()->gl);
}

}  // namespace
}  // namespace render
