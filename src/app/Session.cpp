#include "app/Session.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "app/GameHost.h"
#include "app/Options.h"
#include "core/Modules.h"
#include "hero/HeroController.h"
#include "platform/input/Input.h"

namespace app {

std::uint64_t StateHash(int run, long frame) {
    engine::Vec3 at;
    int lane = 0;
    if (const HeroController* hero = HeroController::Main()) {
        at = hero->transform().position();
        lane = hero->numberLaneOld;
    }
    char text[256];
    std::snprintf(text, sizeof text, "run=%d frame=%ld score=%.4f coins=%d total=%d keys=%d best=%.4f x=%.4f y=%.4f lane=%d",
                  run, frame, double(Modules::scorePlayer), Modules::coinPlayer, Modules::totalCoin, Modules::totalKey,
                  double(Modules::totalScore), double(at.x), double(at.y), lane);
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (const char* c = text; *c; ++c) {
        h ^= std::uint8_t(*c);
        h *= 1099511628211ull;
    }
    return h;
}

Session::Session(GameHost& host, const Options& options, const Replay* replay)
    : host_(host), options_(options), replay_(replay) {
    if (options.autoplay) pilot_.emplace();
    if (!options.record.empty()) {
        recording_.seed = host.seed();
        recording_.now = host.startTime();
        recording_.language = host.language();
        recording_.entries = SnapshotRecord(host.record());
        recorder_ = std::make_unique<ReplayRecorder>(recording_);
    }
    if (replay_) player_ = std::make_unique<ReplayPlayer>(*replay_);
    Modules::onGameOver = [this] { RunEnded(); };
}

Session::~Session() { Modules::onGameOver = nullptr; }

void Session::RunEnded() {
    ++runs_;
    const long frames = input::Input::frameIndex() - runStart_;
    lastHash_ = StateHash(runs_, input::Input::frameIndex());
    inRun_ = false;
    if (options_.runs > 0 || replay_)
        std::printf("run %d score=%.0f coins=%d frames=%ld hash=%016" PRIx64 "\n", runs_, double(Modules::scorePlayer),
                    Modules::coinPlayer, frames, lastHash_);
    std::fflush(stdout);
    if (const HeroController* hero = HeroController::Main(); hero && std::getenv("KD_RUN_DEATHS"))
        std::fprintf(stderr, "death status=%d lane=%d x=%.2f y=%.2f speed=%.3f\n", int(hero->statusHero), hero->numberLaneOld,
                     double(hero->transform().position().x), double(hero->transform().position().y), double(Modules::speedGame));
}

bool Session::BeforeFrame(float& seconds) {
    frame_ = input::Input::frameIndex() + 1;
    if (options_.runs > 0 && runs_ >= options_.runs) return false;
    if (replay_) {
        if (frame_ > replay_->endFrame) return false;
        seconds = replay_->FrameTime(frame_);
    }
    // A run starts with tap to play: the frames it lasts are counted from there.
    if (!inRun_ && Modules::statusGame == StatusGame::start) {
        inRun_ = true;
        runStart_ = frame_;
    }
    if (recorder_) recorder_->FrameTime(frame_, seconds);
    if (pilot_) pilot_->BeforeFrame(seconds);
    return true;
}

bool Session::Finish() {
    if (replay_) {
        if (runs_ == 0) lastHash_ = StateHash(0, input::Input::frameIndex());
        std::printf("hash=%016" PRIx64 "\n", lastHash_);
        std::fflush(stdout);
    }
    if (recorder_) {
        recording_.endFrame = input::Input::frameIndex();
        recorder_.reset();
        std::string error;
        if (!SaveReplay(recording_, options_.record, error)) {
            std::fprintf(stderr, "kestrovan-dash: %s\n", error.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace app
