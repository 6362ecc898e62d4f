// Checks run proofs by playing them again. The replay is played by this same program in a
// process of its own (`kestrovan-scored --simulate`): the game's state is global, a replay may
// be hostile, and a process can be stopped when its time is up. A score is accepted only when
// the replay was played on the device it is posted for and its last run ends on the posted
// score and state hash.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "scored/ProofQueue.h"
#include "sim/RunProof.h"

namespace scored {

struct VerifyLimits {
    std::size_t maxCompressed = 1 << 20;     // bytes of compressed replay a proof may carry
    std::size_t maxDecompressed = 16 << 20;  // bytes of replay text
    long maxFrames = 60L * 60 * 30;          // half an hour of play at 60 frames a second
    int secondsPerJob = 60;                  // wall-clock time a replay may take to play
};

struct Verdict {
    bool accepted = false;
    std::string reason;  // why not
};

// The device a replay's text says it was played on (its "device" line); nothing when it says none
// or the line is broken.
std::optional<std::string> ReplayDevice(std::string_view text);

// `program` is this server's own executable.
Verdict VerifyProof(const sim::RunProof& proof, const VerifyLimits& limits, const std::string& program);

// Takes proofs of this build off the queue and records verdicts until `stop` is set, sleeping
// `idleMs` whenever none waits. `name` tells the jobs' holder in the table.
// `onAccepted` runs after each accepted proof is recorded.
void RunVerifier(ProofQueue& queue, const VerifyLimits& limits, const std::string& program,
                 const std::string& name, const std::atomic<bool>& stop,
                 const std::function<void()>& onAccepted = {}, int idleMs = 200);

// The path of the running program.
std::string OwnProgram();

}  // namespace scored
