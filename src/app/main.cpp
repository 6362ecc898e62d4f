// kestrovan-dash: the game. A window on the desktop; --headless runs the same game with no
// window and no sound, as fast as the CPU allows, for tests, bots and the console.
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/Console.h"
#include "app/GameHost.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "app/Session.h"
#include "core/Modules.h"
#include "hero/HeroController.h"
#include "platform/device/Quit.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/SdlEvents.h"
#include "platform/render/SceneComponents.h"
#include "platform/render/Window.h"

namespace {

void OnSignal(int) {
    device::RequestQuit();
    app::Console::Interrupt();
}

// The playing hero as the console reports it: where it is, its lane and its movement status.
std::string DescribeHero() {
    const engine::GameObject* object = Modules::mainCharacter.get();
    const HeroController* hero = object ? object->GetComponent<HeroController>() : nullptr;
    if (!hero) return "absent";
    const engine::Vec3 at = object->transform().position();
    const std::string status(NameOf(hero->statusHero));
    // Rounded to the millimetre, with no "-0.000" for a hair below zero.
    auto shown = [](float v) {
        const double r = std::round(double(v) * 1000.0) / 1000.0;
        return r == 0 ? 0.0 : r;
    };
    char line[160];
    std::snprintf(line, sizeof line, "x=%.3f y=%.3f lane=%d status=%s", shown(at.x), shown(at.y),
                  hero->numberLaneOld, status.c_str());
    return line;
}

// Where the main camera draws the picture from: its place and the crash shake's offset on top.
std::string DescribeCamera() {
    const engine::GameObject* camera = Modules::MainCamera();
    if (!camera) return "absent";
    const render::SceneCamera* view = camera->GetComponent<render::SceneCamera>();
    const engine::Vec3 offset = view ? view->viewOffset : engine::Vec3{};
    const engine::Vec3 eye = camera->transform().position() + camera->transform().rotation() * offset;
    char line[160];
    std::snprintf(line, sizeof line, "x=%.3f y=%.3f z=%.3f shake=%.3f", eye.x, eye.y, eye.z,
                  std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z));
    return line;
}

// With --autoplay the autopilot plays while the console runs the frames, so a test can watch a
// played run through the console.
int RunConsole(app::GameHost& host, app::Session* pilot) {
    app::ConsoleHost c;
    // Keys and controllers come through SDL's queue, where the console's `key` and `pad` put them.
    const bool sdlInput = input::StartSdlInput();
    c.stepFrame = [&host, pilot, sdlInput](float s) {
        if (sdlInput) input::PumpSdlControls();
        if (pilot) pilot->BeforeFrame(s);
        host.Step(s);
    };
    c.settings = host.settings();
    c.screenshot = [&host](const std::string& file, std::string& error) {
        return host.Screenshot(file, error);
    };
    c.hero = DescribeHero;
    c.camera = DescribeCamera;
    app::Console console(std::move(c));
    const int status = console.Run(stdin, stdout);
    if (sdlInput) input::StopSdlInput();
    return status;
}

int RunHeadless(app::GameHost& host, app::Session& session) {
    for (long i = 0; (host.options().frames < 0 || i < host.options().frames) && !device::QuitRequested();
         ++i) {
        float frame = 1.0f / 60.0f;
        if (!session.BeforeFrame(frame)) break;
        const auto start = std::chrono::steady_clock::now();
        host.Step(frame);
        session.AfterFrame(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return session.Finish() ? 0 : 1;
}

int RunWindowed(app::GameHost& host, app::Session& session) {
    std::string error;
    if (!host.OpenWindow(true, error)) {
        std::fprintf(stderr, "kestrovan-dash: %s\n", error.c_str());
        return 1;
    }
    // Game controllers, also those plugged in while the game runs.
    input::StartSdlInput();
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!device::QuitRequested()) {
        // Mouse positions come in window coordinates; the picture is letterboxed in the
        // drawable's pixels (more of them on a high-DPI screen).
        const render::PixelSize size = host.window()->Size();
        const render::PixelSize drawable = host.window()->DrawableSize();
        input::WindowEvents events;
        events.windowWidth = size.width;
        events.windowHeight = size.height;
        events.drawableWidth = drawable.width;
        events.drawableHeight = drawable.height;
        events.toggleFullscreen = [&host] { host.window()->SetFullscreen(!host.window()->IsFullscreen()); };
        if (!input::PumpSdlEvents(events)) break;
        auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (!session.BeforeFrame(dt)) break;
        host.Step(dt);
        host.Draw();
        host.window()->Swap();
        // Pace to the target frame rate (the game sets 60).
        float target = engine::Time::targetFrameRate > 0 ? 1.0f / engine::Time::targetFrameRate : 0;
        auto spent = std::chrono::duration<float>(clock::now() - now).count();
        if (target > spent) std::this_thread::sleep_for(std::chrono::duration<float>(target - spent));
    }
    return session.Finish() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseOptions(args, error);
    if (!options || (!options->record.empty() && !app::CheckRecordFile(options->record, error))) {
        std::fprintf(stderr, "kestrovan-dash: %s (--help lists the options)\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::optional<app::Replay> replay;
    if (!options->replay.empty()) {
        replay = app::LoadReplay(options->replay, error);
        if (!replay) {
            std::fprintf(stderr, "kestrovan-dash: %s\n", error.c_str());
            return 2;
        }
    }
    app::GameHost host(*options);
    if (replay) host.UseReplay(&*replay);
    if (!host.Boot(error)) {
        std::fprintf(stderr, "kestrovan-dash: %s\n", error.c_str());
        return 2;
    }
    if (options->console && !options->autoplay) return RunConsole(host, nullptr);
    app::Session session(host, *options, replay ? &*replay : nullptr);
    if (options->console) return RunConsole(host, &session);
    if (options->headless) return RunHeadless(host, session);
    return RunWindowed(host, session);
}
