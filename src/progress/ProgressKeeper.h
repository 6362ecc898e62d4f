// Keeps the player's progress on the score server: after a run or a purchase (whenever the
// record's plain values differ from the copy last agreed with the server, and never more
// often than every `postInterval` seconds) it posts them, off the frame, on top of the version
// they were made from. A newer copy from another device is merged with ours (ProgressRecord.h)
// and posted again. Without a network nothing changes, and the next post carries everything.
//
// The recovery code is made on first use from the system's random source, kept in the saved
// record and shown in the settings dialog; entering another device's code here moves that
// device's progress to this one, merged with what was played here.
//
// Kept in the saved record: "ProgressCode", "ProgressVersion" (the version agreed last),
// "ProgressBase" (that version's copy, the common start of the next merge) and "ProgressPending"
// (a copy posted whose answer has not come: posted again as it is, so that a lost answer
// never counts its gains twice).
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/engine/Routine.h"
#include "progress/ProgressRecord.h"

class ProgressKeeper : public engine::BehaviourT<ProgressKeeper> {
public:
    float postInterval = 30;  // seconds of unscaled time between two posts

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The keeper of the running scene, if any.
    static ProgressKeeper* Current();
    // This device's recovery code, grouped for reading ("ABCD-EFGH-..."); made when missing.
    static std::string RecoveryCode();
    // Starts moving the progress of the device whose code this is; false when it is no code.
    bool Recover(std::string_view typed);
    // Posts at the next frame, whatever the interval says, also with nothing new.
    void PostSoon() {
        nextPostAt_ = nextCheckAt_ = 0;
        askedSinceStart_ = false;
        postAsked_ = true;
        state_ = "posting";
    }
    // What the last exchange came to: "idle", "posting", "synced N", "offline", "refused",
    // "recovering", "recovered N", "unknown code", "no server".
    const std::string& State() const { return state_; }

    // A server's answer, read.
    struct Reply;

    KD_CALLABLE_TABLE(ProgressKeeper) {}

private:
    engine::Routine PostProgress(std::string record);
    // Keeps what a post's answer says; the state it comes to.
    std::string Settle(const Reply& reply, std::int64_t version, const std::string& record);
    engine::Routine RecoverProgress(std::string code);
    bool CanTalk();

    bool busy_ = false;  // a request is under way
    bool recovering_ = false;
    bool askedSinceStart_ = false;
    bool postAsked_ = false;  // PostSoon was called and its post has not gone yet  // a code was entered: no
                              // post until its answer is in
    double nextPostAt_ = 0;
    double nextCheckAt_ = 0;
    std::string state_ = "idle";
};

namespace progress {
// The record's plain values as the game holds them now, inside the bounds the server keeps.
Record FromModules();
// Puts a record into the game and saves every entry it changes.
void ApplyToModules(const Record& record);
}  // namespace progress
