/*
 * Builds the mission collectibles and the letter pickups entirely in code: meshes, flat icons and
 * the templates that carry them. Outlines and simple solids are merged into one mesh per model,
 * Template wraps that mesh for the world, and the two public builders pair each template with its
 * icon or its letter. The mission kind is the thread through the mission half: it picks the mesh,
 * the icon, the template's name and the place in the returned list, so these have to stay in the
 * same order. The letters follow the same path from rows of a character grid, indexed from A.
 */
#include "content/LetterModels.h"

#include <cmath>
#include <string>

#include "content/CastParts.h"
#include "content/Painter.h"
#include "platform/engine/World.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using render::MeshData;

// A flat shape given counter-clockwise in x, y, pushed out `depth` along z and centred on it.
// The outline must be seen whole from its first point's average (every shape here is).
MeshData Extrude(const std::vector<Vec2>& outline, float depth, Color color) {
    // The solid is two fans around the centre plus one quad per outline edge. Faces and sides
    // share no vertices, since a vertex holds a single normal and sharing would round off the
    // rim's shading.
    MeshData m;
    Vec2 centre{0, 0};
    for (Vec2 p : outline)
        centre = centre + p;
    // The average divides by the number of points, so the outline must not be empty.
    centre = centre * (1.0f / float(outline.size()));
    const float half = depth * 0.5f;
    auto vertex = [&](Vec3 p, Vec3 n) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(color);
        return std::uint32_t(m.positions.size() - 1);
    };
    const std::size_t n = outline.size();
    for (float side : {1.0f, -1.0f}) {
        const std::uint32_t mid = vertex({centre.x, centre.y, side * half}, {0, 0, side});
        const std::uint32_t first = std::uint32_t(m.positions.size());
        for (Vec2 p : outline)
            vertex({p.x, p.y, side * half}, {0, 0, side});
        // The remainder joins the last point back to the first and closes the fan. The back face
        // swaps a and b, because an outline that is counter-clockwise from the front is clockwise
        // from behind, and its triangles must face outwards too.
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t a = first + std::uint32_t(i), b = first + std::uint32_t((i + 1) % n);
            if (side > 0)
                m.indices.insert(m.indices.end(), {mid, a, b});
            else
                m.indices.insert(m.indices.end(), {mid, b, a});
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p = outline[i], q = outline[(i + 1) % n];
        // The edge direction turned a quarter clockwise, which points outwards for a
        // counter-clockwise outline. For the right side of a square, from (1, -1) to (1, 1), it
        // gives (2, 0), which scales to (1, 0).
        Vec3 normal{q.y - p.y, p.x - q.x, 0};
        const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y);
        // Two equal neighbouring points make a side without area; skipping it also avoids dividing
        // by a zero length.
        if (length <= 0) continue;
        normal = normal * (1.0f / length);
        const std::uint32_t a = vertex({p.x, p.y, half}, normal), b = vertex({p.x, p.y, -half}, normal),
                            c = vertex({q.x, q.y, -half}, normal), d = vertex({q.x, q.y, half}, normal);
        // The corners go front p, back p, back q, front q, so both triangles wind
        // counter-clockwise when seen from outside, in step with the normal.
        m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
    }
    return m;
}

// Starts at the top (a quarter turn) and goes counter-clockwise, as Extrude needs, with tips at
// even steps and notches at odd ones. Five points give ten corners, 36 degrees apart.
std::vector<Vec2> StarOutline(float outer, float inner, int points) {
    std::vector<Vec2> outline;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = 1.5707963f + float(i) * 3.14159265f / float(points);
        const float r = i % 2 ? inner : outer;
        outline.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return outline;
}

// Samples a closed heart curve at 40 steps. Its x runs from -16 to 16 and its lowest y is -17, at
// half a turn; adding 2 brings the tip to -15, so the shape sits about the origin. With size 38
// the tip ends at -15 * 38 / 17, about -33.5.
std::vector<Vec2> HeartOutline(float size) {
    std::vector<Vec2> outline;
    for (int i = 0; i < 40; ++i) {
        const float t = float(i) / 40.0f * 6.2831853f;
        const float x = 16 * std::pow(std::sin(t), 3.0f);
        const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        outline.push_back({x * size / 17.0f, (y + 2) * size / 17.0f});
    }
    // The curve runs clockwise seen from the front.
    return {outline.rbegin(), outline.rend()};
}

// The meshes and the icons share these colours, so a change here keeps a pickup and its picture
// alike.
const Color kGold = Color::FromRgba8(255, 200, 40);
const Color kGem = Color::FromRgba8(60, 230, 240);
const Color kHeart = Color::FromRgba8(240, 50, 90);
const Color kCup = Color::FromRgba8(200, 215, 235);
const Color kCrown = Color::FromRgba8(170, 90, 255);

// The pale inner star is deeper than the gold one, 0.4 against 0.3, so it stands out 0.05 on both
// the front and the back. At equal or lesser depth it would not show clearly.
MeshData Star() {
    MeshData m = Extrude(StarOutline(0.8f, 0.36f, 5), 0.3f, kGold);
    m.Append(Extrude(StarOutline(0.42f, 0.19f, 5), 0.4f, Color::FromRgba8(255, 240, 150)));
    return m;
}

// The two halves meet at y = 0.05 with the same 0.9 square: the upper one reaches down to 0.2 -
// 0.15 and the lower one up to -0.325 + 0.375. Moving or resizing one half means adjusting the
// other.
MeshData Gem() {
    MeshData m;
    m.Append(MeshData::TaperedBox({0.9f, 0.9f}, {0.5f, 0.5f}, 0.3f, kGem), cast::At({0, 0.2f, 0}));
    m.Append(MeshData::TaperedBox({0.02f, 0.02f}, {0.9f, 0.9f}, 0.75f, Color::FromRgba8(30, 170, 220)),
             cast::At({0, -0.325f, 0}));
    return m;
}

MeshData Heart() {
    return Extrude(HeartOutline(0.8f), 0.35f, kHeart);
}

// The parts are stacked to touch: the bowl ends at 0.25 - 0.35 = -0.1, where the stem begins, and
// the stem ends at -0.5, inside the foot, which spans -0.62 to -0.48.
MeshData Cup() {
    MeshData m;
    m.Append(MeshData::TaperedBox({0.25f, 0.25f}, {0.8f, 0.8f}, 0.7f, kCup), cast::At({0, 0.25f, 0}));
    m.Append(MeshData::Cylinder(0.08f, 0.4f, 8, kGold), cast::At({0, -0.3f, 0}));
    m.Append(MeshData::Box({0.6f, 0.14f, 0.4f}, kGold), cast::At({0, -0.55f, 0}));
    for (float side : {-1.0f, 1.0f})
        m.Append(MeshData::Box({0.12f, 0.4f, 0.12f}, kCup), cast::At({side * 0.5f, 0.3f, 0}));
    return m;
}

MeshData Crown() {
    MeshData m;
    m.Append(MeshData::Box({1.2f, 0.4f, 0.3f}, kCrown), cast::At({0, -0.25f, 0}));
    for (int i = -2; i <= 2; ++i)
        m.Append(MeshData::TaperedBox({0.24f, 0.3f}, {0.02f, 0.02f}, 0.5f, kCrown),
                 cast::At({float(i) * 0.25f, 0.2f, 0}));
    // The gold strip is 0.02 wider and deeper than the band, so it stands 0.01 proud on each side;
    // with equal sizes the two surfaces would coincide and flicker.
    m.Append(MeshData::Box({1.22f, 0.1f, 0.32f}, kGold), cast::At({0, -0.2f, 0}));
    return m;
}

// Draws the flat counterpart of the mesh of the same kind. The crown is the default case, so kind
// 4 and any number without a case of its own get it.
ui::SpritePtr MissionIcon(int kind) {
    Painter p(96, 96);
    switch (kind) {
        case 0:
            p.FillStar(48, 50, 42, 19, 5, 0, kGold);
            p.FillStar(48, 50, 20, 9, 5, 0, Color::FromRgba8(255, 240, 150));
            break;
        case 1:
            p.FillPolygon({{20, 36}, {34, 16}, {62, 16}, {76, 36}, {48, 84}}, kGem);
            p.FillPolygon({{20, 36}, {76, 36}, {48, 84}}, Color::FromRgba8(30, 170, 220));
            break;
        case 2: {
            std::vector<Vec2> points;
            // Picture rows count downwards while the outline's y points up, hence the minus; with
            // a plus the heart would stand on its head. The flip does not matter to the fill,
            // which needs no winding here.
            for (Vec2 v : HeartOutline(38))
                points.push_back({48 + v.x, 50 - v.y});
            p.FillPolygon(points, kHeart);
            break;
        }
        case 3:
            p.FillPolygon({{22, 14}, {74, 14}, {60, 50}, {36, 50}}, kCup);
            p.FillRing(22, 28, 14, 7, kCup);
            p.FillRing(74, 28, 14, 7, kCup);
            p.FillRect(43, 50, 10, 22, kGold);
            p.FillRoundedRect(26, 72, 44, 12, 4, kGold);
            break;
        default:
            p.FillRect(14, 52, 68, 26, kCrown);
            // Five spikes of 13.6 fill the band exactly: 5 * 13.6 = 68, from x = 14 to 82.
            for (int i = 0; i < 5; ++i)
                p.FillPolygon({{14.0f + float(i) * 13.6f, 52},
                               {27.6f + float(i) * 13.6f, 52},
                               {20.8f + float(i) * 13.6f, 20}},
                              kCrown);
            p.FillRect(14, 56, 68, 6, kGold);
            break;
    }
    return p.ToSprite("IconMissions" + std::to_string(kind));
}

// The template is made in the current world, so that world must exist before either public builder
// runs. The glow flag changes the material and nothing else.
GameObject* Template(const std::string& name, const MeshData& mesh, bool glow) {
    GameObject* root = engine::World::Current().CreateTemplate(name);
    cast::Part("Mesh", root, render::MakeMeshAsset(mesh), {},
               glow ? cast::GlowMaterial() : cast::BodyMaterial());
    return root;
}

// Capitals on a grid of five by seven blocks, top row first.
constexpr const char* kGlyphs[26][7] = {
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
    {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."},  // B
    {".####", "#....", "#....", "#....", "#....", "#....", ".####"},  // C
    {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."},  // D
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
    {"#####", "#....", "#....", "####.", "#....", "#....", "#...."},  // F
    {".####", "#....", "#....", "#.###", "#...#", "#...#", ".###."},  // G
    {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // H
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"},  // I
    {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."},  // J
    {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"},  // K
    {"#....", "#....", "#....", "#....", "#....", "#....", "#####"},  // L
    {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"},  // M
    {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"},  // N
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // O
    {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."},  // P
    {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"},  // Q
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},  // R
    {".####", "#....", "#....", ".###.", "....#", "....#", "####."},  // S
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},  // T
    {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // U
    {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."},  // V
    {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"},  // W
    {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"},  // X
    {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."},  // Y
    {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"},  // Z
};

// One block per run of filled cells in a row, so a letter is a handful of boxes; a darker
// rim one step behind gives the letter an outline against a bright sky.
MeshData Letter(const char* const (&rows)[7]) {
    // The grid is centred on the origin: row 3 lies at y = 0, row 0 at 0.9 and row 6 at -0.9,
    // which makes a letter 1.5 wide and 2.1 high.
    constexpr float cell = 0.3f, depth = 0.32f;
    const Color face = Color::FromRgba8(255, 214, 40), rim = Color::FromRgba8(150, 60, 10);
    MeshData m;
    for (int row = 0; row < 7; ++row) {
        const float y = (3.0f - float(row)) * cell;
        for (int col = 0; col < 5;) {
            if (rows[row][col] != '#') {
                ++col;
                continue;
            }
            // Finds the end of the run, one past its last filled cell. For "####." it goes from 0
            // to 4: width 1.2 and centre (2 - 2.5) * 0.3 = -0.15.
            int end = col;
            while (end < 5 && rows[row][end] == '#')
                ++end;
            const float width = float(end - col) * cell;
            const float x = (float(col + end) * 0.5f - 2.5f) * cell;
            m.Append(MeshData::Box({width, cell, depth}, face), cast::At({x, y, 0}));
            // The rim reaches 0.04 past the face on each edge but is only 0.192 deep, so it lies
            // 0.064 behind the front and the back alike. Where it crosses into a filled cell above
            // or below, the thicker face box hides it.
            m.Append(MeshData::Box({width + 0.08f, cell + 0.08f, depth * 0.6f}, rim), cast::At({x, y, 0}));
            col = end;
        }
    }
    return m;
}

}  // namespace

std::vector<ListMissionsClass> BuildMissionCollectibles() {
    // The position in this array is the mission kind; it has to match the cases of MissionIcon.
    const MeshData meshes[kMissionKinds] = {Star(), Gem(), Heart(), Cup(), Crown()};
    std::vector<ListMissionsClass> list;
    for (int kind = 0; kind < kMissionKinds; ++kind)
        list.emplace_back(MissionIcon(kind),
                          Template("Missions" + std::to_string(kind), meshes[kind], kind == 1 || kind == 0));
    return list;
}

std::vector<ListChallengeClass> BuildLetterModels() {
    std::vector<ListChallengeClass> list;
    // The table index is the distance from 'A': 2 gives "C" and the template "LetterC". The rows
    // of kGlyphs must therefore stay in alphabetical order.
    for (int i = 0; i < 26; ++i) {
        const std::string letter(1, char('A' + i));
        list.emplace_back(letter, Template("Letter" + letter, Letter(kGlyphs[i]), true));
    }
    return list;
}

}  // namespace content
