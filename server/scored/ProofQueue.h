// The run proofs posted to the server, waiting to be played again, and what came of them. A
// proof is queued as it arrives; a verifier takes the oldest waiting one (never one another
// verifier holds), plays it and records the verdict with its reason. An accepted proof makes
// its score the player's proven best, which the lists show when they show proven scores only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "sim/RunProof.h"

namespace scored {

enum class ProofState { queued, taken, accepted, rejected };

struct ProofJob {
    std::int64_t id = 0;
    sim::RunProof proof;
};

struct ProofStatus {
    ProofState state = ProofState::queued;
    std::string reason;  // why it was rejected
    std::string worker;  // who took it
    int takes = 0;       // how many times it was taken
};

class ProofQueue {
public:
    virtual ~ProofQueue() = default;
    // Its id. `now` in unix seconds.
    virtual std::int64_t Add(const sim::RunProof& proof, std::int64_t now) = 0;
    // The oldest waiting proof of that build and content, now held by `worker`; nothing when
    // none waits. Proofs of other builds wait for a verifier that has them. A proof taken before
    // `retakeBefore` (unix seconds) and still without a verdict waits again: its verifier is gone.
    virtual std::optional<ProofJob> Take(const std::string& worker, std::int64_t now,
                                         const std::string& build, const std::string& content,
                                         std::int64_t retakeBefore = 0) = 0;
    // The verdict on a job taken. An accepted one raises the player's proven best.
    virtual void Finish(const ProofJob& job, bool accepted, const std::string& reason) = 0;
    virtual std::optional<ProofStatus> Status(std::int64_t id) = 0;
};

std::unique_ptr<ProofQueue> OpenSqliteProofQueue(const std::string& path);
std::unique_ptr<ProofQueue> OpenPostgresProofQueue(const std::string& conninfo);

std::string_view StateName(ProofState state);

}  // namespace scored
