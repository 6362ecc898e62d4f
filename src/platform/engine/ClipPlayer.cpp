/*
 * Plays one keyframed clip at a time by writing each bone as its rest pose combined with the
 * sampled key. Play binds the clip's tracks to bones, Update advances the time, and Pose writes
 * the result. Rest poses are recorded once per bone and shared by the player's clips, so offsets
 * start from the same base each frame and do not pile up.
 */
#include "platform/engine/ClipPlayer.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace engine {

namespace {

Vec3 Lerp3(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// The pose of a track at time t: held before the first key and after the last.
BoneKey Sample(const BoneTrack& track, float t) {
    const auto& keys = track.keys;
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    // The two end checks above ensure that a key later than t exists and is not the first, so next
    // - 1 is valid. With keys at 0, 1 and 3 s, t = 1.5 falls between the last two and f is 0.25.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float value, const BoneKey& key) { return value < key.time; });
    const BoneKey& b = *next;
    const BoneKey& a = *(next - 1);
    const float span = b.time - a.time;
    const float f = span > 0 ? (t - a.time) / span : 1;
    return {t, Lerp3(a.position, b.position, f), Lerp3(a.euler, b.euler, f), Lerp3(a.scale, b.scale, f)};
}

}  // namespace

ClipPlayer::Bound& ClipPlayer::Bind(const ClipPtr& clip) {
    for (auto& bound : bindings_)
        if (bound->clip == clip) return *bound;
    auto bound = std::make_unique<Bound>();
    bound->clip = clip;
    for (const BoneTrack& track : clip->tracks) {
        GameObject* bone =
            gameObject().name == track.bone ? &gameObject() : gameObject().FindDescendant(track.bone);
        bound->bones.push_back(bone ? &bone->transform() : nullptr);
        // Records the rest pose now, before this player moves the bone for the first time.
        if (bone) RestOf(bone->transform());
    }
    bindings_.push_back(std::move(bound));
    return *bindings_.back();
}

// The returned reference holds only until another new bone is added, since rests_ may then
// reallocate.
ClipPlayer::Rest& ClipPlayer::RestOf(Transform& bone) {
    for (Rest& rest : rests_)
        if (rest.bone == &bone) return rest;
    rests_.push_back({&bone, bone.localPosition(), bone.localEulerAngles(), bone.localScale()});
    return rests_.back();
}

void ClipPlayer::Play(const ClipPtr& clip, float speed, WrapMode wrap) {
    if (!clip) return;
    // Bones the previous clip moved go back to rest, so no pose of it lingers on the new one.
    if (bound_)
        for (Transform* bone : bound_->bones)
            if (bone) {
                const Rest& rest = RestOf(*bone);
                bone->SetLocalPosition(rest.position);
                bone->SetLocalEulerAngles(rest.euler);
                bone->SetLocalScale(rest.scale);
            }
    hold_ = clip;
    playing_ = last_ = clip.get();
    bound_ = &Bind(clip);
    speed_ = speed;
    wrap_ = wrap;
    time_ = 0;
    Pose(0);
}

// The bones keep their last pose and bound_ stays set, which lets the next Play put them back to
// rest.
void ClipPlayer::Stop() {
    playing_ = nullptr;
}

void ClipPlayer::Prepare(const ClipPtr& clip) {
    if (clip) Bind(clip);
}

void ClipPlayer::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime * speed_;
    // The lower bound keeps a clip of zero length from looping forever below.
    const float length = std::max(playing_->length, 1e-4f);
    if (wrap_ == WrapMode::loop) {
        // Subtracting whole lengths keeps the overshoot: 1.1 s in a 1 s clip goes on from 0.1 s.
        while (time_ >= length)
            time_ -= length;
        Pose(time_);
        return;
    }
    if (time_ >= length) {
        time_ = length;
        Pose(length);
        playing_ = nullptr;  // a one-shot clip has finished
        return;
    }
    Pose(time_);
}

void ClipPlayer::Pose(float t) {
    if (!bound_) return;
    const AnimationClip& clip = *bound_->clip;
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        Transform* bone = bound_->bones[i];
        if (!bone) continue;
        const Rest& rest = RestOf(*bone);
        const BoneKey pose = Sample(clip.tracks[i], t);
        bone->SetLocalPosition(rest.position + pose.position);
        bone->SetLocalEulerAngles(rest.euler + pose.euler);
        bone->SetLocalScale(Scale(rest.scale, pose.scale));
    }
}

}  // namespace engine
