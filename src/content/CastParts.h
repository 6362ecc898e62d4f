// What the cast builders share: the skeleton every figure is built on (the bone names the clips
// and the attach tables use), the shared materials, small mesh and object helpers, and the clip
// library. Private to src/content.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/SetupItemBody.h"
#include "platform/engine/ClipPlayer.h"
#include "platform/engine/GameObject.h"
#include "platform/render/SceneComponents.h"

namespace content::cast {

using engine::Color;
using engine::GameObject;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using render::MeshData;

// The body codes of the six characters, in catalogue order; every model carries a placement
// for each of them.
inline constexpr std::array<const char*, 6> kBodyCodes = {"N01", "N02", "N03", "N04", "N05", "N06"};

// ---- Skeleton: one set of bone names and rest places for every figure ----
// Heights are from the feet; the figure faces +z, its left is -x.
inline constexpr float kHipsHeight = 0.95f;
inline constexpr float kThigh = 0.44f;
inline constexpr float kShin = 0.42f;
inline constexpr float kUpperArm = 0.36f;

struct Skeleton {
    GameObject *hips = nullptr, *spine = nullptr, *chest = nullptr, *neck = nullptr, *head = nullptr,
               *back = nullptr;
    GameObject *shoulderL = nullptr, *armL = nullptr, *handL = nullptr;
    GameObject *shoulderR = nullptr, *armR = nullptr, *handR = nullptr;
    GameObject *legL = nullptr, *kneeL = nullptr, *footL = nullptr;
    GameObject *legR = nullptr, *kneeR = nullptr, *footR = nullptr;
    GameObject* boardBone = nullptr;
};

// The meshes one figure is dressed in, one per bone slot; left and right limbs share theirs.
struct BodyLook {
    render::MeshAssetPtr hips, chest, head, upperArm, forearm, thigh, shin, foot;
    render::MeshAssetPtr back;  // optional accessory on the back (backpack, guitar, tail…)
};

// Bones under `root` (the figure's own object) and the look's parts on them.
Skeleton BuildSkeleton(GameObject& root, const BodyLook& look, float shoulderWidth = 0.27f);
// Every bone name of the skeleton, for checks.
const std::vector<std::string>& BoneNames();

// ---- Objects and meshes ----
inline Mat4 At(Vec3 t) {
    return Mat4::Translation(t);
}
inline Mat4 AtTurned(Vec3 t, Vec3 degrees) {
    return Mat4::TRS(t, engine::Quat::Euler(degrees), Vec3::One());
}

// Lit, vertex-coloured: every cast model shares it.
render::MaterialPtr BodyMaterial();
// Full-bright: lamps, thruster glow, light bars.
render::MaterialPtr GlowMaterial();
// The translucent blob shadow.
render::MaterialPtr ShadowMaterial();

GameObject* Bone(const char* name, GameObject* parent, Vec3 local);
// A visible part under `parent`.
GameObject* Part(const char* name, GameObject* parent, const render::MeshAssetPtr& mesh, Vec3 local = {},
                 const render::MaterialPtr& material = BodyMaterial());
// The same placement for every body code.
std::vector<SetupItemBody> OnEveryBody(const char* bone, Vec3 point, Vec3 angle = {},
                                       Vec3 scale = Vec3::One());

// ---- Looks (CastModels.cpp) ----
// Character i of the catalogue (0 Max … 5 Kiki).
const BodyLook& HeroLook(int index);
const BodyLook& GuardLook();
// A static pose put straight on the bones of a built skeleton.
enum class StillPose { stun, win, lose };
void ApplyStillPose(GameObject& root, StillPose pose);

// ---- Templates (Boards.cpp, ItemModels.cpp, Chaser.cpp, Characters.cpp) ----
// Board `index` (0 … 8) as a template, and its bare model (deck and glow) under `parent`.
engine::Ref<GameObject> BuildBoard(int index);
GameObject* BoardModel(int index, GameObject* parent, const char* name);
struct ItemTemplates {
    engine::Ref<GameObject> shoeLeft, shoeRight, magnet, rocket, cable, parasol;
};
ItemTemplates BuildItems();
engine::Ref<GameObject> BuildChaser();
engine::Ref<GameObject> BuildPoliceCar();
// A dark disc on the ground under a figure.
GameObject* ShadowDisc(GameObject* parent, float radius);

// ---- Clips (CastClips.cpp) ----
struct HeroClips {
    engine::ClipPtr runNormal, runMagnet, runSkis, runSkisMagnet, runRocket, runRocketMagnet, runJumper,
        runCable, runCableMagnet, runBonus;
    engine::ClipPtr leftNormal, rightNormal, leftMagnet, rightMagnet, leftRocket, rightRocket, leftSkis,
        rightSkis, leftSkisMagnet, rightSkisMagnet, leftRocketMagnet, rightRocketMagnet, leftSkisWall,
        rightSkisWall, leftSkisWallMagnet, rightSkisWallMagnet;
    engine::ClipPtr fallNormal, fallMagnet, fallSkis, fallSkisMagnet, fallRocket, fallJumper, fallCable;
    engine::ClipPtr dieFront, dieBack, dieBackScene, dieCatch;
    engine::ClipPtr moveUp, moveDown, driver;
    engine::ClipPtr idleMenu, actionMenu, ohNoMenu;
    engine::ClipPtr sideLeft, sideRight, callSkis;
    std::vector<engine::ClipPtr> jumpNormal, jumpMagnet, jumpSkis, jumpSkisMagnet, jumpPower, jumpMagnetPower,
        jumpSkisPower, jumpSkisMagnetPower, downNormal, downMagnet, downSkis, downSkisMagnet, leftCable,
        rightCable, leftCableMagnet, rightCableMagnet;
};
struct GuardClips {
    engine::ClipPtr run, jump, fall, stan, attack, idleStart;
};
// Built once and shared by every figure (they all have the same bone names).
const HeroClips& HeroClipSet();
const GuardClips& GuardClipSet();

}  // namespace content::cast
