// Every clip of the cast, keyframed in code. A clip is a few whole-body poses at moments of its
// length; each bone named in any pose gets a track through all of them (a bone a pose leaves
// out is at rest there).
//
// The game plays a clip at numSpeedAni (3) times a factor, so a clip's length is the wanted
// real time times its playback speed: runs loop at 1.75 (0.4 s strides: 0.7), jumps play once
// at 5.25 (0.8 s: 4.2), the sneaker jumps loop at 6, side moves at 2.25 (0.25 s: 0.5625),
// rolls, falls, deaths, balloon moves, side looks and wall rides at 3. Menu clips play at 1.
// The guard's clips play at 0.75, so their lengths are real time times 0.75.
#include <algorithm>
#include <memory>

#include "content/CastParts.h"

namespace content::cast {

namespace {

// Angles are in degrees, and the position is an offset that defaults to zero. Names are string
// literals here, so the bare pointer stays valid; compare them as text, since equal names need not
// share an address.
struct BonePose {
    const char* bone;
    Vec3 euler;
    Vec3 position = {};
};
using Pose = std::vector<BonePose>;
// Frames are listed in rising order of `at`, starting at 0 and ending at 1. MakeClip neither sorts
// nor checks them.
struct Frame {
    float at;  // 0..1 of the clip's length
    Pose pose;
};

// `base` with the bones of `over` replaced or added.
Pose Over(Pose base, const Pose& over) {
    // A bone is replaced whole, angles and position together. Overriding the Hips of BoardStance
    // with angles alone would therefore drop its -0.08 crouch, which is why overrides below repeat
    // the height they want to keep.
    for (const BonePose& b : over) {
        // The string_view makes this a comparison of text; two plain pointers would be compared by
        // address.
        auto it = std::find_if(base.begin(), base.end(),
                               [&](const BonePose& p) { return std::string_view(p.bone) == b.bone; });
        if (it != base.end())
            *it = b;
        else
            base.push_back(b);
    }
    return base;
}

// Lays the same bones over each frame, so they hold still through the whole clip while the others
// move on. This is how the magnet versions are made from the plain ones: the right arm stops
// swinging.
std::vector<Frame> OverAll(std::vector<Frame> frames, const Pose& over) {
    for (Frame& f : frames)
        f.pose = Over(std::move(f.pose), over);
    return frames;
}

// Works in two passes: first it collects the bones named in the frames, then it gives each track
// one key per frame. Key times are in clip seconds: a frame at 0.45 of a 3 second clip gets 1.35.
engine::ClipPtr MakeClip(const char* name, float length, const std::vector<Frame>& frames) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    for (const Frame& frame : frames)
        for (const BonePose& b : frame.pose) {
            auto it = std::find_if(clip->tracks.begin(), clip->tracks.end(),
                                   [&](const engine::BoneTrack& t) { return t.bone == b.bone; });
            if (it == clip->tracks.end()) clip->tracks.push_back({b.bone, {}});
        }
    // This has to wait until all tracks are known. A bone first named in the third frame still
    // needs keys for the first two, or its track would start late.
    for (engine::BoneTrack& track : clip->tracks)
        for (const Frame& frame : frames) {
            // A bone the frame leaves out keeps the fresh key's values, so it is drawn back to
            // rest at that moment rather than holding its last pose. In TuckJump the crouched hips
            // return to rest by 0.12 this way.
            engine::BoneKey key;
            key.time = frame.at * length;
            // The search runs on after a match, so if a pose names a bone twice the last entry
            // wins.
            for (const BonePose& b : frame.pose)
                if (track.bone == b.bone) {
                    key.euler = b.euler;
                    key.position = b.position;
                }
            track.keys.push_back(key);
        }
    return clip;
}

// ---- Poses ----

// One moment of a running stride. `s` is the swing: +1 the left leg reaching forward, -1 the
// right; at 0 the legs pass under the body and the trailing knee is high.
Pose Stride(float s, bool passingLeft, float bob) {
    const float trailKnee = 95;
    // The exact comparison works because callers pass a literal 0 for the passing moment.
    // `passingLeft` matters only then; at any other swing it is ignored.
    const bool passing = s == 0;
    // A negative x angle swings a leg or arm forward. At s = 1 the left leg is at -40 with its
    // knee nearly straight at 14, the right at 40 with its knee bent to 65, and the arms swing
    // against the legs. Passing on the left, the left leg is at -20 with its knee at 95 while the
    // right one carries the body, knee at 12.
    return {{"Hips", {0, 0, 0}, {0, bob, 0}},
            {"Spine", {12, 0, 0}},
            {"Chest", {0, 8 * s, 0}},
            {"Head", {-10, -5 * s, 0}},
            {"LegL", {-40 * s + (passing && passingLeft ? -20.0f : 0.0f), 0, 0}},
            {"KneeL", {passing ? (passingLeft ? trailKnee : 12.0f) : (s > 0 ? 14.0f : 65.0f), 0, 0}},
            {"LegR", {40 * s + (passing && !passingLeft ? -20.0f : 0.0f), 0, 0}},
            {"KneeR", {passing ? (!passingLeft ? trailKnee : 12.0f) : (s < 0 ? 14.0f : 65.0f), 0, 0}},
            {"ArmL", {36 * s, 0, -6}},
            {"ArmR", {-36 * s, 0, 6}},
            {"HandL", {-70 - 15 * s, 0, 0}},
            {"HandR", {-70 + 15 * s, 0, 0}}};
}

// `cycles` strides over the clip, `reach` scaling the swing.
std::vector<Frame> RunFrames(int cycles, float reach = 1, float bob = 0.07f) {
    std::vector<Frame> frames;
    // Four moments to a stride: left reach, right leg passing, right reach, left leg passing. One
    // cycle gives steps of 0.25; two give 0.125, with the second starting at 0.5. `cycles` must be
    // at least 1.
    const float step = 1.0f / float(cycles * 4);
    for (int c = 0; c < cycles; ++c) {
        const float t = float(c) * 4 * step;
        frames.push_back({t, Stride(reach, false, 0)});
        // The body rises by `bob` only while the legs pass and is back at 0 when a foot reaches
        // out, which gives the run its bounce.
        frames.push_back({t + step, Stride(0, false, bob)});
        frames.push_back({t + 2 * step, Stride(-reach, false, 0)});
        frames.push_back({t + 3 * step, Stride(0, true, bob)});
    }
    // The closing frame repeats the first, so the loop joins without a jump.
    frames.push_back({1, Stride(reach, false, 0)});
    return frames;
}

// The right arm held out in front, carrying the magnet.
const Pose kHoldMagnet = {{"ArmR", {-80, 0, 4}}, {"HandR", {-15, 0, 0}}};

// Standing on the board: knees bent, arms out for balance, toes kept level.
Pose BoardStance(float sway) {
    // `sway` runs from -1 to 1 and rocks hips and spine against each other. Thigh, knee and foot
    // angles add up to zero (-45 + 80 - 35), which keeps the feet flat on the board; change one
    // and another must follow.
    return {{"Hips", {0, 0, 3 * sway}, {0.03f * sway, -0.08f, 0}},
            {"Spine", {20, 0, -4 * sway}},
            {"Head", {-14, 0, 4 * sway}},
            {"LegL", {-45, 0, -4}},
            {"KneeL", {80, 0, 0}},
            {"FootL", {-35, 0, 0}},
            {"LegR", {-45, 0, 4}},
            {"KneeR", {80, 0, 0}},
            {"FootR", {-35, 0, 0}},
            {"ArmL", {10, 0, -50 - 6 * sway}},
            {"ArmR", {10, 0, 50 - 6 * sway}},
            {"HandL", {-30, 0, 0}},
            {"HandR", {-30, 0, 0}}};
}

// Flying on the jetpack: leaning into the flight, legs trailing, arms swept back.
Pose RocketPose(float bob) {
    // The legs move with the bob: dividing by 0.05, the largest bob used, scales it to 0..1. The
    // left leg goes from 18 to 24 while the right goes from 26 to 20, so they paddle in opposite
    // directions.
    return {{"Hips", {0, 0, 0}, {0, bob, 0}},
            {"Spine", {35, 0, 0}},
            {"Head", {-30, 0, 0}},
            {"LegL", {18 + 6 * bob / 0.05f, 0, -4}},
            {"KneeL", {30, 0, 0}},
            {"LegR", {26 - 6 * bob / 0.05f, 0, 4}},
            {"KneeR", {42, 0, 0}},
            {"ArmL", {40, 0, -25}},
            {"ArmR", {40, 0, 25}},
            {"HandL", {-10, 0, 0}},
            {"HandR", {-10, 0, 0}}};
}

// Seated on the hoverbike, hands on the bars.
Pose BikePose(float bob) {
    // The seat is 0.2 below the standing hips, and `bob` is added to that. Thighs at -85 and knees
    // at 85 cancel out, so the shins hang straight down.
    return {{"Hips", {0, 0, 0}, {0, -0.2f + bob, 0}},
            {"Spine", {18, 0, 0}},
            {"Head", {-16, 0, 0}},
            {"LegL", {-85, 0, -8}},
            {"KneeL", {85, 0, 0}},
            {"LegR", {-85, 0, 8}},
            {"KneeR", {85, 0, 0}},
            {"ArmL", {-62, 0, 8}},
            {"ArmR", {-62, 0, -8}},
            {"HandL", {-22, 0, 0}},
            {"HandR", {-22, 0, 0}}};
}

// Hanging from the balloon's line with both hands above the head.
Pose HangPose(float kick) {
    // `kick` runs from -1 to 1 and swings the legs in turn: at 1 the left thigh is at -26 and the
    // right at 2, with knees at 34 and 14. At 0 both legs hang alike, which suits the start or end
    // of a move.
    return {{"Hips", {0, 0, 0}, {0, 0.05f, 0}},
            {"Spine", {-4, 0, 0}},
            {"Head", {-18, 0, 0}},
            {"ArmL", {0, 0, -168}},
            {"ArmR", {0, 0, 168}},
            {"HandL", {-10, 0, 0}},
            {"HandR", {-10, 0, 0}},
            {"LegL", {-12 - 14 * kick, 0, -4}},
            {"KneeL", {24 + 10 * kick, 0, 0}},
            {"LegR", {-12 + 14 * kick, 0, 4}},
            {"KneeR", {24 - 10 * kick, 0, 0}}};
}

// Crouched ready for a take-off.
const Pose kCrouch = {{"Hips", {0, 0, 0}, {0, -0.16f, 0}},
                      {"Spine", {25, 0, 0}},
                      {"LegL", {-40, 0, 0}},
                      {"KneeL", {70, 0, 0}},
                      {"FootL", {-30, 0, 0}},
                      {"LegR", {-40, 0, 0}},
                      {"KneeR", {70, 0, 0}},
                      {"FootR", {-30, 0, 0}},
                      {"ArmL", {45, 0, -10}},
                      {"ArmR", {45, 0, 10}}};

// ---- Clips ----

std::vector<Frame> LoopOf(const Pose& a, const Pose& b) {
    // Ends on the pose it starts with, so the clip can repeat without a jump.
    return {{0, a}, {0.5f, b}, {1, a}};
}

// A lane change: the body leans into the move and the outer leg pushes off. `side` -1 left.
std::vector<Frame> Lean(float side, const Pose& base) {
    // Only the bones listed change at the lean; hips, chest and hands stay as in `base`. The head
    // tilts back against the spine, 10 against 18 degrees. The leg on the far side spreads to 18:
    // the right one when going left.
    const Pose lean = Over(base, {{"Spine", {12, 0, -side * 18}},
                                  {"Head", {-8, 0, side * 10}},
                                  {"ArmL", {20, 0, -20 + side * 15}},
                                  {"ArmR", {20, 0, 20 + side * 15}},
                                  {"LegL", {-20, 0, side < 0 ? -4.0f : -18.0f}},
                                  {"LegR", {-20, 0, side < 0 ? 18.0f : 4.0f}},
                                  {"KneeL", {35, 0, 0}},
                                  {"KneeR", {35, 0, 0}}});
    // The lean peaks before the middle and the clip comes back to `base`, so the change starts
    // quicker than it settles.
    return {{0, base}, {0.4f, lean}, {1, base}};
}

// A lane change on the board or the bike: the whole ride banks, board included.
std::vector<Frame> Bank(float side, const Pose& base, float degrees) {
    // Hips and BoardBone tilt by the same angle, so rider and board bank as one, and the board
    // also turns 10 degrees into the move. The hips entry replaces that of `base`, so at the peak
    // their height is -0.08 whichever ride this is.
    const Pose bank = Over(base, {{"Hips", {0, 0, -side * degrees}, {0, -0.08f, 0}},
                                  {"BoardBone", {0, side * 10, -side * degrees}}});
    // Names the board at rest, so that both ends of the clip are level.
    const Pose level = Over(base, {{"BoardBone", {0, 0, 0}}});
    return {{0, level}, {0.45f, bank}, {1, level}};
}

// Riding up a wall on the board: the board tilts with its wall-side edge up, the rider leans out.
std::vector<Frame> WallRide(float side, const Pose& extra) {
    // `extra` goes on last so that its bones win over the stance and the tilt; an empty pose
    // changes nothing. The board moves 0.15 towards the wall and up 0.3 while the hips move 0.15
    // the other way.
    const Pose ride = Over(Over(BoardStance(0), {{"Hips", {0, 0, side * 28}, {side * -0.15f, 0.05f, 0}},
                                                 {"BoardBone", {0, 0, side * 32}, {side * 0.15f, 0.3f, 0}},
                                                 {"Spine", {22, 0, side * 10}}}),
                           extra);
    // The tilt is held from 0.3 to 0.8. Both ends are the plain stance, so the ride joins the
    // clips that start from it.
    return {{0, Over(BoardStance(0), extra)}, {0.3f, ride}, {0.8f, ride}, {1, Over(BoardStance(0), extra)}};
}

// The tuck jump: a crouch, the push, knees pulled up, legs reaching for the ground.
std::vector<Frame> TuckJump() {
    // Plays once, so the last frame need not match the first: it leaves the legs half stretched
    // for landing. The guard's jump uses these frames too, so a change here shows on both.
    return {{0, kCrouch},
            {0.12f,
             {{"Spine", {-5, 0, 0}},
              {"LegL", {10, 0, 0}},
              {"LegR", {14, 0, 0}},
              {"ArmL", {-150, 0, -10}},
              {"ArmR", {-150, 0, 10}}}},
            {0.35f,
             {{"Spine", {25, 0, 0}},
              {"LegL", {-85, 0, -6}},
              {"KneeL", {115, 0, 0}},
              {"LegR", {-70, 0, 6}},
              {"KneeR", {105, 0, 0}},
              {"ArmL", {-60, 0, -30}},
              {"ArmR", {-60, 0, 30}},
              {"HandL", {-40, 0, 0}},
              {"HandR", {-40, 0, 0}}}},
            {0.7f,
             {{"Spine", {18, 0, 0}},
              {"LegL", {-60, 0, -6}},
              {"KneeL", {90, 0, 0}},
              {"LegR", {-50, 0, 6}},
              {"KneeR", {80, 0, 0}},
              {"ArmL", {-20, 0, -45}},
              {"ArmR", {-20, 0, 45}}}},
            {1,
             {{"Spine", {10, 0, 0}},
              {"LegL", {-20, 0, 0}},
              {"KneeL", {25, 0, 0}},
              {"LegR", {-10, 0, 0}},
              {"KneeR", {20, 0, 0}},
              {"ArmL", {0, 0, -35}},
              {"ArmR", {0, 0, 35}}}}};
}

// The stride jump: one leg thrown forward, the other back, arms wide.
std::vector<Frame> StrideJump() {
    const Pose split = {{"Spine", {14, 0, 0}},   {"Head", {-12, 0, 0}}, {"LegL", {-75, 0, 0}},
                        {"KneeL", {12, 0, 0}},   {"LegR", {55, 0, 0}},  {"KneeR", {35, 0, 0}},
                        {"ArmL", {-30, 0, -80}}, {"ArmR", {30, 0, 80}}};
    // `split` stands at both 0.4 and 0.7 so the leap hangs in the air: 0.3 of 4.2 is 1.26 clip
    // seconds, or 0.24 s at the jump's speed of 5.25.
    return {{0, kCrouch},
            {0.15f,
             {{"LegL", {-30, 0, 0}}, {"LegR", {20, 0, 0}}, {"ArmL", {-120, 0, 0}}, {"ArmR", {-120, 0, 0}}}},
            {0.4f, split},
            {0.7f, split},
            {1,
             {{"Spine", {10, 0, 0}},
              {"LegL", {-25, 0, 0}},
              {"KneeL", {25, 0, 0}},
              {"LegR", {-10, 0, 0}},
              {"KneeR", {25, 0, 0}},
              {"ArmL", {0, 0, -30}},
              {"ArmR", {0, 0, 30}}}}};
}

// The sneaker jump: a tucked somersault, looping for as long as the high jump lasts.
std::vector<Frame> Somersault() {
    const Pose tuck = {{"Spine", {35, 0, 0}},   {"Head", {20, 0, 0}},   {"LegL", {-100, 0, -6}},
                       {"KneeL", {125, 0, 0}},  {"LegR", {-100, 0, 6}}, {"KneeR", {125, 0, 0}},
                       {"ArmL", {-70, 0, -10}}, {"ArmR", {-70, 0, 10}}, {"HandL", {-60, 0, 0}},
                       {"HandR", {-60, 0, 0}}};
    // The hips count on to 360 instead of going back to 0. Both look the same, so the loop joins,
    // and the turn keeps one direction. The body is lifted by 0.1 when upside down and lowered by
    // 0.1 when upright, since it turns about the hips.
    return {{0, Over(tuck, {{"Hips", {0, 0, 0}, {0, -0.1f, 0}}})},
            {0.5f, Over(tuck, {{"Hips", {180, 0, 0}, {0, 0.1f, 0}}})},
            {1, Over(tuck, {{"Hips", {360, 0, 0}, {0, -0.1f, 0}}})}};
}

// A spinning jump: a full turn about the body's axis, arms in.
std::vector<Frame> Pirouette() {
    const Pose spin = {{"ArmL", {-20, 0, -150}},
                       {"ArmR", {-20, 0, 150}},
                       {"LegL", {-50, 0, 0}},
                       {"KneeL", {90, 0, 0}},
                       {"LegR", {0, 0, 4}}};
    // `spin` does not name the hips, so each Over here adds them. The turn is about y and ends at
    // 360, the same attitude as at the start.
    return {{0, Over(spin, {{"Hips", {0, 0, 0}}})},
            {0.5f, Over(spin, {{"Hips", {0, 180, 0}}})},
            {1, Over(spin, {{"Hips", {0, 360, 0}}})}};
}

// Board tricks: the rider grabs the board as it kicks its nose up, or spins it round.
std::vector<Frame> BoardGrab(const Pose& extra) {
    // The left hand does the grabbing, which leaves the right arm free: with kHoldMagnet as
    // `extra`, the magnet arm changes and the grab stays. The hips sink to -0.22 to bring the hand
    // down to the board.
    const Pose grab = Over(Over(BoardStance(0), {{"Hips", {0, 0, 0}, {0, -0.22f, 0}},
                                                 {"Spine", {40, 0, 0}},
                                                 {"ArmL", {-40, 0, -20}},
                                                 {"HandL", {-40, 0, 0}},
                                                 {"BoardBone", {-25, 0, 0}, {0, 0.05f, 0}},
                                                 {"LegL", {-70, 0, 0}},
                                                 {"KneeL", {115, 0, 0}},
                                                 {"LegR", {-70, 0, 0}},
                                                 {"KneeR", {115, 0, 0}}}),
                           extra);
    return {{0, Over(BoardStance(0), extra)}, {0.3f, grab}, {0.7f, grab}, {1, Over(BoardStance(0), extra)}};
}

std::vector<Frame> BoardSpin(const Pose& extra, float turns) {
    // Hips and BoardBone get equal turns, so the rider stays in line with the board. With `turns`
    // 2 the keys are 0, 360 and 720; since these are all the same attitude, the spin shows only if
    // angles are blended as plain numbers.
    const Pose s = Over(BoardStance(0), extra);
    return {
        {0, Over(s, {{"Hips", {0, 0, 0}, {0, -0.08f, 0}}, {"BoardBone", {0, 0, 0}}})},
        {0.5f, Over(s, {{"Hips", {0, 180 * turns, 0}, {0, -0.08f, 0}}, {"BoardBone", {0, 180 * turns, 0}}})},
        {1, Over(s, {{"Hips", {0, 360 * turns, 0}, {0, -0.08f, 0}}, {"BoardBone", {0, 360 * turns, 0}}})}};
}

// The forward roll: curled up, turning once over the ground, then up again.
std::vector<Frame> Roll(const Pose& extra) {
    // `curl` leaves the hips out because each frame sets its own turn and height. `extra` is laid
    // over the curl only, so a magnet arm starts and ends in the crouch.
    const Pose curl = Over({{"Spine", {60, 0, 0}},
                            {"Head", {35, 0, 0}},
                            {"LegL", {-120, 0, -4}},
                            {"KneeL", {140, 0, 0}},
                            {"LegR", {-120, 0, 4}},
                            {"KneeR", {140, 0, 0}},
                            {"ArmL", {-90, 0, -5}},
                            {"ArmR", {-90, 0, 5}},
                            {"HandL", {-50, 0, 0}},
                            {"HandR", {-50, 0, 0}}},
                           extra);
    // One full turn: 20, 190, then 360 at 0.8. The final crouch must stay at 360 too; written as 0
    // it would spin the body backwards while it stands up.
    return {{0, kCrouch},
            {0.15f, Over(curl, {{"Hips", {20, 0, 0}, {0, -0.45f, 0.1f}}})},
            {0.5f, Over(curl, {{"Hips", {190, 0, 0}, {0, -0.42f, 0.1f}}})},
            {0.8f, Over(curl, {{"Hips", {360, 0, 0}, {0, -0.42f, 0}}})},
            {1, Over(kCrouch, {{"Hips", {360, 0, 0}, {0, -0.1f, 0}}})}};
}

// The slide: low on one hip, the leading leg stretched out, leaning back.
std::vector<Frame> Slide(const Pose& extra) {
    const Pose slide = Over({{"Hips", {-35, 0, 0}, {0, -0.62f, 0}},
                             {"Spine", {10, 0, 0}},
                             {"Head", {15, 0, 0}},
                             {"LegL", {-60, 0, -4}},
                             {"KneeL", {10, 0, 0}},
                             {"LegR", {-25, 0, 6}},
                             {"KneeR", {95, 0, 0}},
                             {"ArmL", {20, 0, -60}},
                             {"ArmR", {-40, 0, 40}}},
                            extra);
    // Down by 0.15 and held until 0.8, then back to the crouch it began with. As in Roll, `extra`
    // applies only to the low pose.
    return {{0, kCrouch}, {0.15f, slide}, {0.8f, slide}, {1, kCrouch}};
}

// Ducking low on the board, hands on the deck.
std::vector<Frame> BoardDuck(const Pose& extra, bool oneHand) {
    // `oneHand` throws the left arm out to -60 instead of -10. The feet stay level in the deeper
    // squat because -100 + 140 - 40 is again zero.
    const Pose duck = Over(Over(BoardStance(0), {{"Hips", {0, 0, 0}, {0, -0.42f, 0}},
                                                 {"Spine", {45, 0, 0}},
                                                 {"Head", {-10, 0, 0}},
                                                 {"LegL", {-100, 0, -8}},
                                                 {"KneeL", {140, 0, 0}},
                                                 {"LegR", {-100, 0, 8}},
                                                 {"KneeR", {140, 0, 0}},
                                                 {"FootL", {-40, 0, 0}},
                                                 {"FootR", {-40, 0, 0}},
                                                 {"ArmL", {-30, 0, oneHand ? -60.0f : -10.0f}},
                                                 {"ArmR", {-30, 0, 10}}}),
                           extra);
    return {{0, Over(BoardStance(0), extra)}, {0.15f, duck}, {0.8f, duck}, {1, Over(BoardStance(0), extra)}};
}

// Coming down from high up: arms up as the drop starts, legs reaching for the ground.
std::vector<Frame> Drop(const Pose& base) {
    // The arms sink from 120 through 90 to 60 degrees while the legs take turns: left bent first,
    // then right, then both slightly for the landing. Bones outside these come from `base`.
    return {{0, Over(base, {{"ArmL", {-20, 0, -120}},
                            {"ArmR", {-20, 0, 120}},
                            {"LegL", {-30, 0, 0}},
                            {"KneeL", {50, 0, 0}}})},
            {0.5f, Over(base, {{"ArmL", {-10, 0, -90}},
                               {"ArmR", {-10, 0, 90}},
                               {"LegR", {-30, 0, 0}},
                               {"KneeR", {50, 0, 0}}})},
            {1, Over(base, {{"ArmL", {0, 0, -60}},
                            {"ArmR", {0, 0, 60}},
                            {"LegL", {-15, 0, 0}},
                            {"KneeL", {20, 0, 0}},
                            {"LegR", {-15, 0, 0}},
                            {"KneeR", {20, 0, 0}}})}};
}

HeroClips BuildHeroClips() {
    // Divided by the playback speeds given at the top: kPowerJump 4.8 / 6 = 0.8 s, kDown 2.4 / 3 =
    // 0.8 s, kFall 0.5 s and kDie 1 s. A change in a playback speed calls for new lengths here.
    constexpr float kRun = 0.7f, kJump = 4.2f, kPowerJump = 4.8f, kSide = 0.5625f, kDown = 2.4f, kFall = 1.5f,
                    kDie = 3.0f;
    HeroClips c;
    // An empty pose for the clips without a magnet: laid over another, it leaves that one
    // unchanged.
    const Pose none;
    c.runNormal = MakeClip("RunNormal", kRun, RunFrames(1));
    c.runMagnet = MakeClip("RunMagnet", kRun, OverAll(RunFrames(1), kHoldMagnet));
    // Twice the run's length, for a slower sway: 1.4 / 1.75 = 0.8 s from side to side and back.
    c.runSkis = MakeClip("RunSkis", kRun * 2, LoopOf(BoardStance(-1), BoardStance(1)));
    c.runSkisMagnet =
        MakeClip("RunSkisMagnet", kRun * 2, OverAll(LoopOf(BoardStance(-1), BoardStance(1)), kHoldMagnet));
    c.runRocket = MakeClip("RunRocket", kRun * 2, LoopOf(RocketPose(0), RocketPose(0.05f)));
    c.runRocketMagnet =
        MakeClip("RunRocketMagnet", kRun * 2, OverAll(LoopOf(RocketPose(0), RocketPose(0.05f)), kHoldMagnet));
    // The arms are no longer straight up as in HangPose but spread, and they tip from side to
    // side: 120 and 100 degrees, then 100 and 120.
    c.runJumper = MakeClip("RunJumper", kRun * 2,
                           LoopOf(Over(HangPose(1), {{"ArmL", {0, 0, -120}}, {"ArmR", {0, 0, 100}}}),
                                  Over(HangPose(-1), {{"ArmL", {0, 0, -100}}, {"ArmR", {0, 0, 120}}})));
    c.runCable = MakeClip("RunCable", kRun * 2, LoopOf(BikePose(0), BikePose(0.03f)));
    // The seated rider holds the magnet with a straight arm, at -95, rather than with kHoldMagnet.
    // The same values appear in `bikeMagnet` below; keep them equal, or the arm jumps when the
    // bike changes lanes.
    c.runCableMagnet = MakeClip(
        "RunCableMagnet", kRun * 2,
        OverAll(LoopOf(BikePose(0), BikePose(0.03f)), {{"ArmR", {-95, 0, 0}}, {"HandR", {0, 0, 0}}}));
    // A reach of 1.2 swings the legs to 48 degrees instead of 40 and also widens the arm swing.
    // The head entry replaces the stride's, so the head stays still and tilted up.
    c.runBonus = MakeClip("RunBonus", kRun, OverAll(RunFrames(1, 1.2f, 0.1f), {{"Head", {-18, 0, 0}}}));

    // Going left starts with the right knee high and going right with the left one, so the raised
    // leg is the outer one.
    c.leftNormal = MakeClip("LeftNormal", kSide, Lean(-1, Stride(0, false, 0.04f)));
    c.rightNormal = MakeClip("RightNormal", kSide, Lean(1, Stride(0, true, 0.04f)));
    // The magnet goes over the finished lean, because Lean sets the right arm itself and would
    // otherwise overwrite it at the peak.
    c.leftMagnet = MakeClip("LeftMagnet", kSide, OverAll(Lean(-1, Stride(0, false, 0.04f)), kHoldMagnet));
    c.rightMagnet = MakeClip("RightMagnet", kSide, OverAll(Lean(1, Stride(0, true, 0.04f)), kHoldMagnet));
    c.leftRocket = MakeClip("LeftRocket", kSide, Bank(-1, RocketPose(0), 25));
    c.rightRocket = MakeClip("RightRocket", kSide, Bank(1, RocketPose(0), 25));
    c.leftRocketMagnet =
        MakeClip("LeftRocketMagnet", kSide, OverAll(Bank(-1, RocketPose(0), 25), kHoldMagnet));
    c.rightRocketMagnet =
        MakeClip("RightRocketMagnet", kSide, OverAll(Bank(1, RocketPose(0), 25), kHoldMagnet));
    c.leftSkis = MakeClip("LeftSkis", kSide, Bank(-1, BoardStance(0), 18));
    c.rightSkis = MakeClip("RightSkis", kSide, Bank(1, BoardStance(0), 18));
    c.leftSkisMagnet = MakeClip("LeftSkisMagnet", kSide, OverAll(Bank(-1, BoardStance(0), 18), kHoldMagnet));
    c.rightSkisMagnet = MakeClip("RightSkisMagnet", kSide, OverAll(Bank(1, BoardStance(0), 18), kHoldMagnet));
    c.leftSkisWall = MakeClip("LeftSkisWall", 1.5f, WallRide(-1, none));
    c.rightSkisWall = MakeClip("RightSkisWall", 1.5f, WallRide(1, none));
    c.leftSkisWallMagnet = MakeClip("LeftSkisWallMagnet", 1.5f, WallRide(-1, kHoldMagnet));
    c.rightSkisWallMagnet = MakeClip("RightSkisWallMagnet", 1.5f, WallRide(1, kHoldMagnet));
    // Two variants, a gentle and a hard bank, where the magnet lists below hold a single clip.
    // Code that picks one must go by the size of the list at hand.
    c.leftCable = {MakeClip("LeftCable", kSide, Bank(-1, BikePose(0), 22)),
                   MakeClip("LeftCableHard", kSide, Bank(-1, BikePose(-0.05f), 35))};
    c.rightCable = {MakeClip("RightCable", kSide, Bank(1, BikePose(0), 22)),
                    MakeClip("RightCableHard", kSide, Bank(1, BikePose(-0.05f), 35))};
    const Pose bikeMagnet = {{"ArmR", {-95, 0, 0}}, {"HandR", {0, 0, 0}}};
    c.leftCableMagnet = {MakeClip("LeftCableMagnet", kSide, OverAll(Bank(-1, BikePose(0), 22), bikeMagnet))};
    c.rightCableMagnet = {MakeClip("RightCableMagnet", kSide, OverAll(Bank(1, BikePose(0), 22), bikeMagnet))};

    // The magnet list keeps the same order, tuck then stride, so an index means the same move in
    // both.
    c.jumpNormal = {MakeClip("JumpTuck", kJump, TuckJump()), MakeClip("JumpStride", kJump, StrideJump())};
    c.jumpMagnet = {MakeClip("JumpTuckMagnet", kJump, OverAll(TuckJump(), kHoldMagnet)),
                    MakeClip("JumpStrideMagnet", kJump, OverAll(StrideJump(), kHoldMagnet))};
    c.jumpSkis = {MakeClip("JumpSkisGrab", kJump, BoardGrab(none)),
                  MakeClip("JumpSkisSpin", kJump, BoardSpin(none, 1))};
    c.jumpSkisMagnet = {MakeClip("JumpSkisGrabMagnet", kJump, BoardGrab(kHoldMagnet)),
                        MakeClip("JumpSkisSpinMagnet", kJump, BoardSpin(kHoldMagnet, 1))};
    c.jumpPower = {MakeClip("JumpPowerFlip", kPowerJump, Somersault()),
                   MakeClip("JumpPowerSpin", kPowerJump, Pirouette())};
    // Only the upper arm is replaced in the flip, so the hand keeps the tuck's bend of -60; the
    // spin uses the usual magnet arm.
    c.jumpMagnetPower = {
        MakeClip("JumpPowerFlipMagnet", kPowerJump, OverAll(Somersault(), {{"ArmR", {-110, 0, 0}}})),
        MakeClip("JumpPowerSpinMagnet", kPowerJump, OverAll(Pirouette(), kHoldMagnet))};
    // Here the spin comes first and makes two turns, while jumpSkis has the grab first and a
    // single turn.
    c.jumpSkisPower = {MakeClip("JumpSkisPowerSpin", kJump, BoardSpin(none, 2)),
                       MakeClip("JumpSkisPowerGrab", kJump, BoardGrab(none))};
    c.jumpSkisMagnetPower = {MakeClip("JumpSkisPowerSpinMagnet", kJump, BoardSpin(kHoldMagnet, 2)),
                             MakeClip("JumpSkisPowerGrabMagnet", kJump, BoardGrab(kHoldMagnet))};

    c.downNormal = {MakeClip("DownRoll", kDown, Roll(none)), MakeClip("DownSlide", kDown, Slide(none))};
    c.downMagnet = {MakeClip("DownRollMagnet", kDown, Roll(kHoldMagnet)),
                    MakeClip("DownSlideMagnet", kDown, Slide(kHoldMagnet))};
    c.downSkis = {MakeClip("DownSkisDuck", kDown, BoardDuck(none, false)),
                  MakeClip("DownSkisTouch", kDown, BoardDuck(none, true))};
    c.downSkisMagnet = {MakeClip("DownSkisDuckMagnet", kDown, BoardDuck(kHoldMagnet, false)),
                        MakeClip("DownSkisTouchMagnet", kDown, BoardDuck(kHoldMagnet, true))};

    // Names the spine alone, so the other bones are at rest. It is the base of the falls and the
    // first frame of the deaths.
    const Pose standing = {{"Spine", {8, 0, 0}}};
    c.fallNormal = MakeClip("FallNormal", kFall, Drop(standing));
    c.fallMagnet = MakeClip("FallMagnet", kFall, OverAll(Drop(standing), kHoldMagnet));
    // Starts with the hips at 0.02, sinks to the stance's -0.08 at half time and rises again,
    // while the legs keep their bend.
    c.fallSkis = MakeClip("FallSkis", kFall,
                          LoopOf(Over(BoardStance(0), {{"Hips", {0, 0, 0}, {0, 0.02f, 0}}}), BoardStance(0)));
    c.fallSkisMagnet =
        MakeClip("FallSkisMagnet", kFall, OverAll(LoopOf(BoardStance(-1), BoardStance(1)), kHoldMagnet));
    c.fallRocket = MakeClip(
        "FallRocket", kFall,
        {{0, RocketPose(0)},
         {1, Over(RocketPose(0), {{"Spine", {10, 0, 0}}, {"LegL", {-20, 0, 0}}, {"LegR", {-15, 0, 0}}})}});
    // Starts in the hanging pose, so it can follow the balloon clips. At half time the arms swing
    // to opposite sides, -60 and 60, as if to catch the balance.
    c.fallJumper = MakeClip("FallJumper", kFall,
                            {{0, HangPose(0)},
                             {0.5f, Over(standing, {{"ArmL", {-60, 0, -100}}, {"ArmR", {60, 0, 100}}})},
                             {1, Over(standing, {{"ArmL", {0, 0, -60}},
                                                 {"ArmR", {0, 0, 60}},
                                                 {"LegL", {-20, 0, 0}},
                                                 {"KneeL", {30, 0, 0}}})}});
    c.fallCable =
        MakeClip("FallCable", kFall, {{0, BikePose(0)}, {1, Over(BikePose(0.04f), {{"Spine", {-5, 0, 0}}})}});

    // The fall itself is over by 0.45, with the hips pitched to 80; from there to 88 the body only
    // settles. The hips end 0.72 lower and 0.36 forward.
    c.dieFront = MakeClip("DieFront", kDie,
                          {{0, standing},
                           {0.2f,
                            {{"Hips", {20, 0, 0}, {0, 0, 0.1f}},
                             {"ArmL", {-150, 0, -20}},
                             {"ArmR", {-150, 0, 20}},
                             {"Head", {-20, 0, 0}}}},
                           {0.45f,
                            {{"Hips", {80, 0, 0}, {0, -0.58f, 0.3f}},
                             {"ArmL", {-160, 0, -30}},
                             {"ArmR", {-160, 0, 30}},
                             {"LegL", {20, 0, 0}}}},
                           {0.55f,
                            {{"Hips", {86, 0, 0}, {0, -0.62f, 0.34f}},
                             {"ArmL", {-170, 0, -40}},
                             {"ArmR", {-170, 0, 40}},
                             {"LegL", {10, 0, 0}},
                             {"KneeR", {40, 0, 0}}}},
                           {1,
                            {{"Hips", {88, 0, 0}, {0, -0.72f, 0.36f}},
                             {"ArmL", {-170, 0, -45}},
                             {"ArmR", {-170, 0, 45}},
                             {"LegL", {6, 0, -6}},
                             {"KneeR", {30, 0, 0}},
                             {"Head", {-10, 0, 0}}}}});
    // The same fall the other way: negative pitch, and the hips move back instead of forward.
    c.dieBack = MakeClip("DieBack", kDie,
                         {{0, standing},
                          {0.2f,
                           {{"Hips", {-20, 0, 0}, {0, 0, -0.1f}},
                            {"ArmL", {-40, 0, -60}},
                            {"ArmR", {-40, 0, 60}},
                            {"Head", {20, 0, 0}}}},
                          {0.5f,
                           {{"Hips", {-84, 0, 0}, {0, -0.62f, -0.3f}},
                            {"ArmL", {0, 0, -90}},
                            {"ArmR", {0, 0, 90}},
                            {"LegL", {-30, 0, 0}},
                            {"KneeL", {40, 0, 0}}}},
                          {1,
                           {{"Hips", {-88, 0, 0}, {0, -0.72f, -0.34f}},
                            {"ArmL", {0, 0, -100}},
                            {"ArmR", {0, 0, 95}},
                            {"LegL", {-10, 0, -8}},
                            {"LegR", {-4, 0, 8}},
                            {"Head", {10, 0, 0}}}}});
    // The body is thrown up 0.8 and back, lands at 0.65 and slides from -2.7 to -2.9. All of that
    // is offset on the hips bone, so the body ends up well behind the place of the hero object
    // itself.
    c.dieBackScene = MakeClip(
        "DieBackScene", kDie,
        {{0, standing},
         {0.25f,
          {{"Hips", {-40, 0, 10}, {0, 0.8f, -1.2f}},
           {"ArmL", {-30, 0, -120}},
           {"ArmR", {-30, 0, 120}},
           {"LegL", {-40, 0, 0}},
           {"KneeL", {60, 0, 0}}}},
         {0.5f,
          {{"Hips", {-75, 0, -10}, {0, 0.3f, -2.2f}},
           {"ArmL", {0, 0, -140}},
           {"ArmR", {0, 0, 140}},
           {"LegR", {-40, 0, 0}},
           {"KneeR", {60, 0, 0}}}},
         {0.65f, {{"Hips", {-88, 0, 0}, {0, -0.62f, -2.7f}}, {"ArmL", {0, 0, -100}}, {"ArmR", {0, 0, 100}}}},
         {1,
          {{"Hips", {-88, 0, 0}, {0, -0.72f, -2.9f}},
           {"ArmL", {0, 0, -95}},
           {"ArmR", {0, 0, 100}},
           {"LegL", {-8, 0, -6}},
           {"Head", {10, 0, 0}}}}});
    // The hips stay 0.35 up, so the hero is held off the ground. `s` swaps the legs, 30 degrees
    // forward and back, and tips both arms to the same side.
    const auto kicking = [](float s) {
        return Pose{{"Hips", {0, 0, 4 * s}, {0, 0.35f, -0.1f}},
                    {"Spine", {-10, 0, 0}},
                    {"Head", {-15, 0, 8 * s}},
                    {"ArmL", {0, 0, -140 + 20 * s}},
                    {"ArmR", {0, 0, 140 + 20 * s}},
                    {"LegL", {-30 * s, 0, 0}},
                    {"KneeL", {40, 0, 0}},
                    {"LegR", {30 * s, 0, 0}},
                    {"KneeR", {40, 0, 0}}};
    };
    // The kicks alternate evenly, then end at 0, where both legs hang alike and the struggle has
    // stopped.
    c.dieCatch = MakeClip("DieCatch", kDie,
                          {{0, standing},
                           {0.15f, kicking(1)},
                           {0.35f, kicking(-1)},
                           {0.55f, kicking(1)},
                           {0.75f, kicking(-1)},
                           {1, kicking(0)}});

    // From the crouch on the ground into the hang. It ends in HangPose(0), the pose moveDown
    // starts with, so the two meet without a jump.
    c.moveUp = MakeClip("MoveUp", 3.0f,
                        {{0, kCrouch}, {0.3f, HangPose(1)}, {0.65f, HangPose(-1)}, {1, HangPose(0)}});
    c.moveDown = MakeClip("MoveDown", 3.0f,
                          {{0, HangPose(0)},
                           {0.5f, HangPose(0.5f)},
                           {1, Over(HangPose(0), {{"LegL", {-25, 0, 0}}, {"LegR", {-25, 0, 0}}})}});
    c.driver = MakeClip("Driver", 2.1f, LoopOf(HangPose(1), HangPose(-1)));

    // `s` goes from -1 (out) to 1 (in): the spine rises by 0.012 and the arms open from 3 to 7
    // degrees. Menu clips play at speed 1, so one breath takes the full 2 s.
    const auto breathe = [](float s) {
        return Pose{{"Spine", {0, 0, 0}, {0, 0.012f * s, 0}},
                    {"Chest", {-2 * s, 0, 0}},
                    {"Head", {-2 * s, 6 * s, 0}},
                    {"ArmL", {0, 0, -5 - 2 * s}},
                    {"ArmR", {0, 0, 5 + 2 * s}}};
    };
    c.idleMenu = MakeClip("IdleMenu", 2.0f, LoopOf(breathe(-1), breathe(1)));
    const auto wave = [](float s) {
        return Pose{{"Hips", {0, 0, 3 * s}},   {"Head", {-6, 0, -5 * s}}, {"ArmR", {0, 0, 150}},
                    {"HandR", {0, 0, 25 * s}}, {"ArmL", {0, 0, -8}},      {"LegL", {0, 0, -3}},
                    {"LegR", {0, 0, 3}}};
    };
    // The hand swings between 25 and -25 twice in the 2 s, and the last frame equals the first, so
    // the waving can repeat.
    c.actionMenu =
        MakeClip("ActionMenu", 2.0f,
                 {{0, wave(1)}, {0.25f, wave(-1)}, {0.5f, wave(1)}, {0.75f, wave(-1)}, {1, wave(1)}});
    // A start, a jump of 0.12, then a turn of 150 degrees to look behind, held from 0.4 to 0.6.
    // The last frame puts the hips back at 0, so the body turns round again while it crouches.
    c.ohNoMenu = MakeClip(
        "OhNoMenu", 1.2f,
        {{0, breathe(0)},
         {0.15f,
          {{"Hips", {0, 0, 0}, {0, 0.12f, 0}},
           {"Head", {-15, 0, 0}},
           {"ArmL", {-40, 0, -100}},
           {"ArmR", {-40, 0, 100}}}},
         {0.4f,
          {{"Hips", {0, 150, 0}, {0, 0.05f, 0}},
           {"Head", {-10, 20, 0}},
           {"ArmL", {-30, 0, -110}},
           {"ArmR", {-30, 0, 110}},
           {"LegL", {-20, 0, 0}}}},
         {0.6f,
          {{"Hips", {0, 150, 0}}, {"Head", {-10, 20, 0}}, {"ArmL", {-30, 0, -110}}, {"ArmR", {-30, 0, 110}}}},
         {1, Over(kCrouch, {{"Hips", {0, 0, 0}, {0, -0.12f, 0}}})}});

    // Two strides while looking aside. The chest entry replaces the stride's swing of 8 degrees,
    // so the upper body stays turned while arms and legs run on. A negative y angle turns left.
    c.sideLeft =
        MakeClip("SideLeft", 1.5f, OverAll(RunFrames(2), {{"Head", {-5, -60, 0}}, {"Chest", {0, -25, 0}}}));
    c.sideRight =
        MakeClip("SideRight", 1.5f, OverAll(RunFrames(2), {{"Head", {-5, 60, 0}}, {"Chest", {0, 25, 0}}}));
    // The board starts 0.4 below its place and comes up while the hero jumps to meet it. The clip
    // ends in BoardStance with the board at rest, ready for the riding loop.
    c.callSkis = MakeClip("CallSkis", 1.5f,
                          {{0, Over(kCrouch, {{"BoardBone", {0, 0, 0}, {0, -0.4f, 0}}})},
                           {0.4f,
                            {{"Hips", {0, 0, 0}, {0, 0.4f, 0}},
                             {"LegL", {-60, 0, 0}},
                             {"KneeL", {100, 0, 0}},
                             {"LegR", {-60, 0, 0}},
                             {"KneeR", {100, 0, 0}},
                             {"ArmL", {0, 0, -90}},
                             {"ArmR", {0, 0, 90}},
                             {"BoardBone", {0, 0, 0}, {0, 0.2f, 0}}}},
                           {1, Over(BoardStance(0), {{"BoardBone", {0, 0, 0}}})}});
    return c;
}

// The guard's stride: heavier, arms pumping, with a stomp.
Pose GuardStride(float s, float bob) {
    // Unlike Stride there is no special passing pose: at s = 0 neither knee test holds, so both
    // knees are at 55.
    return {{"Hips", {0, 0, 0}, {0, bob, 0}}, {"Spine", {16, 0, 0}},
            {"Chest", {0, 6 * s, 0}},         {"Head", {-14, 0, 0}},
            {"LegL", {-35 * s, 0, 0}},        {"KneeL", {s > 0 ? 10.0f : 55.0f, 0, 0}},
            {"LegR", {35 * s, 0, 0}},         {"KneeR", {s < 0 ? 10.0f : 55.0f, 0, 0}},
            {"ArmL", {45 * s, 0, -8}},        {"ArmR", {-45 * s, 0, 8}},
            {"HandL", {-80, 0, 0}},           {"HandR", {-80, 0, 0}}};
}

GuardClips BuildGuardClips() {
    // The guard's playback speed. Writing each length as real seconds times this keeps the wanted
    // time readable: 0.45 s becomes a clip of 0.3375.
    constexpr float kEdit = 0.75f;
    GuardClips g;
    g.run = MakeClip("GuardRun", 0.45f * kEdit,
                     {{0, GuardStride(1, 0)},
                      {0.25f, GuardStride(0, 0.06f)},
                      {0.5f, GuardStride(-1, 0)},
                      {0.75f, GuardStride(0, 0.06f)},
                      {1, GuardStride(1, 0)}});
    // The guard has the same bone names as the hero, so the hero's frames fit. At 0.8 s this also
    // lasts as long as the hero's jump.
    g.jump = MakeClip("GuardJump", 0.8f * kEdit, TuckJump());
    g.fall = MakeClip("GuardFall", 0.5f * kEdit, Drop({{"Spine", {10, 0, 0}}}));
    // Spine and head tilt to opposite sides, 8 against 14 degrees, and the head turns as well, so
    // it seems to roll about.
    const auto dizzy = [](float s) {
        return Pose{{"Hips", {0, 0, 0}, {0, -0.06f, 0}},
                    {"Spine", {10, 0, 8 * s}},
                    {"Head", {15, 20 * s, -14 * s}},
                    {"ArmL", {10, 0, -20 + 10 * s}},
                    {"ArmR", {10, 0, 20 + 10 * s}},
                    {"KneeL", {15, 0, 0}},
                    {"KneeR", {15, 0, 0}}};
    };
    g.stan = MakeClip("GuardStan", 2.0f * kEdit, {{0, dizzy(1)}, {0.5f, dizzy(-1)}, {1, dizzy(1)}});
    // Plays once and does not return: the guard lunges 0.6 forward with raised arms, closes them
    // inwards and stays there. As in the hero's deaths, the advance is on the hips, not on the
    // object.
    g.attack = MakeClip("GuardAttack", 1.0f * kEdit,
                        {{0, GuardStride(0, 0)},
                         {0.3f,
                          {{"Hips", {0, 0, 0}, {0, 0.1f, 0.3f}},
                           {"Spine", {30, 0, 0}},
                           {"ArmL", {-150, 0, -10}},
                           {"ArmR", {-150, 0, 10}},
                           {"LegR", {30, 0, 0}}}},
                         {0.6f,
                          {{"Hips", {0, 0, 0}, {0, 0, 0.6f}},
                           {"Spine", {15, 0, 0}},
                           {"ArmL", {-110, 0, 15}},
                           {"ArmR", {-110, 0, -15}},
                           {"HandL", {-40, 0, 0}},
                           {"HandR", {-40, 0, 0}}}},
                         {1,
                          {{"Hips", {0, 0, 0}, {0, 0, 0.6f}},
                           {"Spine", {-5, 0, 0}},
                           {"ArmL", {-100, 0, 15}},
                           {"ArmR", {-100, 0, -15}},
                           {"HandL", {-50, 0, 0}},
                           {"HandR", {-50, 0, 0}}}}});
    // The toe lifts only for positive `s`: max gives 0 at -1 and a lift of 25 degrees at 1. The
    // folded arms are the same in each frame and so stay still.
    const auto tap = [](float s) {
        return Pose{{"ArmL", {10, 0, -35}},
                    {"HandL", {-120, 0, 0}},
                    {"ArmR", {10, 0, 35}},
                    {"HandR", {-120, 0, 0}},
                    {"Head", {0, 15 * s, 0}},
                    {"FootR", {-25 * std::max(0.0f, s), 0, 0}},
                    {"Spine", {0, 0, 0}, {0, 0.01f * s, 0}}};
    };
    // `s` reaches 1 twice, at 0.25 and 0.75, so the foot taps twice in 2 s of real time.
    g.idleStart = MakeClip("GuardIdle", 2.0f * kEdit,
                           {{0, tap(-1)}, {0.25f, tap(1)}, {0.5f, tap(-1)}, {0.75f, tap(1)}, {1, tap(-1)}});
    return g;
}

}  // namespace

// Built on the first call and kept until the program ends, so references to the set stay valid.
// The clips are shared, so a change made to one would show wherever it plays.
const HeroClips& HeroClipSet() {
    static const HeroClips clips = BuildHeroClips();
    return clips;
}

// A separate static from the hero's set, so asking for one does not build the other.
const GuardClips& GuardClipSet() {
    static const GuardClips clips = BuildGuardClips();
    return clips;
}

}  // namespace content::cast
