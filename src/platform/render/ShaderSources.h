// The renderer's shaders, written once for desktop GLSL 3.30 core and GLSL ES 3.00: GlProgram
// puts the version (and for ES the precision) line in front, nothing else differs. Private to
// src/platform/render.
#pragma once

namespace render::shaders {

// World pass. Per vertex: the mesh's position, normal, uv and colour; per instance: the world
// matrix (four columns) and colour. Lighting is per vertex (the models are flat-shaded low-poly
// boxes, so per pixel would look the same at a higher price). The fog factor is linear in the
// distance ahead, so it is worked out per vertex and only clamped per pixel: interpolating it is
// exact, and one ground quad can run from under the camera to beyond the fog's end.
//
// The fragment stage comes in four variants, TEXTURED and FOG each 0 or 1, chosen per material:
// a software rasterizer runs both sides of a uniform branch, and the texture fetch and the fog
// are most of what a pixel costs there.
inline constexpr const char* kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aWorld0;
layout(location = 5) in vec4 aWorld1;
layout(location = 6) in vec4 aWorld2;
layout(location = 7) in vec4 aWorld3;
layout(location = 8) in vec4 aTint;

uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uLightDirection;  // normalized, the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
uniform float uCurved;
uniform vec4 uCurve;  // horizontal bend, vertical bend (both already scaled), horizontal bias, vertical bias
uniform float uFlipV;
uniform float uBillboard;  // 1: the instance is a camera-facing billboard (Material::billboard)

uniform vec2 uFogRange;  // start, end

out vec4 vColor;
out vec2 vUv;
out float vClearness;

void main() {
    mat4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3);
    vec3 c0 = aWorld0.xyz;
    vec3 c1 = aWorld1.xyz;
    vec3 c2 = aWorld2.xyz;
    // The inverse transpose up to a factor: keeps normals right under non-uniform scale, and
    // the determinant's sign keeps them outward on mirrored instances.
    vec3 n = cross(c1, c2) * aNormal.x + cross(c2, c0) * aNormal.y + cross(c0, c1) * aNormal.z;
    n *= sign(dot(c0, cross(c1, c2))) * inversesqrt(max(dot(n, n), 1e-20));
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 light = mix(vec3(1.0), uAmbient + uLightColor * diffuse, uLit);
    vColor = aColor * aTint * vec4(light, 1.0);
    vUv = vec2(aUv.x, mix(aUv.y, 1.0 - aUv.y, uFlipV));

    vec4 viewPosition;
    if (uBillboard > 0.5) {
        // Width and height on the diagonal, the streak in the bottom row, the centre last. A
        // streak runs from its tail to the particle; across the screen it lies along the line
        // between the two as the camera sees them, so lines flying at the camera still streak.
        vec3 head = (uView * vec4(aWorld3.xyz, 1.0)).xyz;
        vec3 tail = head - mat3(uView) * vec3(aWorld0.w, aWorld1.w, aWorld2.w);
        vec2 onScreen = head.xy / max(-head.z, 1e-3) - tail.xy / max(-tail.z, 1e-3);
        float along = length(onScreen);
        vec2 up = along > 1e-6 ? onScreen / along : vec2(0.0, 1.0);
        vec2 side = vec2(up.y, -up.x);
        vec3 middle = mix(tail, head, clamp(aPosition.y + 0.5, 0.0, 1.0));
        viewPosition = vec4(middle + vec3(side * (aPosition.x * aWorld0.x) + up * (aPosition.y * aWorld1.y), 0.0), 1.0);
    } else {
        viewPosition = uView * (world * vec4(aPosition, 1.0));
    }
    float ahead = -viewPosition.z;
    vClearness = (uFogRange.y - ahead) / max(uFogRange.y - uFogRange.x, 1e-4);
    float h = max(ahead - uCurve.z, 0.0);
    float v = max(ahead - uCurve.w, 0.0);
    viewPosition.xy += uCurved * vec2(uCurve.x * h * h, uCurve.y * v * v);
    gl_Position = uProjection * viewPosition;
}
)";

inline constexpr const char* kWorldFragment = R"(
uniform sampler2D uTexture;
uniform vec3 uFogColor;

in vec4 vColor;
in vec2 vUv;
in float vClearness;

layout(location = 0) out vec4 outColor;

void main() {
    vec4 color = vColor;
#if TEXTURED
    // A little sharper than the level of detail asks: world textures lie at a grazing angle,
    // where it blurs what runs away from the camera more than it has to.
    color *= texture(uTexture, vUv);
#endif
#if FOG
    color.rgb = mix(uFogColor, color.rgb, clamp(vClearness, 0.0, 1.0));
#endif
    outColor = color;
}
)";

// Interface pass: canvas units in, top-left origin.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform vec2 uCanvas;

out vec2 vUv;
out vec4 vColor;

void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uCanvas.x * 2.0 - 1.0, 1.0 - aPosition.y / uCanvas.y * 2.0, 0.0, 1.0);
}
)";

// TEXTURED 0 serves solid quads (panels, bars) without a texture fetch.
inline constexpr const char* kUiFragment = R"(
uniform sampler2D uTexture;

in vec2 vUv;
in vec4 vColor;

layout(location = 0) out vec4 outColor;

void main() {
#if TEXTURED
    outColor = texture(uTexture, vUv) * vColor;
#else
    outColor = vColor;
#endif
}
)";

}  // namespace render::shaders
