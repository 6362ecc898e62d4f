// The clip player of the characters: one clip at a time, no blending, no queue, no events.
//
// A clip is a set of keyframed bone poses (local position offset, local Euler angles, local scale
// factor) over a length in seconds. Playing a clip replaces the playing one at once, at the speed
// and wrap mode given for it, from time 0. A clip played once stops at its end and reports not
// playing from then on; a looping clip plays until another one replaces it or Stop is called.
// Bones are found by name under the player's object (depth first) the first time a clip plays on
// it, so steady play allocates nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace engine {

struct BoneKey {
    float time = 0;
    Vec3 position;             // added to the bone's rest position
    Vec3 euler;                // degrees, added to the rest angles
    Vec3 scale = Vec3::One();  // multiplies the rest scale
};

struct BoneTrack {
    std::string bone;           // the bone's object name
    std::vector<BoneKey> keys;  // by time; poses between keys are interpolated linearly
};

struct AnimationClip {
    std::string name;
    float length = 1;
    std::vector<BoneTrack> tracks;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

enum class WrapMode : std::uint8_t { once, loop };

class ClipPlayer : public BehaviourT<ClipPlayer> {
public:
    ClipPlayer() = default;
    // A copy (a character instantiated from its template) binds its own bones when it first plays.
    ClipPlayer(const ClipPlayer& other) : BehaviourT(other) {}
    ClipPlayer& operator=(const ClipPlayer&) = delete;

    // Replaces the playing clip with `clip` from time 0. A null clip does nothing.
    void Play(const ClipPtr& clip, float speed = 1, WrapMode wrap = WrapMode::once);
    void Stop();
    // Finds the bones of `clip` now, so its first play later allocates nothing.
    void Prepare(const ClipPtr& clip);
    // A clip is playing: a looping one always, a one-shot one until its end.
    bool isPlaying() const { return playing_ != nullptr; }
    const AnimationClip* current() const { return last_; }
    float time() const { return time_; }
    float speed() const { return speed_; }
    WrapMode wrapMode() const { return wrap_; }

    void Update() override;

private:
    struct Bound {
        ClipPtr clip;                   // held, so no other clip can take its address while it is bound
        std::vector<Transform*> bones;  // one per track, null when the bone is missing
    };
    struct Rest {
        Transform* bone = nullptr;
        Vec3 position;
        Vec3 euler;
        Vec3 scale;
    };
    Bound& Bind(const ClipPtr& clip);
    Rest& RestOf(Transform& bone);
    void Pose(float t);

    ClipPtr hold_;  // keeps the playing clip alive
    const AnimationClip* playing_ = nullptr;
    const AnimationClip* last_ = nullptr;
    Bound* bound_ = nullptr;
    float time_ = 0;
    float speed_ = 1;
    WrapMode wrap_ = WrapMode::once;
    std::vector<std::unique_ptr<Bound>> bindings_;
    std::vector<Rest> rests_;
};

}  // namespace engine
