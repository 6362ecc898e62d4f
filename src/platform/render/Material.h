// How a mesh is shaded. Materials are plain values owned by the caller; draw items point at
// them, and items sharing a (mesh, material) pair are drawn as one instanced call, so share
// one material among objects that look alike and tint them per item instead of copying it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace render {

class Texture;
struct TextureAsset;

struct Material {
    engine::Color color = engine::Color::White();  // multiplies the texture, vertex colours and tint
    const Texture* texture = nullptr;              // none: plain colour
    // A picture the scene renderer uploads on the first draw and then sets as `texture` (for
    // materials made before there is a renderer, as the world's are).
    std::shared_ptr<const TextureAsset> picture;
    bool lit = true;           // takes the directional light and ambient; else full-bright
    bool transparent = false;  // blended, drawn after the opaque items from back to front
    bool curved = true;        // bends with the curved world
    bool fog = true;           // fades into the fog colour with distance
    bool doubleSided = false;  // no back-face culling (flat cut-outs, the blob shadow)
    // A camera-facing billboard (particles): the mesh's x and y are laid across the view at the
    // item's position, scaled by the world matrix's first two diagonal entries, and drawn out
    // back along the vector in its bottom row (m[3], m[7], m[11]), a streak. See
    // ParticleSystem::AppendDrawItems.
    bool billboard = false;

    // Named values scene data can animate. The renderer reads:
    //   "_Rotation"  degrees: turns the object about the world's vertical axis through its own
    //                position (the sky's slow turn).
    static constexpr std::string_view kRotation = "_Rotation";
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0) const;
    bool HasFloat(std::string_view name) const;
    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }

private:
    std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace render
