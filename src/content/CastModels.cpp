// The figures of the cast: one skeleton, dressed six ways for the heroes and once for the guard.
// Each bone carries at most one part, a mesh merged from a few boxes and cylinders with their
// colours in the vertices, so a whole figure is a dozen draw items sharing one material.
#include <memory>

#include "content/CastParts.h"
#include "platform/engine/World.h"

namespace content::cast {

namespace {

// Starts a part's mesh with its main box. The arithmetic in this file treats the offset as the
// box's centre, in the space of the bone that will carry the part, so a thigh 0.46 tall placed at
// -0.22 reaches from 0.01 above its joint to 0.45 below.
MeshData Box(Vec3 size, Color color, Vec3 at = {}) {
    MeshData m;
    m.Append(MeshData::Box(size, color), At(at));
    return m;
}

void Add(MeshData& m, Vec3 size, Color color, Vec3 at) {
    m.Append(MeshData::Box(size, color), At(at));
}
void AddTurned(MeshData& m, Vec3 size, Color color, Vec3 at, Vec3 degrees) {
    m.Append(MeshData::Box(size, color), AtTurned(at, degrees));
}
// A spike or an ear: a tapered box narrowing towards its tip.
void AddSpike(MeshData& m, Vec2 base, float height, Color color, Vec3 at, Vec3 degrees) {
    // The first size is the lower end and the second the upper one, as in AddSkirt and Torso. The
    // turn is about the spike's own middle, so its base moves a little when the angle changes.
    m.Append(MeshData::TaperedBox(base, {0.03f, 0.03f}, height, color), AtTurned(at, degrees));
}

constexpr Color kWhite = Color(0.96f, 0.96f, 0.95f);
constexpr Color kInk = Color(0.1f, 0.1f, 0.12f);
constexpr Color kLips = Color(0.72f, 0.32f, 0.3f);
constexpr Color kGold = Color(1.0f, 0.8f, 0.22f);

// What a figure wears, from which its parts are cut before the extras go on.
struct Outfit {
    // None of these has a default here, so each figure sets them before calling Dress. The shared
    // part builders never read hair; it is there for the pieces a figure adds itself.
    Color skin, hair, top, topTrim, sleeves, bottom, legs, shins, shoe, shoeTrim;
    float sleeveLength = 1;  // of the upper arm, 0..1 (the forearm is bare below 1)
    // This flag alone decides whether the forearm is covered; sleeveLength touches only the upper
    // arm. A full-length sleeve therefore needs both this set and sleeveLength left at 1.
    bool longSleeves = false;
    // Shapes the torso and its collar only. The pelvis has a fixed width, and the shoulder joints
    // are placed by the shoulderWidth given to BuildSkeleton, so a much broader figure needs that
    // changed as well.
    float torsoWidth = 0.5f;
    Color eyes = kInk;
};

// The head with its face; hair and hats are added per figure. Its origin is the neck's top.
MeshData Head(const Outfit& o) {
    // The skull's front face lies at z = 0.21, half its depth, and the figure looks along +z. Face
    // details added here or by a figure must reach past that plane to be seen.
    MeshData m = Box({0.44f, 0.46f, 0.42f}, o.skin, {0, 0.24f, 0});
    for (float side : {-1.0f, 1.0f}) {
        // Face pieces are layered by depth to keep their surfaces from coinciding: the white of
        // the eye ends at z = 0.225 and the pupil at 0.235, each a little in front of what lies
        // behind it.
        Add(m, {0.1f, 0.11f, 0.02f}, kWhite, {side * 0.1f, 0.26f, 0.215f});
        Add(m, {0.055f, 0.075f, 0.02f}, o.eyes, {side * 0.095f, 0.25f, 0.225f});
        Add(m, {0.06f, 0.12f, 0.08f}, o.skin, {side * 0.235f, 0.22f, 0});  // ears
    }
    // The nose takes a darker skin tone, with blue reduced more than red so that it stays warm
    // instead of turning grey.
    Add(m, {0.06f, 0.07f, 0.05f}, Color(o.skin.r * 0.92f, o.skin.g * 0.88f, o.skin.b * 0.86f),
        {0, 0.17f, 0.23f});
    Add(m, {0.13f, 0.03f, 0.02f}, kLips, {0, 0.1f, 0.215f});
    Add(m, {0.16f, 0.1f, 0.16f}, o.skin, {0, -0.03f, 0});  // neck
    return m;
}

MeshData Torso(const Outfit& o) {
    MeshData m;
    // Narrower at the waist than at the shoulders: a width of 0.5 gives 0.45 at the bottom and
    // 0.54 at the top. It spans -0.25 to 0.35 about the chest bone, which lets it overlap the
    // pelvis when the spine bends.
    m.Append(MeshData::TaperedBox({o.torsoWidth * 0.9f, 0.3f}, {o.torsoWidth + 0.04f, 0.32f}, 0.6f, o.top),
             At({0, 0.05f, 0}));
    Add(m, {o.torsoWidth * 0.5f, 0.06f, 0.34f}, o.topTrim, {0, 0.33f, 0});  // collar
    return m;
}

MeshData Pelvis(const Outfit& o) {
    MeshData m = Box({0.46f, 0.26f, 0.3f}, o.bottom, {0, -0.02f, 0});
    // The waistband is 0.01 larger than the pelvis box in width and depth, so it shows as a raised
    // strip. A figure that wants a belt here covers it with a slightly larger box at the same
    // height.
    Add(m, {0.47f, 0.05f, 0.31f}, Color(o.bottom.r * 0.6f, o.bottom.g * 0.6f, o.bottom.b * 0.6f),
        {0, 0.1f, 0});
    return m;
}

MeshData UpperArm(const Outfit& o) {
    // 0.38 is the full length of the upper arm, measured down from its joint. A sleeveLength of
    // 0.6 gives 0.228 of sleeve and leaves 0.152 of skin, from -0.228 to -0.38.
    const float sleeve = 0.38f * o.sleeveLength;
    MeshData m;
    // A full sleeve leaves no bare skin, and this test avoids adding a box of zero height. With
    // sleeveLength exactly 1 the product is exactly 0.38f, so the comparison is reliable.
    if (sleeve < 0.38f)
        Add(m, {0.13f, 0.38f - sleeve, 0.13f}, o.skin, {0, -0.38f + (0.38f - sleeve) * 0.5f, 0});
    // A length of 0 means a bare arm with no sleeve box at all, as on Runubis. The sleeve is
    // thicker than the arm, 0.16 against 0.13, so it reads as cloth over skin.
    if (sleeve > 0) Add(m, {0.16f, sleeve, 0.16f}, o.sleeves, {0, -sleeve * 0.5f + 0.01f, 0});
    return m;
}

// Forearm and hand are one mesh because they hang from a single bone, the one called HandL or
// HandR, whose pivot is at the elbow. The hand cannot bend separately at the wrist.
MeshData Forearm(const Outfit& o) {
    MeshData m = Box({0.13f, 0.3f, 0.13f}, o.longSleeves ? o.sleeves : o.skin, {0, -0.15f, 0});
    if (o.longSleeves) Add(m, {0.145f, 0.05f, 0.145f}, o.topTrim, {0, -0.28f, 0});
    Add(m, {0.14f, 0.14f, 0.15f}, o.skin, {0, -0.36f, 0.01f});
    return m;
}

MeshData Thigh(const Outfit& o) {
    return Box({0.19f, 0.46f, 0.2f}, o.legs, {0, -0.22f, 0});
}

MeshData Shin(const Outfit& o) {
    return Box({0.17f, 0.42f, 0.18f}, o.shins, {0, -0.2f, 0});
}

// The origin is the ankle. The box is shifted forward so that the toe reaches z = 0.22 while the
// heel stops at -0.12, and the sole's underside lies 0.095 below the bone.
MeshData Shoe(const Outfit& o) {
    MeshData m = Box({0.2f, 0.14f, 0.34f}, o.shoe, {0, 0.0f, 0.05f});
    Add(m, {0.22f, 0.05f, 0.37f}, o.shoeTrim, {0, -0.07f, 0.055f});
    Add(m, {0.21f, 0.04f, 0.1f}, o.shoeTrim, {0, 0.04f, 0.15f});
    return m;
}

// Geometry still open to editing, before Upload turns it into assets. There is one mesh for each
// kind of limb, and BuildSkeleton hangs the same one on both sides without mirroring, so anything
// added to a limb appears on left and right alike.
struct LookMeshes {
    MeshData hips, chest, head, upperArm, forearm, thigh, shin, foot, back;
};

LookMeshes Dress(const Outfit& o) {
    // The values are matched to LookMeshes by position, so a new or moved field must be changed
    // here and in Upload together. The back starts empty, and a figure without a load simply
    // leaves it so.
    return {Pelvis(o), Torso(o), Head(o), UpperArm(o), Forearm(o), Thigh(o), Shin(o), Shoe(o), {}};
}

render::MeshAssetPtr Asset(MeshData m) {
    // An empty mesh becomes a null asset, which PartIf later takes to mean that no object is
    // needed for that part.
    return m.positions.empty() ? nullptr : render::MakeMeshAsset(std::move(m));
}

// Ends the editing stage: the meshes are moved out, so the argument is spent afterwards. The
// result is filled by position and must follow the member order of BodyLook.
BodyLook Upload(LookMeshes m) {
    return {Asset(std::move(m.hips)),     Asset(std::move(m.chest)),   Asset(std::move(m.head)),
            Asset(std::move(m.upperArm)), Asset(std::move(m.forearm)), Asset(std::move(m.thigh)),
            Asset(std::move(m.shin)),     Asset(std::move(m.foot)),    Asset(std::move(m.back))};
}

// A flared skirt or kilt round the hips.
void AddSkirt(MeshData& hips, Color color, float length, Color hem) {
    // The top edge stays at 0.02 whatever the length, and the skirt grows downwards. A length of
    // 0.3 puts its centre at -0.13 and its lower edge at -0.28, where the hem band is centred,
    // 0.01 wider than the cloth.
    hips.Append(MeshData::TaperedBox({0.62f, 0.46f}, {0.48f, 0.32f}, length, color),
                At({0, 0.02f - length * 0.5f, 0}));
    hips.Append(MeshData::TaperedBox({0.63f, 0.47f}, {0.62f, 0.46f}, 0.04f, hem), At({0, 0.02f - length, 0}));
}

// ---- The six heroes ----

// Max: the streetwise lead. Cap on backwards, green hoodie, jeans, an orange backpack.
LookMeshes Max() {
    Outfit o;
    o.skin = Color(0.96f, 0.78f, 0.62f);
    o.hair = Color(0.45f, 0.28f, 0.14f);
    o.top = Color(0.22f, 0.68f, 0.36f);
    o.topTrim = Color(0.95f, 0.95f, 0.9f);
    // Copies the colour as it is now, so top has to be set first. The same holds for the legs and
    // shins taken from bottom below.
    o.sleeves = o.top;
    o.longSleeves = true;
    o.bottom = Color(0.22f, 0.36f, 0.7f);
    o.legs = o.bottom;
    o.shins = o.bottom;
    o.shoe = Color(0.92f, 0.2f, 0.18f);
    o.shoeTrim = kWhite;
    // Dress cuts the parts from the outfit at this moment. Later changes to the outfit would not
    // recolour them; from here on only extra pieces can be added.
    LookMeshes m = Dress(o);
    const Color cap(0.9f, 0.16f, 0.14f);
    Add(m.head, {0.47f, 0.16f, 0.34f}, o.hair, {0, 0.4f, -0.06f});
    Add(m.head, {0.48f, 0.13f, 0.46f}, cap, {0, 0.52f, 0});
    Add(m.head, {0.32f, 0.04f, 0.2f}, cap, {0, 0.46f, -0.3f});  // the peak, at the back
    Add(m.head, {0.1f, 0.06f, 0.04f}, kWhite, {0, 0.53f, 0.23f});
    // Hood lying on the shoulders and a kangaroo pocket.
    Add(m.chest, {0.44f, 0.16f, 0.14f}, Color(0.18f, 0.58f, 0.3f), {0, 0.3f, -0.2f});
    Add(m.chest, {0.3f, 0.14f, 0.03f}, Color(0.18f, 0.58f, 0.3f), {0, -0.12f, 0.17f});
    // Back pieces are placed relative to the Back bone, which already sits 0.17 behind the chest
    // bone, so only small offsets in z are needed here.
    m.back = Box({0.38f, 0.42f, 0.18f}, Color(1.0f, 0.56f, 0.12f), {0, -0.05f, -0.08f});
    Add(m.back, {0.3f, 0.16f, 0.06f}, Color(0.9f, 0.45f, 0.08f), {0, -0.14f, -0.19f});
    return m;
}

// Tadita: long black ponytail, pink jacket, purple pleated skirt, white knee socks.
LookMeshes Tadita() {
    Outfit o;
    o.skin = Color(0.93f, 0.72f, 0.56f);
    o.hair = Color(0.12f, 0.1f, 0.12f);
    o.top = Color(0.98f, 0.45f, 0.66f);
    o.topTrim = kWhite;
    o.sleeves = o.top;
    o.sleeveLength = 0.6f;
    o.bottom = Color(0.52f, 0.3f, 0.78f);
    o.legs = o.skin;
    o.shins = kWhite;
    o.shoe = Color(0.3f, 0.22f, 0.5f);
    o.shoeTrim = Color(0.98f, 0.45f, 0.66f);
    o.torsoWidth = 0.44f;
    o.eyes = Color(0.25f, 0.15f, 0.1f);
    LookMeshes m = Dress(o);
    Add(m.head, {0.48f, 0.12f, 0.46f}, o.hair, {0, 0.5f, 0});
    Add(m.head, {0.48f, 0.36f, 0.1f}, o.hair, {0, 0.32f, -0.2f});
    Add(m.head, {0.07f, 0.3f, 0.4f}, o.hair, {-0.235f, 0.36f, -0.02f});
    Add(m.head, {0.07f, 0.3f, 0.4f}, o.hair, {0.235f, 0.36f, -0.02f});
    // The fringe ends at y = 0.39, clear of the eye whites, whose tops are at 0.315.
    Add(m.head, {0.46f, 0.08f, 0.06f}, o.hair, {0, 0.43f, 0.21f});
    Add(m.head, {0.12f, 0.08f, 0.12f}, Color(0.98f, 0.45f, 0.66f), {0, 0.44f, -0.3f});
    AddTurned(m.head, {0.15f, 0.5f, 0.13f}, o.hair, {0, 0.2f, -0.33f}, {-15, 0, 0});
    AddSkirt(m.hips, o.bottom, 0.3f, Color(0.4f, 0.2f, 0.62f));
    Add(m.chest, {0.04f, 0.5f, 0.02f}, kWhite, {0, 0.02f, 0.165f});  // zip
    return m;
}

// Akio: spiky blue hair, big headphones, yellow tee, cargo shorts.
LookMeshes Akio() {
    Outfit o;
    o.skin = Color(0.98f, 0.82f, 0.66f);
    o.hair = Color(0.16f, 0.42f, 0.95f);
    o.top = Color(1.0f, 0.82f, 0.18f);
    o.topTrim = Color(0.95f, 0.5f, 0.1f);
    o.sleeves = o.top;
    o.sleeveLength = 0.45f;
    o.bottom = Color(0.46f, 0.48f, 0.42f);
    o.legs = o.bottom;
    o.shins = o.skin;
    o.shoe = Color(0.15f, 0.15f, 0.18f);
    o.shoeTrim = Color(1.0f, 0.82f, 0.18f);
    LookMeshes m = Dress(o);
    Add(m.head, {0.47f, 0.14f, 0.45f}, o.hair, {0, 0.48f, -0.01f});
    // Spikes are placed by their middles, with their bases sunk into the hair block below. This
    // one would start at 0.49 if upright, while the block reaches 0.55, so no gap opens at the
    // root when it is tilted.
    AddSpike(m.head, {0.2f, 0.2f}, 0.26f, o.hair, {0, 0.62f, 0.08f}, {25, 0, 0});
    AddSpike(m.head, {0.2f, 0.2f}, 0.3f, o.hair, {-0.14f, 0.6f, -0.06f}, {-10, 0, 25});
    AddSpike(m.head, {0.2f, 0.2f}, 0.3f, o.hair, {0.14f, 0.6f, -0.06f}, {-10, 0, -25});
    AddSpike(m.head, {0.2f, 0.2f}, 0.28f, o.hair, {0, 0.56f, -0.2f}, {-45, 0, 0});
    AddSpike(m.head, {0.14f, 0.1f}, 0.16f, o.hair, {0.06f, 0.43f, 0.24f}, {70, 0, -10});
    const Color cup(1.0f, 0.45f, 0.1f);
    Add(m.head, {0.54f, 0.06f, 0.09f}, kWhite, {0, 0.56f, 0});
    for (float side : {-1.0f, 1.0f}) {
        // The uprights run from 0.27 to 0.57, which joins the band over the head to the cups at
        // the ears. Moving the band or the cups means changing this length too.
        Add(m.head, {0.05f, 0.3f, 0.07f}, kWhite, {side * 0.27f, 0.42f, 0});
        // The quarter turn about z lays the cylinder on its side with a flat face against the
        // head. Its radius of 0.11 is enough to hide the ear that Head has already added.
        m.head.Append(MeshData::Cylinder(0.11f, 0.09f, 12, cup),
                      AtTurned({side * 0.26f, 0.26f, 0}, {0, 0, 90}));
    }
    Add(m.chest, {0.2f, 0.2f, 0.02f}, o.topTrim, {0, 0.08f, 0.165f});  // a star on the tee
    // A pocket goes on both sides of the thigh because the same mesh serves both legs. Each leg
    // gets an outer pocket and an inner one.
    for (float side : {-1.0f, 1.0f})
        Add(m.thigh, {0.05f, 0.14f, 0.12f}, Color(0.38f, 0.4f, 0.34f), {side * 0.11f, -0.2f, 0});
    m.back = Box({0.34f, 0.3f, 0.12f}, Color(0.2f, 0.2f, 0.24f), {0, -0.08f, -0.05f});
    return m;
}

// Runubis: the jackal-headed runner. Black head with tall ears, striped headdress, gold collar,
// white kilt, gold sandals.
LookMeshes Runubis() {
    Outfit o;
    o.skin = Color(0.62f, 0.42f, 0.26f);
    o.hair = Color(0.12f, 0.12f, 0.16f);
    o.top = o.skin;
    o.topTrim = kGold;
    o.sleeves = o.skin;
    o.sleeveLength = 0;
    o.bottom = kWhite;
    o.legs = o.skin;
    o.shins = o.skin;
    o.shoe = kGold;
    o.shoeTrim = Color(0.7f, 0.5f, 0.12f);
    o.eyes = kGold;
    LookMeshes m;
    m = Dress(o);
    const Color fur(0.14f, 0.14f, 0.18f);
    const Color blue(0.15f, 0.3f, 0.8f);
    // Replaces the whole head made by Dress, including its face, ears and neck. It has to come
    // before the pieces below, since anything added to the head earlier would be lost.
    m.head = Box({0.42f, 0.44f, 0.42f}, fur, {0, 0.24f, 0});
    // Turned a quarter about x, the tapered box becomes a muzzle pointing forward with its narrow
    // end in front. It is 0.26 long about z = 0.32, so it ends at 0.45, where the nose box is set
    // over the tip.
    m.head.Append(MeshData::TaperedBox({0.24f, 0.2f}, {0.12f, 0.1f}, 0.26f, fur),
                  AtTurned({0, 0.16f, 0.32f}, {90, 0, 0}));
    Add(m.head, {0.06f, 0.05f, 0.05f}, kInk, {0, 0.2f, 0.46f});
    for (float side : {-1.0f, 1.0f}) {
        Add(m.head, {0.1f, 0.06f, 0.02f}, kGold, {side * 0.1f, 0.3f, 0.215f});
        // Negating the side mirrors the tilt, so both ears lean outwards. The same sign pattern is
        // used for the other paired, tilted pieces.
        AddSpike(m.head, {0.13f, 0.07f}, 0.28f, fur, {side * 0.14f, 0.56f, -0.04f}, {0, 0, -side * 8});
        Add(m.head, {0.06f, 0.16f, 0.02f}, kGold, {side * 0.145f, 0.55f, 0.0f});
        // The headdress falls behind the ears in blue with a gold band.
        Add(m.head, {0.08f, 0.4f, 0.3f}, blue, {side * 0.24f, 0.16f, -0.08f});
        Add(m.head, {0.085f, 0.06f, 0.31f}, kGold, {side * 0.24f, 0.2f, -0.08f});
    }
    Add(m.head, {0.46f, 0.42f, 0.08f}, blue, {0, 0.18f, -0.23f});
    Add(m.head, {0.47f, 0.06f, 0.09f}, kGold, {0, 0.28f, -0.23f});
    Add(m.head, {0.47f, 0.06f, 0.09f}, kGold, {0, 0.12f, -0.23f});
    Add(m.chest, {0.58f, 0.12f, 0.36f}, kGold, {0, 0.28f, 0});
    Add(m.chest, {0.5f, 0.06f, 0.34f}, blue, {0, 0.2f, 0});
    AddSkirt(m.hips, kWhite, 0.34f, kGold);
    Add(m.forearm, {0.15f, 0.07f, 0.15f}, kGold, {0, -0.24f, 0});
    m.back = Box({0.06f, 0.7f, 0.06f}, kGold, {0.12f, 0.0f, -0.06f});  // a staff slung on the back
    Add(m.back, {0.18f, 0.08f, 0.08f}, kGold, {0.12f, 0.36f, -0.06f});
    return m;
}

// Rock Star: pompadour, shades, black leather jacket, red trousers, a guitar slung on the back.
LookMeshes RockStar() {
    Outfit o;
    o.skin = Color(0.94f, 0.76f, 0.64f);
    o.hair = Color(0.08f, 0.08f, 0.1f);
    o.top = Color(0.12f, 0.12f, 0.14f);
    o.topTrim = Color(0.85f, 0.12f, 0.2f);
    o.sleeves = o.top;
    o.longSleeves = true;
    o.bottom = Color(0.82f, 0.1f, 0.16f);
    o.legs = o.bottom;
    o.shins = o.bottom;
    o.shoe = Color(0.12f, 0.12f, 0.14f);
    o.shoeTrim = Color(0.75f, 0.75f, 0.78f);
    o.torsoWidth = 0.54f;
    LookMeshes m = Dress(o);
    Add(m.head, {0.47f, 0.12f, 0.46f}, o.hair, {0, 0.48f, -0.01f});
    AddTurned(m.head, {0.4f, 0.22f, 0.48f}, o.hair, {0, 0.54f, 0.06f}, {-14, 0, 0});
    Add(m.head, {0.47f, 0.3f, 0.1f}, o.hair, {0, 0.36f, -0.2f});
    for (float side : {-1.0f, 1.0f})
        Add(m.head, {0.05f, 0.16f, 0.1f}, o.hair, {side * 0.225f, 0.3f, 0.12f});
    // The bar ends at z = 0.24, just in front of the pupils at 0.235, so the eyes from Head stay
    // in the mesh but are hidden. The lenses then stand out a little further.
    Add(m.head, {0.44f, 0.1f, 0.03f}, kInk, {0, 0.26f, 0.225f});
    Add(m.head, {0.16f, 0.06f, 0.03f}, Color(0.5f, 0.1f, 0.5f), {-0.1f, 0.26f, 0.24f});
    Add(m.head, {0.16f, 0.06f, 0.03f}, Color(0.5f, 0.1f, 0.5f), {0.1f, 0.26f, 0.24f});
    Add(m.chest, {0.18f, 0.5f, 0.03f}, Color(0.9f, 0.9f, 0.88f),
        {0, 0.04f, 0.165f});  // shirt under the open jacket
    Add(m.chest, {0.08f, 0.08f, 0.03f}, kGold, {0.18f, 0.12f, 0.17f});
    // Slightly larger in each direction than the waistband from Pelvis and centred at the same
    // height, so it covers that band completely.
    Add(m.hips, {0.48f, 0.06f, 0.32f}, kInk, {0, 0.1f, 0});
    Add(m.hips, {0.1f, 0.06f, 0.02f}, Color(0.85f, 0.85f, 0.88f), {0, 0.1f, 0.16f});
    // Two overlapping discs turned to face backwards make the guitar's body, the larger one below.
    // The neck starts at 0.08, inside the upper disc, and runs up into the headstock.
    m.back.Append(MeshData::Cylinder(0.2f, 0.09f, 12, Color(0.9f, 0.16f, 0.2f)),
                  AtTurned({0, -0.2f, -0.05f}, {90, 0, 0}));
    m.back.Append(MeshData::Cylinder(0.15f, 0.09f, 12, Color(0.9f, 0.16f, 0.2f)),
                  AtTurned({0, 0.02f, -0.05f}, {90, 0, 0}));
    Add(m.back, {0.07f, 0.6f, 0.05f}, Color(0.45f, 0.28f, 0.14f), {0, 0.38f, -0.05f});
    Add(m.back, {0.12f, 0.14f, 0.06f}, kInk, {0, 0.72f, -0.05f});
    return m;
}

// Kiki: orange bob with two buns and cat ears, teal dress, striped leggings, green boots.
LookMeshes Kiki() {
    Outfit o;
    o.skin = Color(0.99f, 0.84f, 0.72f);
    o.hair = Color(0.98f, 0.5f, 0.14f);
    o.top = Color(0.12f, 0.7f, 0.7f);
    o.topTrim = Color(1.0f, 0.9f, 0.3f);
    o.sleeves = o.top;
    o.sleeveLength = 0.3f;
    o.bottom = o.top;
    o.legs = Color(0.98f, 0.92f, 0.98f);
    o.shins = Color(0.3f, 0.74f, 0.3f);
    o.shoe = Color(0.3f, 0.74f, 0.3f);
    o.shoeTrim = Color(0.18f, 0.5f, 0.2f);
    o.torsoWidth = 0.42f;
    o.eyes = Color(0.1f, 0.45f, 0.3f);
    LookMeshes m = Dress(o);
    Add(m.head, {0.5f, 0.16f, 0.48f}, o.hair, {0, 0.47f, -0.01f});
    Add(m.head, {0.5f, 0.32f, 0.14f}, o.hair, {0, 0.3f, -0.18f});
    for (float side : {-1.0f, 1.0f}) {
        Add(m.head, {0.08f, 0.3f, 0.42f}, o.hair, {side * 0.24f, 0.3f, -0.02f});
        m.head.Append(MeshData::Cylinder(0.11f, 0.14f, 12, o.hair),
                      AtTurned({side * 0.22f, 0.58f, -0.05f}, {0, 0, side * 30}));
        AddSpike(m.head, {0.14f, 0.08f}, 0.2f, Color(0.98f, 0.4f, 0.1f), {side * 0.12f, 0.64f, 0.05f},
                 {0, 0, -side * 10});
    }
    Add(m.head, {0.44f, 0.08f, 0.05f}, o.hair, {0, 0.44f, 0.22f});
    for (float side : {-1.0f, 1.0f})
        Add(m.head, {0.06f, 0.03f, 0.02f}, Color(1.0f, 0.6f, 0.6f), {side * 0.15f, 0.16f, 0.215f});
    AddSkirt(m.hips, o.top, 0.36f, o.topTrim);
    Add(m.chest, {0.3f, 0.06f, 0.02f}, o.topTrim, {0, 0.1f, 0.16f});
    // The thigh reaches down to -0.45, so the lowest stripe, ending at -0.425, still fits. The
    // stripes are 0.01 wider and deeper than the leg so that they are not buried in it.
    for (float y : {-0.1f, -0.25f, -0.4f})
        Add(m.thigh, {0.2f, 0.05f, 0.21f}, Color(0.95f, 0.4f, 0.55f), {0, y, 0});
    Add(m.shin, {0.2f, 0.08f, 0.21f}, o.shoeTrim, {0, -0.02f, 0});
    m.back.Append(MeshData::TaperedBox({0.14f, 0.14f}, {0.22f, 0.2f}, 0.5f, o.hair),
                  AtTurned({0, -0.45f, -0.15f}, {-50, 0, 0}));
    // The white tip continues the tail along the same tilt. Its centre lies half of each length
    // further on, 0.25 + 0.1 = 0.35, which at 50 degrees is about 0.22 up and 0.27 back. A new
    // angle or length for the tail means working out this position again.
    m.back.Append(MeshData::TaperedBox({0.22f, 0.2f}, {0.04f, 0.04f}, 0.2f, kWhite),
                  AtTurned({0, -0.23f, -0.43f}, {-50, 0, 0}));
    return m;
}

// The guard: navy uniform under a bright vest, peaked cap with a badge, moustache, heavy boots.
LookMeshes Guard() {
    Outfit o;
    o.skin = Color(0.9f, 0.68f, 0.55f);
    o.hair = Color(0.35f, 0.3f, 0.28f);
    o.top = Color(0.16f, 0.2f, 0.38f);
    o.topTrim = Color(0.9f, 0.9f, 0.92f);
    o.sleeves = o.top;
    o.longSleeves = true;
    o.bottom = Color(0.14f, 0.17f, 0.3f);
    o.legs = o.bottom;
    o.shins = o.bottom;
    o.shoe = Color(0.08f, 0.08f, 0.1f);
    o.shoeTrim = Color(0.2f, 0.2f, 0.22f);
    o.torsoWidth = 0.66f;
    LookMeshes m = Dress(o);
    const Color vest(0.85f, 0.95f, 0.15f);
    const Color cap(0.12f, 0.15f, 0.3f);
    Add(m.head, {0.47f, 0.14f, 0.44f}, o.hair, {0, 0.36f, -0.04f});
    // Here the upper end is the wider one, which gives the cap its flared crown.
    m.head.Append(MeshData::TaperedBox({0.48f, 0.46f}, {0.54f, 0.52f}, 0.16f, cap), At({0, 0.53f, 0.01f}));
    Add(m.head, {0.46f, 0.04f, 0.2f}, kInk, {0, 0.45f, 0.26f});
    Add(m.head, {0.1f, 0.1f, 0.03f}, kGold, {0, 0.54f, 0.27f});
    Add(m.head, {0.26f, 0.06f, 0.04f}, o.hair, {0, 0.13f, 0.225f});
    // Vest over the jacket: yellow with two silver bands.
    m.chest.Append(MeshData::TaperedBox({0.62f, 0.34f}, {0.66f, 0.35f}, 0.44f, vest), At({0, -0.02f, 0}));
    Add(m.chest, {0.67f, 0.05f, 0.36f}, Color(0.8f, 0.82f, 0.85f), {0, -0.08f, 0});
    Add(m.chest, {0.67f, 0.05f, 0.36f}, Color(0.8f, 0.82f, 0.85f), {0, 0.08f, 0});
    Add(m.chest, {0.1f, 0.12f, 0.03f}, kGold, {-0.16f, 0.14f, 0.18f});
    Add(m.hips, {0.48f, 0.07f, 0.32f}, Color(0.1f, 0.1f, 0.1f), {0, 0.1f, 0});
    Add(m.hips, {0.1f, 0.16f, 0.1f}, kInk, {0.26f, 0.0f, 0.02f});  // radio on the belt
    // The boot's shaft belongs to the shin mesh, not the shoe, so it follows the knee and stays
    // still when the ankle turns.
    Add(m.shin, {0.2f, 0.16f, 0.21f}, o.shoe, {0, -0.33f, 0});
    return m;
}

// Keeps figures without some part, such as a back load, from getting an object with nothing to
// draw. The result is then null, so a caller that uses it must check. No material is passed, which
// leaves the choice to Part's default.
GameObject* PartIf(const char* name, GameObject* parent, const render::MeshAssetPtr& mesh, Vec3 local = {}) {
    return mesh ? Part(name, parent, mesh, local) : nullptr;
}

// One bone's share of a pose. The angles, in degrees, replace the bone's local rotation, while the
// position is a shift from where the bone stands.
struct Pose1 {
    const char* bone;
    Vec3 euler;
    Vec3 position;
};

// Only the bones listed are touched, so one pose does not undo another. Start from a freshly built
// skeleton: the shift is added to the current position, and stun applied twice would lower the
// hips by 0.24 instead of 0.12.
void Pose(GameObject& root, std::initializer_list<Pose1> bones) {
    for (const Pose1& b : bones)
        if (GameObject* bone = root.FindDescendant(b.bone)) {
            bone->transform().SetLocalEulerAngles(b.euler);
            bone->transform().Translate(b.position);
        }
}

}  // namespace

render::MaterialPtr BodyMaterial() {
    // Made on the first call and shared by all later callers, so changing a property through the
    // returned pointer changes every object that uses it. The same goes for the two materials
    // below.
    static const render::MaterialPtr material = std::make_shared<render::Material>();
    return material;
}

render::MaterialPtr GlowMaterial() {
    static const render::MaterialPtr material = [] {
        auto m = std::make_shared<render::Material>();
        m->lit = false;
        return m;
    }();
    return material;
}

render::MaterialPtr ShadowMaterial() {
    static const render::MaterialPtr material = [] {
        auto m = std::make_shared<render::Material>();
        m->lit = false;
        m->transparent = true;
        // Visible from both sides, so a flat shadow does not depend on which way its surface is
        // wound.
        m->doubleSided = true;
        m->color = Color(0, 0, 0, 0.4f);
        return m;
    }();
    return material;
}

// A bone is an object with a transform and no renderer. Meshes hang below it as separate objects
// made by Part, so posing the bone carries its mesh and its child bones together.
GameObject* Bone(const char* name, GameObject* parent, Vec3 local) {
    GameObject* bone = engine::CreateObject(name, parent);
    bone->transform().SetLocalPosition(local);
    return bone;
}

GameObject* Part(const char* name, GameObject* parent, const render::MeshAssetPtr& mesh, Vec3 local,
                 const render::MaterialPtr& material) {
    GameObject* part = engine::CreateObject(name, parent);
    part->transform().SetLocalPosition(local);
    auto* renderer = part->AddComponent<render::MeshRenderer>();
    // The renderer gets the shared mesh asset, so figures with the same look can reuse one piece
    // of geometry.
    renderer->mesh = mesh;
    renderer->material = material;
    return part;
}

// Gives one placement for each entry in kBodyCodes, all with the same bone, offset, angle and
// scale. It suits items that need no adjustment from body to body.
std::vector<SetupItemBody> OnEveryBody(const char* bone, Vec3 point, Vec3 angle, Vec3 scale) {
    std::vector<SetupItemBody> placements;
    for (const char* code : kBodyCodes)
        placements.emplace_back(code, bone, point, angle, scale);
    return placements;
}

const std::vector<std::string>& BoneNames() {
    // These must match the names given in BuildSkeleton letter for letter, and they are listed in
    // the order in which it creates the bones.
    static const std::vector<std::string> names = {
        "Hips", "Spine", "Chest", "Neck",  "Head",  "Back", "ShoulderL", "ArmL",  "HandL",    "ShoulderR",
        "ArmR", "HandR", "LegL",  "KneeL", "FootL", "LegR", "KneeR",     "FootR", "BoardBone"};
    return names;
}

// Parents are created before their children, and each offset is relative to the parent. The head
// bone thus ends up 0.08 + 0.32 + 0.32 + 0.06 = 0.78 above the hips, and changing one spine offset
// moves everything above it.
Skeleton BuildSkeleton(GameObject& root, const BodyLook& look, float shoulderWidth) {
    Skeleton s;
    s.hips = Bone("Hips", &root, {0, kHipsHeight, 0});
    PartIf("MeshHips", s.hips, look.hips);
    s.spine = Bone("Spine", s.hips, {0, 0.08f, 0});
    s.chest = Bone("Chest", s.spine, {0, 0.32f, 0});
    PartIf("MeshChest", s.chest, look.chest);
    s.neck = Bone("Neck", s.chest, {0, 0.32f, 0});
    s.head = Bone("Head", s.neck, {0, 0.06f, 0});
    PartIf("MeshHead", s.head, look.head);
    s.back = Bone("Back", s.chest, {0, 0.12f, -0.17f});
    PartIf("MeshBack", s.back, look.back);
    const auto arm = [&](float side, const char* shoulder, const char* armName, const char* hand,
                         GameObject*& outShoulder, GameObject*& outArm, GameObject*& outHand) {
        // shoulderWidth is the distance from the middle to one shoulder, not from shoulder to
        // shoulder. The arm pivots a further 0.05 out, so a value of 0.25 puts it at 0.30. Left is
        // negative x.
        outShoulder = Bone(shoulder, s.chest, {side * shoulderWidth, 0.3f, 0});
        outArm = Bone(armName, outShoulder, {side * 0.05f, 0, 0});
        PartIf(side < 0 ? "MeshArmL" : "MeshArmR", outArm, look.upperArm);
        // This bone is placed at the end of the upper arm, so turning it bends the elbow.
        outHand = Bone(hand, outArm, {0, -kUpperArm, 0});
        PartIf(side < 0 ? "MeshHandL" : "MeshHandR", outHand, look.forearm);
    };
    arm(-1, "ShoulderL", "ArmL", "HandL", s.shoulderL, s.armL, s.handL);
    arm(1, "ShoulderR", "ArmR", "HandR", s.shoulderR, s.armR, s.handR);
    const auto leg = [&](float side, const char* legName, const char* knee, const char* foot,
                         GameObject*& outLeg, GameObject*& outKnee, GameObject*& outFoot) {
        outLeg = Bone(legName, s.hips, {side * 0.13f, -0.02f, 0});
        PartIf(side < 0 ? "MeshLegL" : "MeshLegR", outLeg, look.thigh);
        outKnee = Bone(knee, outLeg, {0, -kThigh, 0});
        PartIf(side < 0 ? "MeshKneeL" : "MeshKneeR", outKnee, look.shin);
        outFoot = Bone(foot, outKnee, {0, -kShin, 0});
        PartIf(side < 0 ? "MeshFootL" : "MeshFootR", outFoot, look.foot);
    };
    leg(-1, "LegL", "KneeL", "FootL", s.legL, s.kneeL, s.footL);
    leg(1, "LegR", "KneeR", "FootR", s.legR, s.kneeR, s.footR);
    // Hangs from the root and not from the hips, so crouching or leaning the body does not drag it
    // along.
    s.boardBone = Bone("BoardBone", &root, {0, 0, 0});
    return s;
}

const BodyLook& HeroLook(int index) {
    // All six looks are built on the first call, whichever hero is asked for, and kept until the
    // program ends. The order here defines the hero index, so reordering the list changes which
    // figure each number gives.
    static const std::array<BodyLook, 6> looks = {Upload(Max()),     Upload(Tadita()),   Upload(Akio()),
                                                  Upload(Runubis()), Upload(RockStar()), Upload(Kiki())};
    // An index out of range gives the nearest hero instead of failing: -1 yields Max and 9 yields
    // Kiki.
    return looks[std::size_t(std::clamp(index, 0, 5))];
}

const BodyLook& GuardLook() {
    static const BodyLook look = Upload(Guard());
    return look;
}

void ApplyStillPose(GameObject& root, StillPose pose) {
    switch (pose) {
        // Turns add up along a limb. The left thigh swings 20 degrees forward and the knee bends
        // 34 back, leaving the shin 14 degrees behind the vertical, while the lowered hips make up
        // for the shortened legs.
        case StillPose::stun:
            // Dizzy: slumped, head lolling, arms hanging loose, knees giving way.
            Pose(root, {{"Hips", {0, 0, 0}, {0, -0.12f, 0}},
                        {"Spine", {18, 0, 6}, {}},
                        {"Head", {20, 0, -22}, {}},
                        {"ArmL", {10, 0, -12}, {}},
                        {"ArmR", {10, 0, 12}, {}},
                        {"LegL", {-20, 0, -4}, {}},
                        {"LegR", {-14, 0, 6}, {}},
                        {"KneeL", {34, 0, 0}, {}},
                        {"KneeR", {26, 0, 0}, {}}});
            break;
        // An arm at rest hangs straight down, so 180 degrees would put it straight overhead.
        // Stopping at 150 leaves each arm 30 degrees outwards, and the opposite signs mirror the
        // two sides.
        case StillPose::win:
            // Both arms up in a V, chin up.
            Pose(root, {{"Spine", {-6, 0, 0}, {}},
                        {"Head", {-12, 0, 0}, {}},
                        {"ArmL", {0, 0, -150}, {}},
                        {"ArmR", {0, 0, 150}, {}},
                        {"HandL", {-20, 0, 0}, {}},
                        {"HandR", {-20, 0, 0}, {}},
                        {"LegL", {0, 0, -8}, {}},
                        {"LegR", {0, 0, 8}, {}}});
            break;
        // Negative x angles lift a hanging arm forward. The left one is raised 40 degrees and its
        // elbow folded by another 110, which brings the hand back up towards the lowered head; the
        // right arm just hangs.
        case StillPose::lose:
            // Head down, shoulders dropped, one hand on the face.
            Pose(root, {{"Spine", {22, 0, 0}, {}},
                        {"Head", {30, 0, 0}, {}},
                        {"ArmL", {-40, 0, 6}, {}},
                        {"HandL", {-110, 0, 0}, {}},
                        {"ArmR", {8, 0, 4}, {}},
                        {"LegL", {-6, 0, 0}, {}},
                        {"KneeL", {10, 0, 0}, {}}});
            break;
    }
}

}  // namespace content::cast
