/*
 * Holds the GLSL that places and lights the instanced meshes and the water. A vertex stage hands
 * values to its fragment stage through outputs and inputs of the same name, so these must change
 * in pairs. Attribute locations and uniform names are likewise matched by the C++ code that sets
 * them.
 */
#pragma once

// GLSL bodies shared by desktop GL 3.3 core and GLES 3.0. Each stage is built as the window's
// version line, then kWaves, then its body.
namespace frontend::shaders {

// The waves, shared by the water surface and the bobbing of what floats on it.
inline constexpr const char* kWaves = R"(
uniform float uTime;
uniform float uWaveAmp;
float Wave(vec2 p) {
    return uWaveAmp * (sin(dot(p, vec2(0.21, 0.13)) + uTime * 1.3) * 0.6 +
                       sin(dot(p, vec2(-0.11, 0.29)) + uTime * 1.7) * 0.3 +
                       sin(dot(p, vec2(0.47, -0.38)) + uTime * 2.9) * 0.1);
}
vec3 WaveNormal(vec2 p) {
    float e = 0.2;
    float dx = Wave(p + vec2(e, 0.0)) - Wave(p - vec2(e, 0.0));
    float dz = Wave(p + vec2(0.0, e)) - Wave(p - vec2(0.0, e));
    return normalize(vec3(-dx, 2.0 * e, -dz));
}
)";

// The wave is sampled at the instance's own position, the matrix's last column, so a mesh rises as
// a whole and does not bend. With an amplitude of 0.12 it moves at most 0.084 units.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
// x: bar fill (2 for none), y: bobs on the waves, z: glows (drawn unlit), w: a sheet lit the
// same on both sides
layout(location = 7) in vec4 aParams;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec3 vLocal;
out float vFill;
out float vGlow;
out float vTwoSided;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPos, 1.0);
    if (aParams.y > 0.5) world.y += Wave(aModel3.xz) * 0.7;
    vNormal = normalize(mat3(model) * aNormal);
    vColor = aColor;
    vLocal = aPos;
    vFill = aParams.x;
    vGlow = aParams.z;
    vTwoSided = aParams.w;
    gl_Position = uViewProj * world;
}
)";

// Bars span -0.5 to 0.5 in local x, so a fill of 0.25 darkens everything right of -0.25. Light
// runs from 0.5 to 1.05 on ordinary meshes and from 0.8 to 1.1 on sheets; glowing ones return
// before any of it.
inline constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vLocal;
in float vFill;
in float vGlow;
in float vTwoSided;
uniform vec3 uLightDir;  // towards the light
out vec4 oColor;
void main() {
    if (vGlow > 0.5) { oColor = vColor; return; }
    vec3 base = vColor.rgb;
    // A bar's empty part is dark; the fill runs from its left end.
    if (vFill < 1.5 && vLocal.x + 0.5 > vFill) base = vec3(0.15, 0.1, 0.1);
    vec3 n = normalize(vNormal);
    if (vTwoSided > 0.5 && !gl_FrontFacing) n = -n;
    float light = 0.5 + 0.55 * max(dot(n, uLightDir), 0.0);
    // Sailcloth lets the sun through: it never falls into deep shade.
    if (vTwoSided > 0.5) light = 0.8 + 0.3 * max(dot(n, uLightDir), 0.0);
    oColor = vec4(base * light, vColor.a);
}
)";

// Waves are sampled at the world position, after the origin is added, so moving the grid does not
// carry the pattern along. The second component of p is world z.
inline constexpr const char* kWaterVertex = R"(
layout(location = 0) in vec2 aPos;
uniform mat4 uViewProj;
uniform vec3 uOrigin;
out vec3 vWorld;

void main() {
    vec2 p = aPos + uOrigin.xz;
    vWorld = vec3(p.x, uOrigin.y + Wave(p), p.y);
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

// crest is 0 in the deepest trough, 0.5 at rest height and 1 on the highest wave; the lower bound
// of 0.001 prevents a division by zero. fresnel grows towards 1 as the view grazes the surface,
// which lightens distant water.
inline constexpr const char* kWaterFragment = R"(
in vec3 vWorld;
uniform vec3 uLightDir;
uniform vec3 uEye;
uniform vec3 uDeep;
uniform vec3 uShallow;
uniform float uRich;
uniform float uWaterY;
out vec4 oColor;

void main() {
    if (uRich < 0.5) { oColor = vec4(uDeep, 1.0); return; }
    vec2 p = vWorld.xz;
    // Small ripples over the swell catch the light and drift.
    vec2 ripple = vec2(sin(p.x * 1.7 + uTime * 2.1 + sin(p.y * 1.3)),
                       cos(p.y * 1.9 - uTime * 1.7 + sin(p.x * 1.1))) * 0.18;
    vec3 n = normalize(WaveNormal(p) + vec3(ripple.x, 0.0, ripple.y));
    vec3 toEye = normalize(uEye - vWorld);
    float fresnel = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
    float crest = clamp((vWorld.y - uWaterY) / max(uWaveAmp, 0.001) * 0.5 + 0.5, 0.0, 1.0);
    float streak = sin(p.x * 0.8 + p.y * 0.6 + uTime * 1.2 + sin(p.y * 1.4 + uTime) * 1.5);
    vec3 color = mix(uDeep, uShallow, crest * 0.6 + fresnel * 0.4 + smoothstep(0.7, 1.0, streak) * 0.25);
    float glint = pow(max(dot(reflect(-uLightDir, n), toEye), 0.0), 40.0);
    oColor = vec4(color + vec3(glint * 0.6), 1.0);
}
)";

}  // namespace frontend::shaders
