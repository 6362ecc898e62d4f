// What runs around the game's frames for the autopilot, recordings and replays: it feeds the
// autopilot, records inputs and frame times, counts runs as they end (printing
// "run K score=S coins=C frames=F hash=H"), and knows when the session is over.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/Replay.h"
#include "core/GameEnums.h"

namespace app {

class GameHost;
class ProofPoster;
struct Options;

// The fingerprint of the game's state at the end of a run: the run's score and coins, the
// banked totals, where the hero ended, and the frame.
std::uint64_t StateHash(int run, long frame);

// Ends an unattended session (--runs, --soak) that has stopped moving: a minute of game time in
// which nothing that counts as moving on changed — the game's state, the runs played, the run's
// score and coins.
class Watchdog {
public:
    struct Progress {
        StatusGame status = StatusGame::menu;
        int runs = 0;
        long score = 0;
        int coins = 0;
        friend bool operator==(const Progress&, const Progress&) = default;
    };
    static constexpr double kStillSeconds = 60;

    // After a frame of `seconds` game time that ended at `now`: false once the progress has
    // stood still for kStillSeconds.
    bool Moving(const Progress& now, double seconds);

private:
    Progress last_;
    double still_ = 0;
};

// How a run of the session ended, as its "run K ..." line says it.
struct RunResult {
    long score = 0;
    int coins = 0;
    long frames = 0;
    long endFrame = 0;  // the frame the run ended on
    std::uint64_t hash = 0;
};

class Session {
public:
    // The longest session from its start that a session with a score server keeps for its run
    // proofs: half an hour at 60 frames a second, the longest a verifier replays. And the pointer
    // steps and server answers it has room for. The room is reserved, not touched: what a
    // session uses of it is what it has played.
    static constexpr long kProofFrames = 30L * 60 * 60;
    static constexpr std::size_t kProofEvents = 2 * kProofFrames;
    static constexpr std::size_t kProofAnswers = 512;

    // For a replay, `replay` is the loaded file (also given to the host before it boots).
    Session(GameHost& host, const Options& options, const Replay* replay);
    ~Session();

    // Before a frame of `seconds`; false once the session is done (the runs are played, the
    // replay has reached its end). A replay decides the frame time itself.
    bool BeforeFrame(float& seconds);
    // After the frame: what it cost on the wall clock (kept for a soak's histogram).
    void AfterFrame(double costSeconds);
    // Writes the recording, prints a replay's final hash. False when the recording could not be
    // written (the reason is on stderr).
    bool Finish();

    const std::vector<RunResult>& Runs() const { return results_; }

private:
    void RunEnded();
    void StopProofRecording();
    // False once a minute of game time has passed with nothing moving (see the watchdog).
    bool MakingProgress(float seconds);

    GameHost& host_;
    const Options& options_;
    const Replay* replay_;
    std::optional<Autopilot> pilot_;
    Replay recording_;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<ReplayPlayer> player_;
    // A session with a score server posts the proof of each run that beats the best.
    std::unique_ptr<ProofPoster> prover_;
    bool proofsOnly_ = false;  // recording_ is kept for the proofs alone, not for a file
    float bestAtRunStart_ = 0;
    int runs_ = 0;
    std::vector<RunResult> results_;
    long runStart_ = 0;
    bool inRun_ = false;
    std::uint64_t lastHash_ = 0;
    long frame_ = 0;  // the frame about to run
    bool replayDiffers_ = false;

    Watchdog watchdog_;
    bool stuck_ = false;

    // A soak: frame costs in 50 us buckets (the last one open-ended), resident memory samples.
    struct Soak {
        std::vector<std::int64_t> buckets = std::vector<std::int64_t>(41, 0);
        double gameSeconds = 0;
        double worst = 0;
        long rssAtMinute = 0;
        long rssPeak = 0;
        int minutesSampled = 0;
    };
    Soak soak_;
    bool SoakReport();
};

}  // namespace app
