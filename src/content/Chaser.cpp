// The chaser: a station guard in a bright vest who runs behind the hero, and his little patrol
// cart with its light bar, parked by the track on the menu.
#include "content/CastParts.h"
#include "hero/EnemyController.h"
#include "platform/engine/World.h"

namespace content::cast {

namespace {

constexpr Color kWhite = Color(0.96f, 0.96f, 0.95f);
constexpr Color kInk = Color(0.12f, 0.12f, 0.14f);

// Colour is baked into the mesh, so boxes of different colours can share one asset and one
// material.
void Add(MeshData& m, Vec3 size, Color color, Vec3 at, Vec3 degrees = {}) {
    m.Append(MeshData::Box(size, color), AtTurned(at, degrees));
}

MeshData Cart() {
    const Color blue(0.18f, 0.32f, 0.75f);
    MeshData m;
    Add(m, {1.7f, 0.7f, 2.8f}, kWhite, {0, 0.65f, 0});                          // body
    // The stripe is 0.02 larger than the body in width and length, so it stands out 0.01 on each
    // side. With equal sizes the faces would share a plane and flicker.
    Add(m, {1.72f, 0.18f, 2.82f}, blue, {0, 0.6f, 0});                          // stripe
    Add(m, {1.6f, 0.85f, 1.5f}, kWhite, {0, 1.42f, -0.35f});                    // cabin
    Add(m, {1.62f, 0.5f, 1.3f}, Color(0.55f, 0.75f, 0.9f), {0, 1.5f, -0.35f});  // windows
    Add(m, {1.7f, 0.08f, 1.6f}, blue, {0, 1.88f, -0.35f});                      // roof
    Add(m, {1.74f, 0.16f, 0.12f}, kInk, {0, 0.38f, 1.42f});                     // bumpers
    Add(m, {1.74f, 0.16f, 0.12f}, kInk, {0, 0.38f, -1.42f});
    Add(m, {0.5f, 0.14f, 0.02f}, Color(1.0f, 0.85f, 0.2f), {0, 0.72f, 1.41f});  // badge on the bonnet
    for (float x : {-0.8f, 0.8f})
        for (float z : {-0.9f, 0.9f}) {
            // A cylinder's axis runs along y, and the 90 degree turn about z lays it along the
            // axle. The centre height equals the radius, 0.32, so the tyre just touches y = 0. The
            // hub is 0.24 wide against the tyre's 0.22 and so shows on both sides.
            m.Append(MeshData::Cylinder(0.32f, 0.22f, 14, kInk), AtTurned({x, 0.32f, z}, {0, 0, 90}));
            m.Append(MeshData::Cylinder(0.16f, 0.24f, 10, Color(0.7f, 0.72f, 0.76f)),
                     AtTurned({x, 0.32f, z}, {0, 0, 90}));
        }
    return m;
}

// Kept apart from Cart() because these lamps are drawn with the glow material. The positions are
// in the cart's own space: the roof's top is at 1.88 + 0.04 = 1.92, which is also the underside of
// the bar, 2.0 - 0.08. Moving the roof or the bonnet means moving these too.
MeshData LightBar() {
    MeshData m;
    Add(m, {0.5f, 0.16f, 0.3f}, Color(1.0f, 0.15f, 0.15f), {-0.3f, 2.0f, -0.35f});
    Add(m, {0.5f, 0.16f, 0.3f}, Color(0.2f, 0.45f, 1.0f), {0.3f, 2.0f, -0.35f});
    for (float x : {-0.55f, 0.55f})
        Add(m, {0.3f, 0.2f, 0.04f}, Color(1.0f, 1.0f, 0.85f), {x, 0.75f, 1.41f});  // headlamps
    for (float x : {-0.6f, 0.6f})
        Add(m, {0.25f, 0.15f, 0.04f}, Color(1.0f, 0.2f, 0.15f), {x, 0.75f, -1.41f});
    return m;
}

}  // namespace

GameObject* ShadowDisc(GameObject* parent, float radius) {
    // One disc of radius 1 serves every shadow. The radius comes from the x and z scale below,
    // while y stays 1 to keep the disc's thickness.
    static const render::MeshAssetPtr disc =
        render::MakeMeshAsset(MeshData::Cylinder(1, 0.02f, 20, Color::White()));
    // The small lift keeps the disc off the ground plane at the parent's origin.
    GameObject* shadow = Part("Shadow", parent, disc, {0, 0.02f, 0}, ShadowMaterial());
    shadow->transform().SetLocalScale({radius, 1, radius});
    return shadow;
}

engine::Ref<GameObject> BuildChaser() {
    GameObject* root = engine::World::Current().CreateTemplate("enemyLeft");
    BuildSkeleton(*root, GuardLook(), 0.34f);
    ShadowDisc(root, 0.7f);
    auto* player = root->AddComponent<engine::ClipPlayer>();
    auto* enemy = root->AddComponent<EnemyController>();
    const GuardClips& clips = GuardClipSet();
    // The controller is given the player on its own root, and the clips come from the shared guard
    // set.
    enemy->aniEnemy = player;
    enemy->aniRun = clips.run;
    enemy->aniJump = clips.jump;
    enemy->aniFall = clips.fall;
    enemy->aniStan = clips.stan;
    enemy->aniAttack = clips.attack;
    enemy->aniIdleStart = clips.idleStart;
    enemy->numEditSpeed = 0.75f;
    enemy->timeDelayFollow = 10;
    enemy->speedMoveNearFar = 15;
    // Near is the larger number: both depths are negative, and -4.5 to -30 spans 25.5 units.
    enemy->pointZNear = -4.5f;
    enemy->pointZFar = -30.0f;
    enemy->pointX = 0;
    enemy->playAudio = true;
    return root;
}

engine::Ref<GameObject> BuildPoliceCar() {
    // The meshes are built on the first call and shared afterwards, while each call creates a new
    // template.
    static const render::MeshAssetPtr body = render::MakeMeshAsset(Cart());
    static const render::MeshAssetPtr lights = render::MakeMeshAsset(LightBar());
    GameObject* root = engine::World::Current().CreateTemplate("policeCar");
    Part("Body", root, body);
    Part("LightBar", root, lights, {}, GlowMaterial());
    ShadowDisc(root, 1.6f);
    return root;
}

}  // namespace content::cast
