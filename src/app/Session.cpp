/*
 * Drives one sitting of the game frame by frame, and records, replays, autopilots or soak-tests it
 * as the options ask. BeforeFrame decides whether another frame runs and with what frame time,
 * AfterFrame takes its cost, Modules::onGameOver leads to RunEnded, and Finish gives the verdict
 * and saves a recording. The recorder, the proof poster and the host's answer recorder all work on
 * the one recording_, so they are detached before it is cleared or saved. Run ends are compared by
 * StateHash.
 */
#include "app/Session.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "app/GameHost.h"
#include "app/Options.h"
#include "app/ProofPost.h"
#include "app/ServerAnswers.h"
#include "core/Modules.h"
#include "hero/HeroController.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

namespace app {

// Boils the game's state down to one number by printing it as text and hashing the bytes. Scores
// and positions enter with four decimals, so smaller differences do not show. Without a hero the
// lane counts as 0. Recorded runs are compared with this value, so a change to the text's fields,
// order or precision makes older recordings differ.
std::uint64_t StateHash(int run, long frame) {
    engine::Vec3 at;
    int lane = 0;
    if (const HeroController* hero = HeroController::Main()) {
        at = hero->transform().position();
        lane = hero->numberLaneOld;
    }
    char text[256];
    std::snprintf(text, sizeof text,
                  "run=%d frame=%ld score=%.4f coins=%d total=%d keys=%d best=%.4f x=%.4f y=%.4f lane=%d",
                  run, frame, double(Modules::scorePlayer), Modules::coinPlayer, Modules::totalCoin,
                  Modules::totalKey, double(Modules::totalScore), double(at.x), double(at.y), lane);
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
    // A session with a score server keeps what its run proofs replay, within a bound, unless it
    // is recorded to a file anyway.
    const bool forProofs = options.record.empty() && !replay && host.answers();
    // There are two reasons to record: a file was asked for, or proofs need it. The starting state
    // is copied here, before any frame, because a replay has to begin from the same seed, clock,
    // language and saved record.
    if (!options.record.empty() || forProofs) {
        recording_.seed = host.seed();
        recording_.now = host.startTime();
        recording_.language = host.language();
        recording_.entries = SnapshotRecord(host.record());
        if (forProofs) {
            // Room for the longest session a proof replays, taken now so that no frame allocates.
            recording_.frameTimes.reserve(kProofFrames + 1);
            recording_.events.reserve(kProofEvents);
            recording_.answers.reserve(kProofAnswers);
            recording_.runHashes.reserve(64);
            recording_.answered = true;
            // The host's recorder now holds a pointer into this session, which must be taken back
            // before the session goes.
            host.answers()->RecordInto(&recording_.answers);
            proofsOnly_ = true;
        }
        recorder_ = std::make_unique<ReplayRecorder>(recording_);
        if (!options.scoreServer.empty()) prover_ = std::make_unique<ProofPoster>(options.scoreServer);
    }
    if (replay_) player_ = std::make_unique<ReplayPlayer>(*replay_);
    // The callback captures this, so the destructor has to clear it.
    Modules::onGameOver = [this] { RunEnded(); };
}

// Takes back the callback and the answers pointer, both of which lead into this object, before its
// members are destroyed.
Session::~Session() {
    Modules::onGameOver = nullptr;
    if (proofsOnly_ && host_.answers()) host_.answers()->RecordInto(nullptr);
    prover_.reset();
}

void Session::StopProofRecording() {
    std::fprintf(stderr,
                 "proof: the session has gone past the %ld frames (or the inputs) a proof replays; its "
                 "later runs post no proof\n",
                 kProofFrames);
    // The recorder works on recording_, so it goes before recording_ is emptied. A null recorder_
    // also keeps RunEnded from posting and BeforeFrame from coming here again.
    recorder_.reset();
    if (host_.answers()) host_.answers()->RecordInto(nullptr);
    recording_ = Replay{};
}

// Closes the run: counts it, hashes the state and stores the result. The hash joins the recording
// before the proof is posted, so the proof holds the hash of the run it is for.
void Session::RunEnded() {
    ++runs_;
    const long frames = input::Input::frameIndex() - runStart_;
    lastHash_ = StateHash(runs_, input::Input::frameIndex());
    inRun_ = false;
    results_.push_back({long(std::nearbyint(double(Modules::scorePlayer))), Modules::coinPlayer, frames,
                        input::Input::frameIndex(), lastHash_});
    if (recorder_) recording_.runHashes.push_back(lastHash_);
    // The score has to beat the best as it stood when the run began, whatever totalScore holds by
    // now. Both sides are rounded: 1200.4 against a best of 1199.6 is 1200 against 1200, and posts
    // nothing.
    if (prover_ && recorder_ && double(results_.back().score) > std::nearbyint(double(bestAtRunStart_)))
        prover_->Post(recording_, input::Input::frameIndex(), results_.back());
    // Runs count from 1 and the hashes from 0. A run beyond the recorded ones has nothing to
    // compare with here; Finish catches the differing count.
    if (replay_ && std::size_t(runs_) <= replay_->runHashes.size() &&
        replay_->runHashes[std::size_t(runs_) - 1] != lastHash_) {
        std::fprintf(stderr,
                     "replay: run %d ended on hash %016" PRIx64 ", the recording says %016" PRIx64 "\n",
                     runs_, lastHash_, replay_->runHashes[std::size_t(runs_) - 1]);
        replayDiffers_ = true;
    }
    if (options_.runs > 0 || replay_)
        std::printf("run %d score=%.0f coins=%d frames=%ld hash=%016" PRIx64 "\n", runs_,
                    double(Modules::scorePlayer), Modules::coinPlayer, frames, lastHash_);
    // Which pickups the autopilot's run came across, and when (on the side, apart from the
    // lines that replays compare).
    if (pilot_ && options_.runs > 0)
        std::fprintf(stderr, "run %d met: %s\n", runs_, pilot_->MetReport().c_str());
    std::fflush(stdout);
}

namespace {

// Resident memory of this process in kilobytes (0 where /proc is not there).
long ResidentKb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    // The second field of statm is the resident size in pages: 25,600 pages of 4,096 bytes give
    // 25,600 * 4 = 102,400 kB.
    return read == 2 ? resident * (::sysconf(_SC_PAGESIZE) / 1024) : 0;
}

}  // namespace

void Session::AfterFrame(double costSeconds) {
    if (options_.soakMinutes <= 0) return;
    // Only frames of a run in play count towards the run frame's budget.
    if (Modules::statusGame == StatusGame::play) {
        // Buckets are 50 microseconds wide: a frame of 120 lands in bucket 2, which covers 100 to
        // 150. Anything beyond the table goes into the last bucket.
        const std::size_t bucket =
            std::min<std::size_t>(std::size_t(costSeconds / 50e-6), soak_.buckets.size() - 1);
        ++soak_.buckets[bucket];
        soak_.worst = std::max(soak_.worst, costSeconds);
    }
    soak_.gameSeconds += engine::Time::deltaTime;
    const int minute = int(soak_.gameSeconds / 60);
    // Samples memory once as each new minute of game time is reached, not of wall time.
    if (minute > soak_.minutesSampled) {
        soak_.minutesSampled = minute;
        const long rss = ResidentKb();
        // The first minute's sample is the baseline, so what start-up took before it is not
        // counted as growth.
        if (minute == 1) soak_.rssAtMinute = rss;
        soak_.rssPeak = std::max(soak_.rssPeak, rss);
        std::fprintf(stderr, "soak: minute %d resident %ld kB runs %d\n", minute, rss, runs_);
    }
}

bool Session::SoakReport() {
    std::int64_t total = 0;
    for (std::int64_t n : soak_.buckets)
        total += n;
    // Gives the upper edge, in microseconds, of the bucket where the running count reaches the
    // share p. Of 1,000 frames, p99 needs 990: if buckets 0 to 3 hold 985 and bucket 4 holds 10,
    // the answer is 250. The last bucket has no real upper edge, which is why the worst frame is
    // reported beside it.
    auto percentile = [&](double p) {
        std::int64_t seen = 0;
        for (std::size_t i = 0; i < soak_.buckets.size(); ++i) {
            seen += soak_.buckets[i];
            if (double(seen) >= p * double(total)) return double(i + 1) * 50;
        }
        return double(soak_.buckets.size()) * 50;
    };
    std::printf("soak: %.0f s of game time, %d runs, %lld run frames\n", soak_.gameSeconds, runs_,
                (long long)total);
    std::printf("soak: frame cost histogram (us: frames)\n");
    for (std::size_t i = 0; i < soak_.buckets.size(); ++i)
        if (soak_.buckets[i] > 0)
            std::printf("  %s%4zu-%4zu: %lld\n", i + 1 == soak_.buckets.size() ? ">=" : "  ", i * 50,
                        (i + 1) * 50, (long long)soak_.buckets[i]);
    const double p50 = percentile(0.5), p99 = percentile(0.99);
    // From 100,000 kB to a peak of 104,000 is 4%, within the limit. A soak that took no
    // first-minute sample reports 0 instead of dividing by zero.
    const double growth = soak_.rssAtMinute > 0
                              ? 100.0 * double(soak_.rssPeak - soak_.rssAtMinute) / double(soak_.rssAtMinute)
                              : 0;
    std::printf("soak: p50 <= %.0f us, p99 <= %.0f us, worst %.0f us\n", p50, p99, soak_.worst * 1e6);
    std::printf("soak: resident %ld kB after the first minute, peak %ld kB (%+.1f%%)\n", soak_.rssAtMinute,
                soak_.rssPeak, growth);
    std::fflush(stdout);
    bool ok = true;
    if (growth > 5.0) {
        std::fprintf(stderr, "soak: resident memory grew by %.1f%% after the first minute (limit 5%%)\n",
                     growth);
        ok = false;
    }
    // Percentiles come in steps of 50, so 500 still passes and 550 is the first value to fail.
    if (p99 > 500) {
        std::fprintf(stderr, "soak: the p99 run frame is over the 0.5 ms budget\n");
        ok = false;
    }
    return ok;
}

// Adds up the time for which the progress has stayed the same; a change in any compared value
// starts the count again from 0.
bool Watchdog::Moving(const Progress& now, double seconds) {
    if (now == last_) {
        still_ += seconds;
    } else {
        last_ = now;
        still_ = 0;
    }
    return still_ < kStillSeconds;
}

bool Session::MakingProgress(float seconds) {
    // The score is cut to a whole number, so going from 12.3 to 12.9 does not count as movement.
    if (watchdog_.Moving({Modules::statusGame, runs_, long(Modules::scorePlayer), Modules::coinPlayer},
                         seconds))
        return true;
    std::fprintf(stderr,
                 "autoplay: nothing has moved for %.0f s of game time (status %s, %d run(s) played); "
                 "giving up\n",
                 Watchdog::kStillSeconds, std::string(NameOf(Modules::statusGame)).c_str(), runs_);
    stuck_ = true;
    return false;
}

// Returns false when the session is over. The stop checks come first, so a frame that will not run
// is neither recorded nor given to the autopilot. In a replay, seconds is replaced by the recorded
// frame time.
bool Session::BeforeFrame(float& seconds) {
    frame_ = input::Input::frameIndex() + 1;
    if (options_.runs > 0 && runs_ >= options_.runs) return false;
    if (options_.soakMinutes > 0 && soak_.gameSeconds >= options_.soakMinutes * 60.0) return false;
    if (pilot_ && (options_.runs > 0 || options_.soakMinutes > 0) && !MakingProgress(seconds)) return false;
    if (replay_) {
        // The recorded end frame is itself still played.
        if (frame_ > replay_->endFrame) return false;
        seconds = replay_->FrameTime(frame_);
    }
    // A run starts with tap to play: the frames it lasts are counted from there.
    if (!inRun_ && Modules::statusGame == StatusGame::start) {
        inRun_ = true;
        runStart_ = frame_;
        // Kept for RunEnded, which judges by it whether the run set a new best.
        bestAtRunStart_ = Modules::totalScore;
    }
    if (prover_) prover_->Poll();
    // A frame adds at most a frame time and a few pointer steps; once the room is nearly used the
    // session is too long to prove, and what it kept goes.
    if (proofsOnly_ && recorder_ &&
        (frame_ > kProofFrames || recording_.events.size() + 64 > recording_.events.capacity() ||
         recording_.answers.size() + 8 > recording_.answers.capacity() ||
         recording_.runHashes.size() == recording_.runHashes.capacity()))
        StopProofRecording();
    // Comes after the replay's substitution, so the time noted is the one the frame runs with, and
    // after the room check, which may just have dropped the recorder.
    if (recorder_) recorder_->FrameTime(frame_, seconds);
    if (pilot_) pilot_->BeforeFrame(seconds);
    return true;
}

bool Session::Finish() {
    bool ok = true;
    if (options_.soakMinutes > 0) ok = SoakReport();
    if (stuck_) ok = false;
    if (replay_) {
        // A replay in which no run ended still prints a hash, taken from the state it stopped in
        // as run 0.
        if (runs_ == 0) lastHash_ = StateHash(0, input::Input::frameIndex());
        std::printf("hash=%016" PRIx64 "\n", lastHash_);
        std::fflush(stdout);
        // Having no hashes is reported but does not fail the replay; a differing hash or number of
        // runs does.
        if (replay_->runHashes.empty()) {
            std::fprintf(stderr, "replay: the recording holds no run hashes; its result cannot be checked\n");
        } else if (std::size_t(runs_) != replay_->runHashes.size()) {
            std::fprintf(stderr, "replay: %d run(s) played, the recording holds %zu\n", runs_,
                         replay_->runHashes.size());
            replayDiffers_ = true;
        }
        if (replayDiffers_) {
            std::fprintf(stderr, "replay: the replay differs from its recording\n");
            ok = false;
        }
    }
    if (prover_) prover_->Drain();
    // A recording kept for proofs has no file to go to, so its recorder is dropped here and the
    // save below is passed over.
    if (proofsOnly_) {
        recorder_.reset();
        if (host_.answers()) host_.answers()->RecordInto(nullptr);
    }
    if (recorder_) {
        // The end frame is known only now; without it a replay of the file would stop before its
        // first frame.
        recording_.endFrame = input::Input::frameIndex();
        recorder_.reset();
        std::string error;
        if (!SaveReplay(recording_, options_.record, error)) {
            std::fprintf(stderr, "kestrovan-dash: %s\n", error.c_str());
            return false;
        }
    }
    return ok;
}

}  // namespace app
