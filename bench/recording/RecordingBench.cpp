// What recording costs a drawn frame at 480 x 800 on Mesa's software rasterizer: the same
// frame (a clear and 150 interface quads) with no recorder and with one that takes every frame
// (the worst case: the game takes one in two at 60 frames a second). Only the hand-off is on
// the frame: the read into a pixel-pack buffer, the map two frames later and the copy into the
// recorder's pool. The encoder's own time per frame, on its worker, is the second benchmark;
// it must stay under 33 ms for a 30-a-second video to keep up.
//
//   LP_NUM_THREADS is set to 2 here; run under `taskset -c 0,1` to give it two cores as well.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/GlRenderer.h"
#include "platform/render/Window.h"
#include "platform/sdk/recording/DesktopRecorder.h"

namespace {

using namespace render;

std::unique_ptr<Window> OpenBenchWindow() {
    setenv("LP_NUM_THREADS", "2", 1);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    return Window::Create(options);
}

std::filesystem::path BenchFolder() {
    return std::filesystem::temp_directory_path() / "kd_bench_recording";
}

void DrawFrame(Renderer& renderer, const Letterbox& box, const std::vector<UiQuad>& quads, int frame) {
    renderer.BeginFrame(box);
    Camera clear;
    clear.clearColor = engine::Color(0.2f, 0.4f, 0.6f + 0.002f * float(frame % 100));
    renderer.DrawScene(clear, {});
    renderer.DrawUi(quads, {480, 800});
    renderer.EndFrame();
    renderer.Finish();
}

std::vector<UiQuad> Quads() {
    std::vector<UiQuad> quads;
    for (int i = 0; i < 150; ++i)
        quads.push_back(UiQuad::FromRect({float(i % 10) * 48, float(i / 10) * 53, 40, 40},
                                         engine::Color(0.1f * float(i % 10), 0.5f, 0.3f, 0.8f)));
    return quads;
}

void BM_FrameWithRecording(benchmark::State& state) {
    auto window = OpenBenchWindow();
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    auto renderer = GlRenderer::Create(*window);
    const Letterbox box = Letterbox::Fit(window->DrawableSize());
    const std::vector<UiQuad> quads = Quads();
    const bool recording = state.range(0) != 0;
    double clock = 0;
    recording::DesktopRecorder::Options options;
    options.workFolder = BenchFolder();
    options.clock = [&clock] { return clock; };
    options.frameBuffers = 4;
    recording::DesktopRecorder recorder(options);
    if (recording) {
        renderer->SetFrameReader(&recorder);
        recorder.StartRecording();
    }
    int frame = 0;
    for (int warm = 0; warm < 5; ++warm, clock += 1.0 / 30)
        DrawFrame(*renderer, box, quads, frame++);
    for (auto _ : state) {
        DrawFrame(*renderer, box, quads, frame++);
        clock += 1.0 / 30;  // every frame is wanted
        state.PauseTiming();
        // The game's frames come a sixtieth of a second apart; here the worker is let catch up
        // off the clock so that no frame is dropped and each one pays the whole hand-off.
        recorder.WaitUntilIdle();
        state.ResumeTiming();
    }
    renderer->SetFrameReader(nullptr);
    recorder.StopRecording();
    recorder.WaitUntilIdle();
    state.counters["droppedFrames"] = recorder.droppedFrames();
    std::filesystem::remove_all(BenchFolder());
}
BENCHMARK(BM_FrameWithRecording)
    ->ArgName("recording")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The worker's time for one 480 x 800 frame: conversion to YUV and H.264 encoding.
void BM_EncodeFrame(benchmark::State& state) {
    double clock = 0;
    recording::DesktopRecorder::Options options;
    options.workFolder = BenchFolder();
    options.clock = [&clock] { return clock; };
    recording::DesktopRecorder recorder(options);
    std::vector<std::uint8_t> picture(480 * 800 * 4);
    recorder.StartRecording();
    int frame = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < picture.size(); i += 4)
            picture[i] = std::uint8_t(i / 1920 + frame);
        std::int64_t stamp = 0;
        clock += 1.0 / 30;
        if (recorder.WantsFrame(stamp)) recorder.TakeFrame(stamp, picture.data(), 480, 800, 480 * 4);
        recorder.WaitUntilIdle();
        ++frame;
    }
    recorder.StopRecording();
    recorder.WaitUntilIdle();
    state.counters["encoder"] = recorder.codec().encoder == "libx264" ? 264 : 0;
    std::filesystem::remove_all(BenchFolder());
}
BENCHMARK(BM_EncodeFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
