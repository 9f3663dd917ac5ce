/*
 * Draws the engine's frames with OpenGL, from shader bodies shared by desktop GL and GLES.
 * BeginFrame() picks the window or an offscreen picture, DrawShadows() fills the sun's depth map,
 * DrawCamera() draws the world with it, FinishScene() copies the picture to the window and
 * DrawUI() draws over that. The order counts: BeginFrame() turns shadows off until DrawShadows()
 * runs again, and the copy would cover any UI drawn before it. Meshes and textures are uploaded
 * when first used or when their version changes, and each GPU copy remembers the context it was
 * made in.
 */
#include "engine/render/GLRenderer.h"

#include "engine/render/GL.h"

#include <glm/gtc/packing.hpp>
#include <stb/stb_image_resize.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Up from the point in Init() where the needed programs are built until the renderer's destructor.
// Meshes and textures may outlive the renderer, and their destructors look here before making a GL
// call.
bool g_contextAlive = false;
// Objects of an earlier context (a window closed and opened again, a phone's lost context) are
// stale: meshes and textures kept in caches are uploaded again into the current one.
int g_context = 0;

// A mesh's buffers in the driver, owned through the mesh's gpu pointer. The destructor can
// therefore run after the renderer has gone or in a later context, where the same numbers may name
// other objects; in both cases it deletes nothing.
struct GpuMesh : GpuResource {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint32_t count = 0;  // indices uploaded
    bool shortIndices = false;
    int context = g_context;
    GLenum indexType() const { return shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT; }
    // Byte offset of an index, as GL wants it: index 300 lies at byte 600 with short indices and
    // at 1200 with long ones.
    size_t indexOffset(std::uint32_t first) const { return size_t(first) * (shortIndices ? 2 : 4); }
    ~GpuMesh() override {
        if (!g_contextAlive || context != g_context) return;
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

// A texture's driver copy, under the same ownership and context rule as GpuMesh. The framebuffer
// and depth buffer stay 0 for plain pictures, so the destructor deletes them only when they were
// made.
struct GpuTexture : GpuResource {
    GLuint tex = 0;
    GLuint fbo = 0, depth = 0;  // render textures
    int context = g_context;
    ~GpuTexture() override {
        if (!g_contextAlive || context != g_context) return;
        glDeleteTextures(1, &tex);
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (depth) glDeleteRenderbuffers(1, &depth);
    }
};

// Rounds to the nearest step instead of cutting off: 0.5 becomes 127.5 and is stored as 128.
// Values outside 0..1 are clamped first, as the cast would wrap them.
std::uint8_t Unorm8(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
std::uint16_t Unorm16(float v) { return std::uint16_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f)); }

// What the driver keeps of a mesh: position as floats, the normal in 10 bits a component, the
// colour in bytes and uvs in 16-bit fractions where they fit those (else floats): 24 bytes a
// vertex for most meshes instead of 48. With a software GL the buffers live in our own memory.
struct PackedVertices {
    // Each vertex holds its position at byte 0, its normal at 12, its colour at 16 and its uv at
    // uvOffset. UploadMesh() describes the same layout to GL, so the two must change together.
    std::vector<std::uint8_t> bytes;
    size_t stride = 0, uvOffset = 0;
    bool byteColors = true, shortUVs = true;
};

// Picks the formats for the whole mesh first, since a vertex attribute has one format for all its
// vertices: a single bright colour or tiled uv moves every vertex to floats. Then writes the
// vertices interleaved.
PackedVertices PackVertices(const Mesh& m) {
    PackedVertices out;
    const size_t n = m.vertices.size();
    for (size_t i = 0; i < m.colors.size() && i < n && out.byteColors; ++i) {
        const Color& c = m.colors[i];
        for (float v : {c.r, c.g, c.b, c.a})
            if (!(v >= 0.0f && v <= 1.0f)) out.byteColors = false;  // bright colours keep their range
    }
    for (size_t i = 0; i < m.uv.size() && i < n && out.shortUVs; ++i)
        for (float v : {m.uv[i].x, m.uv[i].y})
            if (!(v >= 0.0f && v <= 1.0f)) out.shortUVs = false;  // tiled: floats keep the repeat exact
    const size_t colorBytes = out.byteColors ? 4 : 16;
    // Bytes and short uvs give an offset of 20 and a stride of 24; floats for both give 32 and 40.
    out.uvOffset = 16 + colorBytes;
    out.stride = out.uvOffset + (out.shortUVs ? 4 : 8);
    out.bytes.resize(n * out.stride);
    for (size_t i = 0; i < n; ++i) {
        std::uint8_t* v = out.bytes.data() + i * out.stride;
        std::memcpy(v, &m.vertices[i], 12);
        // Normals, colours and uvs may be missing or shorter than the positions; the gap is filled
        // with up, white and zero.
        Vector3 nr = i < m.normals.size() ? m.normals[i] : Vector3(0, 1, 0);
        float len = glm::length(nr);
        // A zero normal is packed as it is, since dividing by its length would give NaN; the lit
        // vertex shader turns it into straight up.
        std::uint32_t packedNormal = glm::packSnorm3x10_1x2(Vector4(len > 0.0f ? nr / len : nr, 0.0f));
        std::memcpy(v + 12, &packedNormal, 4);
        Color c = i < m.colors.size() ? m.colors[i] : Color::white();
        if (out.byteColors) {
            const std::uint8_t b[4] = {Unorm8(c.r), Unorm8(c.g), Unorm8(c.b), Unorm8(c.a)};
            std::memcpy(v + 16, b, 4);
        } else {
            const float f[4] = {c.r, c.g, c.b, c.a};
            std::memcpy(v + 16, f, 16);
        }
        Vector2 t = i < m.uv.size() ? m.uv[i] : Vector2(0.0f);
        if (out.shortUVs) {
            const std::uint16_t s[2] = {Unorm16(t.x), Unorm16(t.y)};
            std::memcpy(v + out.uvOffset, s, 4);
        } else {
            std::memcpy(v + out.uvOffset, &t, 8);
        }
    }
    return out;
}

// Shader bodies are shared between desktop GL 3.3 and GLES 3.0; only the prefix differs.
const char* kPrefixDesktop = "#version 330 core\n";
// GLES gives fragment shaders no default precision for floats or shadow samplers, so they would
// not compile without these lines.
const char* kPrefixES =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\nprecision highp sampler2DShadow;\n";

// Lighting is worked out per vertex: the world is low-poly with flat faces, so the result is the
// same, and a software rasteriser pays per pixel for everything left to the fragment shader.
// A double-sided material (TWO_SIDED) hands down both faces' light, lit as its back when seen
// from behind. The shadow map position goes down too, exact across a triangle as the sun's
// projection is orthographic.
const char* kLitVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
uniform mat4 uViewProj;
uniform vec4 uUVST;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform mat4 uShadowMat;
uniform vec4 uShadow;
out vec3 vWorld;
out vec4 vFront;  // ambient + unshadowed sun, sun's share
#ifdef TWO_SIDED
out vec4 vBack;
#endif
#if SHADOW_TAPS > 0
out vec3 vShadowPos;
#ifdef TWO_SIDED
out vec3 vShadowNormal;  // the normal offset in map units, added or taken off by facing
#endif
#endif
#ifdef TEXTURED
out vec2 vUV;
#endif
out vec4 vColor;
vec4 Light(vec3 n) {
    // Wrapped diffuse keeps the shadow side soft.
    float ndl = max(dot(n, -uLightDir) * 0.85 + 0.15, 0.0);
    vec3 amb = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
    return vec4(amb + uLightColor * ndl, ndl);
}
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    // Cofactors: the inverse-transpose up to scale, so non-uniform scale keeps normals right.
    mat3 a = mat3(m);
    mat3 cof = mat3(cross(a[1], a[2]), cross(a[2], a[0]), cross(a[0], a[1]));
    vec3 n = cof * aNormal;
    n = dot(n, n) > 0.0 ? normalize(n) : vec3(0.0, 1.0, 0.0);
#ifdef UNLIT
    vFront = vec4(1.0, 1.0, 1.0, 0.0);
#else
    vFront = Light(n);
#endif
#ifdef TWO_SIDED
#ifdef UNLIT
    vBack = vFront;
#else
    vBack = Light(-n);
#endif
#endif
#if SHADOW_TAPS > 0
    // Pushed off the surface along its normal by about a texel: no acne, no bias tuning per scene.
    vShadowPos = (uShadowMat * w).xyz * 0.5 + 0.5;
    vec3 offset = (mat3(uShadowMat) * n) * (uShadow.w * 0.5);
#ifdef TWO_SIDED
    vShadowNormal = offset;
#else
    vShadowPos += offset;
#endif
#endif
#ifdef TEXTURED
    vUV = aUV * uUVST.xy + uUVST.zw;
#endif
    vColor = aColor * uColor;  // the material's colour with the vertex's, once a vertex
    gl_Position = uViewProj * w;
}
)";

// A software rasteriser runs both sides of every branch (lanes are masked, not skipped), so
// what a pass does not need is left out at compile time: SHADOW_TAPS 0 (none), 1 or 4.
const char* kLitFS = R"(
in vec3 vWorld;
in vec4 vFront;
#ifdef TWO_SIDED
in vec4 vBack;
#endif
#if SHADOW_TAPS > 0
in vec3 vShadowPos;
#ifdef TWO_SIDED
in vec3 vShadowNormal;
#endif
#endif
#ifdef TEXTURED
in vec2 vUV;
uniform sampler2D uTex;
#endif
in vec4 vColor;
uniform vec3 uEmission;
uniform vec3 uLightColor;
uniform vec3 uCamPos;
uniform vec2 uFog;  // the share of the surface's colour is uFog.x - distance * uFog.y (FogTerms)
uniform vec3 uFogColor;
#if SHADOW_TAPS > 0
uniform sampler2DShadow uShadowMap;
uniform vec4 uShadow;      // taps, strength, texel in map units, normal offset in world units
uniform vec4 uShadowArea;  // centre xyz, radius
float SunVisible(vec3 p) {
#if SHADOW_TAPS > 1
    // Four filtered taps half a texel apart: a soft 3x3 texel edge.
    float t = uShadow.z * 0.5;
    float v = (texture(uShadowMap, vec3(p.xy + vec2(-t, -t), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(t, -t), p.z)) +
               texture(uShadowMap, vec3(p.xy + vec2(-t, t), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(t, t), p.z))) * 0.25;
#else
    float v = texture(uShadowMap, p);
#endif
    // Fade out toward the edge of the mapped square, so its border never shows.
    vec2 d = abs(vWorld.xz - uShadowArea.xz) / uShadowArea.w;
    return p.z >= 1.0 ? 1.0 : mix(v, 1.0, smoothstep(0.8, 1.0, max(d.x, d.y)));
}
#endif
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 albedo = texture(uTex, vUV) * vColor;
#else
    vec4 albedo = vColor;
#endif
    vec3 c = albedo.rgb;
#ifndef UNLIT
    {
#ifdef TWO_SIDED
        vec4 l = gl_FrontFacing ? vFront : vBack;
#else
        vec4 l = vFront;
#endif
        vec3 light = l.rgb;
#if SHADOW_TAPS > 0
#ifdef TWO_SIDED
        vec3 p = vShadowPos + (gl_FrontFacing ? vShadowNormal : -vShadowNormal);
#else
        vec3 p = vShadowPos;
#endif
        light -= uLightColor * (l.w * uShadow.y * (1.0 - SunVisible(p)));
#endif
        c *= light;
    }
#endif
    c += uEmission;
    c = mix(uFogColor, c, clamp(uFog.x - length(vWorld - uCamPos) * uFog.y, 0.0, 1.0));
    fragColor = vec4(c, albedo.a);
}
)";

// Takes the position and the instance matrix at the same attribute locations as the lit shader, so
// one vertex array per mesh serves both the shadow and the camera passes.
const char* kDepthVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)); }
)";

// Nothing to output: the fixed depth write is all the shadow map needs.
const char* kDepthFS = R"(
void main() {}
)";

// One triangle that covers the whole target, made from the vertex number without a buffer.
// Vertices 0, 1 and 2 get uvs (0,0), (2,0) and (0,2), which lie at (-1,-1), (3,-1) and (-1,3); the
// parts outside are clipped and the uv runs from 0 to 1 across the target.
const char* kPostVS = R"(
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The picture's copy to the window, scaled up when it was drawn smaller and, with SMOOTH, its
// edges smoothed on the way: along each edge found by luma contrast, blend across it (the
// well-known fast approximate scheme, cut to two taps along the edge as a software rasteriser
// pays for every tap of every pixel, flat or not). When the picture is the screen's size
// (EXACT), the neighbours are whole texels read without filtering.
const char* kPostFS = R"(
in vec2 vUV;
uniform sampler2D uTex;
uniform vec2 uTexel;
layout(location = 0) out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
#ifndef SMOOTH
    fragColor = vec4(texture(uTex, vUV).rgb, 1.0);  // scaled, or at size into a window without depth
#else
#ifdef EXACT
    ivec2 at = ivec2(gl_FragCoord.xy);
    vec3 m = texelFetch(uTex, at, 0).rgb;
    // One clamp for all four neighbours: on the picture's border they are those one pixel in.
    ivec2 c = clamp(at, ivec2(1), textureSize(uTex, 0) - 2);
    float lNW = Luma(texelFetch(uTex, c + ivec2(-1, -1), 0).rgb);
    float lNE = Luma(texelFetch(uTex, c + ivec2(1, -1), 0).rgb);
    float lSW = Luma(texelFetch(uTex, c + ivec2(-1, 1), 0).rgb);
    float lSE = Luma(texelFetch(uTex, c + ivec2(1, 1), 0).rgb);
#else
    vec3 m = texture(uTex, vUV).rgb;
    float lNW = Luma(texture(uTex, vUV + vec2(-1.0, -1.0) * uTexel).rgb);
    float lNE = Luma(texture(uTex, vUV + vec2(1.0, -1.0) * uTexel).rgb);
    float lSW = Luma(texture(uTex, vUV + vec2(-1.0, 1.0) * uTexel).rgb);
    float lSE = Luma(texture(uTex, vUV + vec2(1.0, 1.0) * uTexel).rgb);
#endif
    float lM = Luma(m);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * uTexel;
    // The near pair of taps along the edge only: the far pair and its range check are left out.
    vec3 s = 0.5 * (texture(uTex, vUV - dir / 6.0).rgb + texture(uTex, vUV + dir / 6.0).rgb);
    fragColor = vec4(lMax - lMin < max(0.0312, lMax * 0.125) ? m : s, 1.0);
#endif
}
)";

// The same covering triangle. Each corner is unprojected at the near and the far plane, and the
// difference is the view direction there. It is left unnormalised, as only then does it
// interpolate linearly; the fragment shader normalises it.
const char* kSkyVS = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn where nothing else is
}
)";

// A vertical gradient from the horizon up or down, with the sun on top. uSunDir is the way the
// light travels, so the sun stands where the view direction is its opposite. The squarings give
// the 64th power for the tight disc and the 6th for the wide glow.
const char* kSkyFS = R"(
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 d = normalize(vDir);
    vec3 c = d.y > 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.55)) : mix(uHorizon, uGround, pow(-d.y, 0.35));
    // Whole powers by squaring: a general pow is a log and an exp for every pixel of sky.
    float s1 = max(dot(d, -uSunDir), 0.0), s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
    c += uSunColor * (s32 * s32 * 0.6 + s4 * s2 * 0.12);
    fragColor = vec4(c, 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix and a batch can hold quads from
// many objects.
const char* kSpriteVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUV = aUV;
    vColor = aColor;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Uses the fog terms of the lit shader, so sprites fade at the same distances as the world. Only
// the colour is fogged; alpha keeps its value.
const char* kSpriteFS = R"(
in vec2 vUV;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTex;
uniform vec3 uCamPos;
uniform vec2 uFog;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUV) * vColor;
    c.rgb = mix(uFogColor, c.rgb, clamp(uFog.x - length(vWorld - uCamPos) * uFog.y, 0.0, 1.0));
    fragColor = c;
}
)";

// Maps positions in uScreen's units to the viewport with the origin at the lower left: x 320 of
// 1280 lands at -0.5. DrawCamera() uses it for lens flares too, with its viewport's size as the
// screen.
const char* kUIVS = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha8 textures are set up to read as white with their coverage as alpha, so text and pictures
// share this shader.
const char* kUIFS = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uTex, vUV) * vColor; }
)";

// Returns 0 on failure, with the driver's log in err and the shader object already deleted.
GLuint Compile(GLenum type, const std::string& src, std::string& err) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        err = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

struct Program {
    GLuint id = 0;
    // The prefix must come first, as #version has to precede everything else; the defines follow
    // it and so apply to both bodies. After a failed link id is still set, and the caller deletes
    // the program.
    bool Build(const char* prefix, const char* vs, const char* fs, std::string& err, const char* defines = "") {
        GLuint v = Compile(GL_VERTEX_SHADER, std::string(prefix) + defines + vs, err);
        if (!v) return false;
        GLuint f = Compile(GL_FRAGMENT_SHADER, std::string(prefix) + defines + fs, err);
        if (!f) return false;
        id = glCreateProgram();
        glAttachShader(id, v);
        glAttachShader(id, f);
        glLinkProgram(id);
        // Both are attached, so they are only marked here and live on until the program itself
        // goes.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048];
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            err = std::string("link: ") + log;
            return false;
        }
        return true;
    }
    // Gives -1 for a uniform the variant lacks or the driver dropped. GL ignores values set at -1,
    // which lets one piece of code set up every variant.
    GLint U(const char* n) const { return glGetUniformLocation(id, n); }
};

// A program a scene may never draw with: built on its first use, which a scene's warm reaches
// before the scene's first frame, so the menu's start does not pay for the level's programs.
struct LateProgram : Program {
    // Only pointers are kept, so the strings must live as long as the program; the ones used here
    // are literals and constants.
    const char* vs;
    const char* fs;
    const char* defines = "";
    // Set on the first attempt whether it succeeds or not, so a shader that fails is reported once
    // and not compiled again each frame.
    bool tried = false;
    LateProgram(const char* v, const char* f, const char* d = "") : vs(v), fs(f), defines(d) {}
};

void Set3(GLint loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }

// Linear fog as one multiply-add a pixel, with no branch (both sides of which a software
// rasteriser would run): no fog is a share of 1 at every distance.
Vector2 FogTerms(const FrameLighting& L) {
    if (!L.fog) return {1.0f, 0.0f};
    // The floor keeps equal start and end distances from dividing by zero. With fog from 60 to 400
    // the terms are 1.176 and 0.00294: a share of 1 at 60, one half at 230 and 0 at 400, with the
    // shader clamping beyond both ends.
    float span = std::max(L.fogEnd - L.fogStart, 0.001f);
    return {L.fogEnd / span, 1.0f / span};
}

// The lit shader, built with and without a texture (most of the world has none, and a texture
// fetch is one of the dearest things a software rasteriser does per pixel), one-sided and
// two-sided (fewer values to interpolate for the one-sided bulk of the world), and with no, one
// or four shadow taps or unlit.
struct LitProgram : Program {
    // Looked up once after linking, because DrawCamera() sets them on many programs for each
    // camera.
    GLint viewProj, uvst, tex, color, emission, lightDir, lightColor, ambSky, ambGround, camPos, fog, fogColor;
    GLint shadowMap, shadowMat, shadow, shadowArea;
    bool tried = false;
    // Four bits of choices; the array in Impl is indexed directly by Variant().
    static constexpr int kVariants = 16;
    // bit 0 textured, bit 1 two-sided, bits 2-3 shadow taps (0 none, 1 one, 2 four) or unlit (3)
    static int Variant(bool textured, bool twoSided, int taps, bool lit = true) {
        // Textured, two-sided and four taps is 1 + 2 + 8 = 11. Unlit sets both upper bits whatever
        // the taps, so it has no shadow versions.
        return (textured ? 1 : 0) + (twoSided ? 2 : 0) + (!lit ? 12 : taps <= 0 ? 0 : taps == 1 ? 4 : 8);
    }
    bool Build(const char* prefix, int variant, std::string& err) {
        tried = true;
        // Turns the bits back into defines. SHADOW_TAPS is defined in every variant, since the
        // shaders compare it with numbers; unlit ones get 0 and so carry no shadow code.
        std::string defines = std::string(variant & 1 ? "#define TEXTURED 1\n" : "") + (variant & 2 ? "#define TWO_SIDED 1\n" : "") +
                              "#define SHADOW_TAPS " + ((variant & 12) == 8 ? "4" : (variant & 12) == 4 ? "1" : "0") + "\n" +
                              ((variant & 12) == 12 ? "#define UNLIT 1\n" : "");
        if (!Program::Build(prefix, kLitVS, kLitFS, err, defines.c_str())) return false;
        viewProj = U("uViewProj");
        uvst = U("uUVST");
        tex = U("uTex");
        color = U("uColor");
        emission = U("uEmission");
        lightDir = U("uLightDir");
        lightColor = U("uLightColor");
        ambSky = U("uAmbSky");
        ambGround = U("uAmbGround");
        camPos = U("uCamPos");
        fog = U("uFog");
        fogColor = U("uFogColor");
        shadowMap = U("uShadowMap");
        shadowMat = U("uShadowMat");
        shadow = U("uShadow");
        shadowArea = U("uShadowArea");
        return true;
    }
};

}  // namespace

struct GLRenderer::Impl {
    // By LitProgram::Variant(); all but the four plain lit ones are built on first use (the
    // scene's warm).
    LitProgram lit[LitProgram::kVariants];
    // Returns a variant, building it on first use. Init() fails unless the four plain ones build,
    // so the fallback v & 3 is there: it keeps the texture and the facing and loses the shadows,
    // or for an unlit variant gains light.
    LitProgram& Lit(int v) {
        LitProgram& l = lit[v];
        if (!l.tried) {
            std::string err;
            if (!l.Build(es ? kPrefixES : kPrefixDesktop, v, err)) {
                Debug::LogError("renderer: " + err);
                if (l.id) glDeleteProgram(l.id);
                l.id = 0;
            }
        }
        return l.id ? l : lit[v & 3];  // one built late that failed falls back to lit, no shadow
    }
    Program ui;
    LateProgram sky{kSkyVS, kSkyFS}, sprite{kSpriteVS, kSpriteFS}, depth{kDepthVS, kDepthFS};
    // The copy to the screen: plain, smoothed, smoothed at size.
    LateProgram post{kPostVS, kPostFS}, postSmooth{kPostVS, kPostFS, "#define SMOOTH 1\n"},
        postExact{kPostVS, kPostFS, "#define SMOOTH 1\n#define EXACT 1\n"};
    // Builds a late program on first use. A failure is logged and leaves id at 0.
    const Program& Ready(LateProgram& p) {
        if (!p.tried) {
            p.tried = true;
            std::string err;
            if (!p.Build(es ? kPrefixES : kPrefixDesktop, p.vs, p.fs, err, p.defines)) {
                Debug::LogError("renderer: " + err);
                if (p.id) glDeleteProgram(p.id);
                p.id = 0;
            }
            // The depth program's one uniform is set in every shadow pass, so its place is kept
            // here instead of being asked for each time.
            if (&p == &depth) dViewProj = depth.U("uViewProj");
        }
        return p;
    }
    // The offscreen picture the screen's cameras draw into when it is smoothed or scaled.
    GLuint sceneFbo = 0, sceneColorRb = 0, sceneColorTex = 0, sceneDepth = 0;
    // The size the offscreen picture was last built at; BuildScene() compares against it to see
    // whether it can be kept.
    int sceneW = 0, sceneH = 0, maxSamples = 0;
    // A software rasteriser (llvmpipe, SwiftShader) pays for every sample in fill, resolve and
    // memory: there a post pass smooths the edges instead, at a fraction of the cost.
    bool software = false;
    bool windowDepth = true;  // the window's framebuffer has a depth buffer
    // sceneMode is what this frame asked for, builtMode what the buffers were made for. They
    // differ when a frame draws straight to the window and leaves older buffers standing.
    Smoothing sceneMode = Smoothing::None, builtMode = Smoothing::None;
    bool offscreen = false;
    GLuint screenFbo = 0;  // where screen passes draw this frame
    // The sun's shadow map; a 1x1 one stands in when shadows are off (a shadow sampler must
    // always see a depth texture, which WebGL checks).
    GLuint shadowTex = 0, shadowFbo = 0;
    int shadowSize = 0;
    // What stands still, drawn once into a map of its own while the map's square and those
    // casters stay put; each frame starts from a copy of it and draws only what moves.
    GLuint stillTex = 0, stillFbo = 0;
    int stillSize = 0;
    // Names the casters and square now in the still map. 0 means the map holds nothing usable, and
    // a pass with key 0 does not use the map.
    std::uint64_t stillKey = 0;
    bool shadowOn = false;
    ShadowPass shadow;  // settings of this frame's map (no casters kept)
    GLint dViewProj = -1;
    GLuint emptyVao = 0, instanceVbo = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    GLuint uiVao = 0, uiVbo = 0;
    std::shared_ptr<Texture2D> white, softCircle;
    int dw = 1, dh = 1;
    bool es = false;


    // Brings the driver's copy of a mesh up to date. For a mesh already uploaded it costs a cast
    // and two comparisons, so the draw loops call it for every batch.
    void UploadMesh(const Mesh& m) {
        auto* g = dynamic_cast<GpuMesh*>(m.gpu.get());
        if (!g || g->context != g_context) {
            auto n = std::make_unique<GpuMesh>();
            glGenVertexArrays(1, &n->vao);
            glGenBuffers(1, &n->vbo);
            glGenBuffers(1, &n->ibo);
            g = n.get();
            m.gpu = std::move(n);
            // The new object holds nothing, so the version noted for the old context's copy must
            // not count as uploaded.
            m.gpuVersion = 0;
        }
        if (m.gpuVersion == m.version) return;
        // Noted before the check below, so a mesh that cannot be uploaded is reported once per
        // version and not every frame. Its count stays 0 and the draw loops pass over it.
        m.gpuVersion = m.version;
        if (m.released()) {
            // Its arrays went with the old context's copy: nothing to draw it from.
            Debug::LogWarning("renderer: mesh released before a new GL context, not drawn");
            return;
        }
        PackedVertices packed = PackVertices(m);
        // The vertex array records the attribute pointers set below and the element buffer bound
        // with it, so a draw needs to bind only this.
        glBindVertexArray(g->vao);
        glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(packed.bytes.size()), packed.bytes.data(), GL_STATIC_DRAW);
        const auto stride = GLsizei(packed.stride);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)0);
        glEnableVertexAttribArray(1);
        // The packed type demands four components; the shader reads the first three. GL_TRUE turns
        // the integers back into -1..1.
        glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride, (void*)size_t(12));
        glEnableVertexAttribArray(3);
        if (packed.byteColors) glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)size_t(16));
        else glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, (void*)size_t(16));
        glEnableVertexAttribArray(2);
        if (packed.shortUVs) glVertexAttribPointer(2, 2, GL_UNSIGNED_SHORT, GL_TRUE, stride, (void*)packed.uvOffset);
        else glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)packed.uvOffset);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
        g->shortIndices = m.vertices.size() <= 65536;
        if (g->shortIndices) {
            std::vector<std::uint16_t> small(m.indices.begin(), m.indices.end());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(small.size() * 2), small.data(), GL_STATIC_DRAW);
        } else {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * 4), m.indices.data(), GL_STATIC_DRAW);
        }
        g->count = std::uint32_t(m.indices.size());
        // Locations 4 to 7 are the columns of the instance matrix, advancing once per instance.
        // Their pointers are not set here: they depend on where a batch's matrices start, so each
        // draw sets them.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        for (int k = 0; k < 4; ++k) {
            glEnableVertexAttribArray(GLuint(4 + k));
            glVertexAttribDivisor(GLuint(4 + k), 1);
        }
        // Last, since the vertices and indices are read up to here, and the index count has been
        // saved in the GPU object for the draws.
        const_cast<Mesh&>(m).ReleaseArrays();  // the driver holds the copy now
    }

    // Returns the driver copy of a texture, creating or refreshing it when needed. Null stands for
    // plain white, which leaves the vertex colour unchanged. It can change the bound texture and,
    // for a render target, the bound framebuffer, so callers bind their own after it.
    GpuTexture* TextureOf(const Texture* t) {
        if (!t) t = white.get();
        auto* g = dynamic_cast<GpuTexture*>(t->gpu.get());
        if (!g || g->context != g_context) {
            auto n = std::make_unique<GpuTexture>();
            glGenTextures(1, &n->tex);
            g = n.get();
            t->gpu = std::move(n);
            t->gpuVersion = 0;
        }
        if (t->gpuVersion == t->version) return g;
        // Noted before uploading, so a released texture gives one warning per version instead of
        // one per frame.
        t->gpuVersion = t->version;
        glBindTexture(GL_TEXTURE_2D, g->tex);
        bool linear = t->filterMode == FilterMode::Bilinear;
        GLint wrap = t->wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        if (auto* t2 = dynamic_cast<const Texture2D*>(t)) {
            if (t2->released()) {
                // Its pixels went with the old context's copy: nothing to upload.
                Debug::LogWarning("renderer: texture " + t2->name + " released before a new GL context, not drawn");
                return g;
            }
            // Rows are packed without padding. At GL's default alignment of 4, an Alpha8 picture 5
            // wide would be read as if its rows were 8 bytes apart.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            if (t2->format == Texture2D::Format::Alpha8) {
#ifdef __EMSCRIPTEN__
                // WebGL 2 has no swizzles: white with the coverage as alpha, spelled out.
                std::vector<unsigned char> rgba(t2->pixels.size() * 4, 255);
                for (size_t i = 0; i < t2->pixels.size(); ++i) rgba[i * 4 + 3] = t2->pixels[i];
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2->width, t2->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
#else
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t2->width, t2->height, 0, GL_RED, GL_UNSIGNED_BYTE, t2->pixels.data());
                // The one stored channel is read as alpha, and the colour reads as 1.
                GLint swz[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
                glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swz);
#endif
                // No mipmaps are made for this format, so the filter must not ask for them: the
                // texture would be incomplete and sample as black.
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
            } else {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2->width, t2->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t2->pixels.data());
                if (software) UploadMipmaps(*t2);
                else glGenerateMipmap(GL_TEXTURE_2D);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
            }
            const_cast<Texture2D*>(t2)->ReleasePixels();  // when not readable: the driver holds the copy now
        } else {
            // A render target: colour texture, depth buffer, framebuffer.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
            // When a target changes size these names are reused and only their storage is set
            // anew.
            if (!g->fbo) glGenFramebuffers(1, &g->fbo);
            if (!g->depth) glGenRenderbuffers(1, &g->depth);
            glBindRenderbuffer(GL_RENDERBUFFER, g->depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t->width, t->height);
            glBindFramebuffer(GL_FRAMEBUFFER, g->fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g->tex, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g->depth);
            // Leaves the window bound, which is why DrawCamera() fetches the texture first and
            // binds its framebuffer afterwards.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        return g;
    }

    // Gives the shadow map new storage when the size changes. Init() calls it with 1, so a depth
    // texture is there to bind before the first shadow pass.
    void SizeShadowMap(int size) {
        if (size == shadowSize) return;
        shadowSize = size;
        if (!shadowTex) glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        // 16 bits over its 300 m of depth are steps of 5 mm, finer than the bias; half the memory of 24.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
        // Linear with comparison: each tap is a filtered 2x2 of pass/fail.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Turns a read into a test: it gives 1 where the receiver's depth is at most the stored
        // one, so nothing nearer the sun covers it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        AttachDepthOnly(shadowFbo, shadowTex);
    }

    void SizeStillMap(int size) {
        if (size == stillSize) return;
        stillSize = size;
        // New storage has lost the old picture, so the next pass must draw the still casters again
        // even when its key has not changed.
        stillKey = 0;
        if (!stillTex) glGenTextures(1, &stillTex);
        glBindTexture(GL_TEXTURE_2D, stillTex);
        // The format must stay the same as the shadow map's, because GL copies depth between
        // framebuffers only when their formats match.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
        // This map is copied and not sampled, so it needs neither filtering nor the comparison
        // mode.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        AttachDepthOnly(stillFbo, stillTex);
    }

    // A framebuffer that only takes depth, into the given texture.
    static void AttachDepthOnly(GLuint& fbo, GLuint tex) {
        if (!fbo) glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
        GLenum none = GL_NONE;
        // There is no colour attachment, and desktop GL can call the framebuffer incomplete if
        // draws or reads still name one.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Makes the offscreen picture for a size and mode, or keeps the present one when all three
    // match. On failure sceneFbo is 0, which BeginFrame() reads as drawing straight to the window.
    void BuildScene(int w, int h, Smoothing mode) {
        if (sceneFbo && w == sceneW && h == sceneH && mode == builtMode) return;
        if (sceneColorRb) glDeleteRenderbuffers(1, &sceneColorRb);
        if (sceneColorTex) glDeleteTextures(1, &sceneColorTex);
        if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
        // Each mode fills only one of the two colour names, so the other must not keep a deleted
        // one.
        sceneColorRb = sceneColorTex = sceneDepth = 0;
        if (!sceneFbo) glGenFramebuffers(1, &sceneFbo);
        sceneW = w;
        sceneH = h;
        builtMode = mode;
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glGenRenderbuffers(1, &sceneDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        // A multisampled picture is only copied out by a blit, so renderbuffers do. The other
        // modes are sampled by the post shader and need a texture.
        if (mode == Smoothing::Multisample) {
            int samples = std::min(4, maxSamples);
            glGenRenderbuffers(1, &sceneColorRb);
            glBindRenderbuffer(GL_RENDERBUFFER, sceneColorRb);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColorRb);
            glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        } else {
            glGenTextures(1, &sceneColorTex);
            glBindTexture(GL_TEXTURE_2D, sceneColorTex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            // Linear, so a smaller picture is scaled up smoothly and taps between texels blend.
            // Clamping keeps taps at one border from reading the opposite one.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColorTex, 0);
            glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        }
        // Colour and depth now have the same size and sample count, which a complete framebuffer
        // requires.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Debug::LogWarning("renderer: offscreen picture incomplete; drawing straight to the screen");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &sceneFbo);
            // With no framebuffer the early return above does not apply, so the next frame that
            // wants a picture tries again.
            sceneFbo = 0;
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    bool warming = false;
    // While warming, draws run in full, so programs are built and meshes and textures uploaded,
    // but they cover a single pixel.
    void Viewport(int x, int y, int w, int h) const { glViewport(x, y, warming ? 1 : w, warming ? 1 : h); }

    // llvmpipe makes mipmaps with a blit whose shaders it compiles on first use, about a tenth
    // of a second of the start on the main thread: a software rasteriser gets them made here.
    static void UploadMipmaps(const Texture2D& t) {
        std::vector<unsigned char> from, to;
        const unsigned char* src = t.pixels.data();
        int w = t.width, h = t.height;
        // Halves each side down to 1x1, holding a side at 1 once it gets there: 8x2 gives 4x1, 2x1
        // and 1x1. The chain has to be complete, or the mipmap filter finds the texture
        // incomplete.
        for (int level = 1; w > 1 || h > 1; ++level) {
            const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
            to.resize(std::size_t(nw) * std::size_t(nh) * 4);
            stbir_resize_uint8(src, w, h, 0, to.data(), nw, nh, 0, 4);
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, to.data());
            // Swapped before src is set: the next round reads this level from one buffer while it
            // resizes and writes the other. The first round reads the texture's own pixels, so
            // this must run before they are released.
            from.swap(to);
            src = from.data();
            w = nw;
            h = nh;
        }
    }

    void BindTexture(const Texture* t) {
        // Unit 0 is chosen before the call to TextureOf(), which may bind a texture to upload it
        // and would otherwise displace the shadow map on unit 1.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureOf(t)->tex);
    }
};

GLRenderer::GLRenderer() : impl_(new Impl) {}

GLRenderer::~GLRenderer() {
    // Without a live context the GL names mean nothing and are simply dropped.
    if (g_contextAlive) {
        for (auto& lp : impl_->lit)
            if (lp.id) glDeleteProgram(lp.id);
        // Late programs that were not built have id 0, which GL ignores.
        glDeleteProgram(impl_->postExact.id);
        glDeleteProgram(impl_->postSmooth.id);
        glDeleteProgram(impl_->sky.id);
        glDeleteProgram(impl_->sprite.id);
        glDeleteProgram(impl_->ui.id);
        glDeleteProgram(impl_->depth.id);
        glDeleteProgram(impl_->post.id);
        if (impl_->sceneFbo) glDeleteFramebuffers(1, &impl_->sceneFbo);
        if (impl_->sceneColorRb) glDeleteRenderbuffers(1, &impl_->sceneColorRb);
        if (impl_->sceneColorTex) glDeleteTextures(1, &impl_->sceneColorTex);
        if (impl_->sceneDepth) glDeleteRenderbuffers(1, &impl_->sceneDepth);
        if (impl_->shadowTex) glDeleteTextures(1, &impl_->shadowTex);
        if (impl_->shadowFbo) glDeleteFramebuffers(1, &impl_->shadowFbo);
        if (impl_->stillTex) glDeleteTextures(1, &impl_->stillTex);
        if (impl_->stillFbo) glDeleteFramebuffers(1, &impl_->stillFbo);
    }
    // Let go while g_contextAlive is still true: if these are the last references, their
    // destructors still delete the GL textures.
    impl_->white.reset();
    impl_->softCircle.reset();
    delete impl_;
    // From here on, meshes and textures that outlive the renderer make no GL calls when they are
    // destroyed.
    g_contextAlive = false;
}

bool GLRenderer::Init(std::string& err) {
    // First of all, so every GPU object from an earlier context counts as stale and those made
    // from here on carry the new number.
    ++g_context;
    Impl& I = *impl_;
    I.es = !epoxy_is_desktop_gl();
    const char* prefix = I.es ? kPrefixES : kPrefixDesktop;
    // The four plain lit programs and the UI one are required, and a failure here ends Init() with
    // the log in err. The others are built later and report failure only in the log.
    for (int v = 0; v < 4; ++v)
        if (!I.lit[v].Build(prefix, v, err)) return false;
    if (!I.ui.Build(prefix, kUIVS, kUIFS, err)) return false;
    g_contextAlive = true;
    I.SizeShadowMap(1);
    glGetIntegerv(GL_MAX_SAMPLES, &I.maxSamples);
    GLint depthType = GL_NONE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Asks whether the window itself has depth. If not, BeginFrame() sends the world to the
    // offscreen picture, which has a depth buffer of its own.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthType);
    I.windowDepth = depthType != GL_NONE;
    // Empties the error queue, so an error from the queries above is not taken for one of a later
    // call, such as in ReadPixels().
    while (glGetError() != GL_NO_ERROR) {
    }
    if (const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
        std::string name(r);
        // These names mark rasterisers running on the CPU. The flag turns multisampling off and
        // has mipmaps made without the driver.
        I.software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                     name.find("SwiftShader") != std::string::npos;
    }
    glGenVertexArrays(1, &I.emptyVao);
    glGenBuffers(1, &I.instanceVbo);

    glGenVertexArrays(1, &I.spriteVao);
    glGenBuffers(1, &I.spriteVbo);
    glBindVertexArray(I.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, I.spriteVbo);
    // The pointers stay tied to this buffer and are set once. Later passes replace the buffer's
    // contents but not its layout, so they need only bind the array and fill it.
    GLsizei ss = sizeof(SpriteVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ss, (void*)offsetof(SpriteVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ss, (void*)offsetof(SpriteVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ss, (void*)offsetof(SpriteVertex, color));

    glGenVertexArrays(1, &I.uiVao);
    glGenBuffers(1, &I.uiVbo);
    glBindVertexArray(I.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, I.uiVbo);
    // The same arrangement for UI vertices, whose positions have two components; lens flares are
    // drawn through it as well.
    GLsizei us = sizeof(UIVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us, (void*)offsetof(UIVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, (void*)offsetof(UIVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, us, (void*)offsetof(UIVertex, color));
    glBindVertexArray(0);

    I.white = Texture2D::White();
    I.softCircle = Texture2D::SoftCircle(64);
    return true;
}

// Two samples are the least that smooth anything. BeginFrame() turns a multisample request into
// the post pass when this is false.
bool GLRenderer::multisampleAvailable() const { return impl_->maxSamples >= 2 && !impl_->software; }

void GLRenderer::BeginFrame(int w, int h, int sw, int sh, Smoothing smoothing) {
    Impl& I = *impl_;
    I.warming = warming;
    // A minimised window may report 0, which GL would not take as a size for the offscreen
    // buffers.
    I.dw = std::max(1, w);
    I.dh = std::max(1, h);
    // DrawCamera() draws without shadows unless DrawShadows() runs after this in the same frame.
    I.shadowOn = false;
    drawCalls = 0;
    triangles = 0;
    // The picture may be smaller than the window but not larger: 2560 asked for on a 1920 window
    // is drawn at 1920.
    sw = std::clamp(sw, 1, I.dw);
    sh = std::clamp(sh, 1, I.dh);
    // A multisampled picture resolves only at its own size.
    if (smoothing == Smoothing::Multisample && (!multisampleAvailable() || sw != I.dw || sh != I.dh)) smoothing = Smoothing::PostPass;
    // Without a depth buffer of the window's own, the world always draws into the picture.
    I.offscreen = smoothing != Smoothing::None || sw != I.dw || sh != I.dh || !I.windowDepth;
    I.sceneMode = smoothing;
    if (I.offscreen) I.BuildScene(sw, sh, smoothing);
    // Covers a picture that could not be built: the cameras then draw into the window.
    if (!I.sceneFbo) I.offscreen = false;
    I.screenFbo = I.offscreen ? I.sceneFbo : 0;
    // Clears obey the scissor and the depth mask, so either left over from the last frame would
    // spoil the ones below.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, I.dw, I.dh);
    glClear(GL_COLOR_BUFFER_BIT | (I.windowDepth ? GL_DEPTH_BUFFER_BIT : 0));
    if (I.offscreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, I.sceneFbo);
        glViewport(0, 0, I.sceneW, I.sceneH);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

// Brings the offscreen picture to the window; does nothing when the cameras drew there directly.
// Must run after the last camera and before the UI.
void GLRenderer::FinishScene() {
    Impl& I = *impl_;
    if (!I.offscreen) return;
    glDisable(GL_SCISSOR_TEST);
    if (I.sceneMode == Smoothing::Multisample) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, I.sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The copy also merges the samples. GL allows that only between equal sizes, which
        // BeginFrame() ensures by choosing this mode just for a picture of the window's size.
        glBlitFramebuffer(0, 0, I.sceneW, I.sceneH, 0, 0, I.dw, I.dh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    I.Viewport(0, 0, I.dw, I.dh);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    bool smooth = I.sceneMode == Smoothing::PostPass;
    // The exact version reads texels by pixel position and so fits only equal sizes: 1920x1080
    // onto the same takes it, while 1280x720 onto 1920x1080 takes the filtered one.
    const Program& post = I.Ready(!smooth ? I.post : I.sceneW == I.dw && I.sceneH == I.dh ? I.postExact : I.postSmooth);
    glUseProgram(post.id);
    glUniform1i(post.U("uTex"), 0);
    glUniform2f(post.U("uTexel"), 1.0f / float(I.sceneW), 1.0f / float(I.sceneH));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, I.sceneColorTex);
    // The vertices come from their numbers alone, but a core profile still needs some vertex array
    // bound to draw.
    glBindVertexArray(I.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
    glBindVertexArray(0);
}

// Draws the casters' depth as seen from the sun. The pass lists its batches with the still ones
// first and the moving ones from firstMoving on, which is what lets the still part be kept between
// frames. A size of 0 means no shadows this frame.
void GLRenderer::DrawShadows(const ShadowPass& sp) {
    Impl& I = *impl_;
    I.shadowOn = sp.size > 0;
    if (!I.shadowOn) return;
    // Copied field by field, leaving out the batch and matrix lists: DrawCamera() needs just these
    // to place and read the map.
    I.shadow.viewProj = sp.viewProj;
    I.shadow.centre = sp.centre;
    I.shadow.radius = sp.radius;
    I.shadow.texel = sp.texel;
    I.shadow.strength = sp.strength;
    I.shadow.taps = sp.taps;
    I.shadow.size = sp.size;
    I.SizeShadowMap(sp.size);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Only the faces toward the sun: they are what lies nearest it, so a closed shape casts the
    // same shadow for half the fill, and a shell open on its far side still casts. Double-sided
    // materials cast with both faces. The receiver's normal offset handles acne.
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);  // the sun's view is not mirrored like the cameras'
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the sun, more on steep faces, so a surface does
    // not shadow itself through rounding.
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(I.Ready(I.depth).id);
    glUniformMatrix4fv(I.dViewProj, 1, GL_FALSE, &sp.viewProj[0][0]);
    glBindBuffer(GL_ARRAY_BUFFER, I.instanceVbo);
    // All instance matrices go up at once, and each batch points at its own stretch of them.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sp.matrices.size() * sizeof(Matrix4)), sp.matrices.data(), GL_STREAM_DRAW);
    bool culling = true;
    auto draw = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const ShadowPass::Batch& b = sp.batches[i];
            // Before the bindings below, since an upload binds a vertex array and buffers of its
            // own.
            I.UploadMesh(*b.mesh);
            auto* g = static_cast<GpuMesh*>(b.mesh->gpu.get());
            if (g->count == 0) continue;
            glBindVertexArray(g->vao);
            glBindBuffer(GL_ARRAY_BUFFER, I.instanceVbo);
            // Points the four matrix columns at this batch's first instance: with first = 3,
            // column 2 starts at byte 3 * 64 + 2 * 16 = 224.
            for (int k = 0; k < 4; ++k)
                glVertexAttribPointer(GLuint(4 + k), 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                                      (void*)(size_t(b.first) * sizeof(Matrix4) + size_t(k) * sizeof(Vector4)));
            // Equal values mean the GL state is the wrong one for this batch. Neighbours of the
            // same kind cost no state change.
            if (culling == b.twoSided) {
                culling = !b.twoSided;
                if (culling) glEnable(GL_CULL_FACE);
                else glDisable(GL_CULL_FACE);
            }
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(g->count), g->indexType(), nullptr, b.count);
            ++drawCalls;
            triangles += long(g->count / 3) * b.count;
        }
    };
    // Begins a map from empty. The culling flag is reset together with the GL state it mirrors; if
    // the two drifted apart, draw() would skip a needed switch.
    auto start = [&](GLuint fbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        I.Viewport(0, 0, sp.size, sp.size);
        glClear(GL_DEPTH_BUFFER_BIT);
        culling = true;
        glEnable(GL_CULL_FACE);
    };
    // Clamped at both ends: a negative firstMoving means nothing stands still, and one past the
    // end means everything does.
    size_t still = std::min(size_t(std::max(sp.firstMoving, 0)), sp.batches.size());
    // Warming takes the plain path: its one-pixel viewport would leave the still map almost empty
    // under a key that then counts as drawn.
    if (still > 0 && sp.stillKey != 0 && !I.warming) {
        I.SizeStillMap(sp.size);
        // A new key means that the square or the still casters have changed, so the kept map is
        // drawn again; otherwise this part costs only the copy.
        if (sp.stillKey != I.stillKey) {
            start(I.stillFbo);
            draw(0, still);
            I.stillKey = sp.stillKey;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, I.stillFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, I.shadowFbo);
        // Depth can be copied only with the nearest filter and, as both maps have the same size,
        // it lands texel on texel.
        glBlitFramebuffer(0, 0, sp.size, sp.size, 0, 0, sp.size, sp.size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        // No clear here: the moving casters are drawn on top of the copied depth, and the depth
        // test keeps whichever is nearer the sun.
        glBindFramebuffer(GL_FRAMEBUFFER, I.shadowFbo);
        I.Viewport(0, 0, sp.size, sp.size);
        glEnable(GL_CULL_FACE);
        culling = true;
        draw(still, sp.batches.size());
    } else {
        start(I.shadowFbo);
        draw(0, sp.batches.size());
    }
    // Left on, the offset would shift depths in the camera passes too.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws one camera's view into its target: opaque batches, sky, transparent batches, sprites and
// then flares. The blended parts need the opaque depth and the sky in place before them.
void GLRenderer::DrawCamera(const CameraPass& p, const FrameLighting& L) {
    Impl& I = *impl_;
    if (p.target) {
        // Fetched before binding, as creating or resizing the target binds other framebuffers on
        // the way.
        GpuTexture* t = I.TextureOf(p.target);
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, I.screenFbo);
    }
    I.Viewport(p.vx, p.vy, p.vw, p.vh);
    // Warming, the clear spares a render texture's picture too.
    glScissor(p.vx, p.vy, I.warming ? 1 : p.vw, I.warming ? 1 : p.vh);
    // A clear ignores the viewport, so the scissor is what confines it to this camera's rectangle
    // and keeps a neighbouring camera's picture.
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (p.clear == Camera::ClearFlags::SolidColor) {
        glClearColor(p.background.r, p.background.g, p.background.b, p.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (p.clear != Camera::ClearFlags::Nothing) {
        // With a skybox the colour needs no clear, since the sky later fills each pixel the opaque
        // things leave open. Depth mode keeps the earlier colour on purpose and draws over it.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Clockwise fronts: the left-handed world seen through the mirrored view.
    glFrontFace(GL_CW);

    glActiveTexture(GL_TEXTURE1);
    // Bound even when this camera takes no shadows, so the shadow sampler sees a depth texture.
    // Unit 0 is made active again for the materials.
    glBindTexture(GL_TEXTURE_2D, I.shadowTex);
    glActiveTexture(GL_TEXTURE0);
    const Vector2 fog = FogTerms(L);
    // The shadow taps are the pass's; unlit materials take none.
    const int taps = I.shadowOn && p.receiveShadows ? I.shadow.taps : 0;
    // Room for four kinds of texture and facing, each plain, unlit and, with shadows on, shadowed.
    LitProgram* progs[12];
    int nprogs = 0;
    for (int v = 0; v < 4; ++v) {
        // Uniforms belong to a program, so each one a batch may pick gets the camera's values up
        // front and drawBatch() can switch freely. A variant that fell back to a plain one is just
        // set twice.
        progs[nprogs++] = &I.Lit(v);
        progs[nprogs++] = &I.Lit(LitProgram::Variant(v & 1, v & 2, 0, false));
        if (taps > 0) progs[nprogs++] = &I.Lit(LitProgram::Variant(v & 1, v & 2, taps));
    }
    for (int k = 0; k < nprogs; ++k) {
        LitProgram* lp = progs[k];
        glUseProgram(lp->id);
        glUniformMatrix4fv(lp->viewProj, 1, GL_FALSE, &p.viewProj[0][0]);
        glUniform1i(lp->tex, 0);
        glUniform3f(lp->lightDir, L.lightDir.x, L.lightDir.y, L.lightDir.z);
        Set3(lp->lightColor, L.lightColor);
        Set3(lp->ambSky, L.ambientSky);
        Set3(lp->ambGround, L.ambientGround);
        glUniform3f(lp->camPos, p.position.x, p.position.y, p.position.z);
        glUniform2f(lp->fog, fog.x, fog.y);
        Set3(lp->fogColor, L.fogColor);
        glUniform1i(lp->shadowMap, 1);
        if (I.shadowOn && p.receiveShadows) {
            const ShadowPass& s = I.shadow;
            glUniformMatrix4fv(lp->shadowMat, 1, GL_FALSE, &s.viewProj[0][0]);
            glUniform4f(lp->shadow, float(s.taps), s.strength, 1.0f / float(s.size), s.texel * 1.5f);
            glUniform4f(lp->shadowArea, s.centre.x, s.centre.y, s.centre.z, s.radius);
        } else {
            // Clears what an earlier camera or frame left in the plain variants; a strength of 0
            // removes no light.
            glUniform4f(lp->shadow, 0, 0, 0, 0);
        }
    }

    glBindBuffer(GL_ARRAY_BUFFER, I.instanceVbo);
    // Replaces the shadow pass's matrices in the shared buffer, whose draws have all been issued
    // by now.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(p.matrices.size() * sizeof(Matrix4)), p.matrices.data(), GL_STREAM_DRAW);

    const Material* lastMat = nullptr;
    const LitProgram* lastProg = nullptr;
    // Draws one batch, changing the material state only when the material differs by address from
    // the last one. Code that changes the program, the culling or the blend function between
    // batches must reset lastMat and lastProg, or the next batch keeps the wrong state.
    auto drawBatch = [&](const CameraPass::Batch& b) {
        const Material& m = *b.material;
        if (&m != lastMat) {
            lastMat = &m;
            // The other shaders take the unlit variants and show their colour as it is, whatever
            // the sun and the ambient light.
            bool lit = m.shader == Material::Shader::Lit || m.shader == Material::Shader::Transparent;
            const LitProgram& lp = I.Lit(LitProgram::Variant(m.mainTexture != nullptr, m.doubleSided, taps, lit));
            if (&lp != lastProg) {
                lastProg = &lp;
                glUseProgram(lp.id);
            }
            glUniform4f(lp.color, m.color.r, m.color.g, m.color.b, m.color.a);
            glUniform4f(lp.uvst, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
            Set3(lp.emission, m.emission);
            // Without a texture nothing is bound: the untextured variant does not sample, so what
            // stays on the unit does not matter.
            if (m.mainTexture) I.BindTexture(m.mainTexture.get());
            if (m.doubleSided) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            // Set for opaque materials as well, where it has no effect because blending is off
            // during their batches.
            if (m.shader == Material::Shader::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        I.UploadMesh(*b.mesh);
        auto* g = static_cast<GpuMesh*>(b.mesh->gpu.get());
        if (g->count == 0) return;
        glBindVertexArray(g->vao);
        glBindBuffer(GL_ARRAY_BUFFER, I.instanceVbo);
        for (int k = 0; k < 4; ++k)
            glVertexAttribPointer(GLuint(4 + k), 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                                  (void*)(size_t(b.first) * sizeof(Matrix4) + size_t(k) * sizeof(Vector4)));
        // A batch draws one submesh: its share of the index buffer, given as a count and a byte
        // offset.
        auto sm = b.mesh->subMesh(b.subMesh);
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(sm.count), g->indexType(), (void*)g->indexOffset(sm.first), b.count);
        ++drawCalls;
        triangles += long(sm.count / 3) * b.count;
    };
    for (auto& b : p.opaque) drawBatch(b);

    if (p.clear == Camera::ClearFlags::Skybox) {
        // After the opaque things, at the far plane behind them: only the pixels they left
        // uncovered are shaded (the depth test runs before the shader).
        glDisable(GL_CULL_FACE);
        // The sky lies at depth 1, the cleared value, and passes through GL_LEQUAL; there is no
        // need to write that depth again.
        glDepthMask(GL_FALSE);
        glUseProgram(I.Ready(I.sky).id);
        Matrix4 inv = glm::inverse(p.viewProj);
        glUniformMatrix4fv(I.sky.U("uInvViewProj"), 1, GL_FALSE, &inv[0][0]);
        Set3(I.sky.U("uTop"), L.skyTop);
        Set3(I.sky.U("uHorizon"), L.skyHorizon);
        Set3(I.sky.U("uGround"), L.skyGround);
        glUniform3f(I.sky.U("uSunDir"), L.lightDir.x, L.lightDir.y, L.lightDir.z);
        Set3(I.sky.U("uSunColor"), L.lightColor);
        glBindVertexArray(I.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++drawCalls;
        glDepthMask(GL_TRUE);
        // The sky changed the program and the culling, so what drawBatch() remembers no longer
        // holds.
        lastProg = nullptr;
        lastMat = nullptr;
    }
    if (!p.transparent.empty()) {
        glEnable(GL_BLEND);
        // Still tested against the opaque depth but not written, so one transparent surface does
        // not cut out another drawn after it. They blend in the order the pass lists them.
        glDepthMask(GL_FALSE);
        lastMat = nullptr;
        lastProg = nullptr;
        for (auto& b : p.transparent) drawBatch(b);
        glDepthMask(GL_TRUE);
    }

    if (!p.sprites.empty()) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glUseProgram(I.Ready(I.sprite).id);
        glUniformMatrix4fv(I.sprite.U("uViewProj"), 1, GL_FALSE, &p.viewProj[0][0]);
        glUniform1i(I.sprite.U("uTex"), 0);
        glUniform3f(I.sprite.U("uCamPos"), p.position.x, p.position.y, p.position.z);
        glUniform2f(I.sprite.U("uFog"), fog.x, fog.y);
        Set3(I.sprite.U("uFogColor"), L.fogColor);
        glBindVertexArray(I.spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, I.spriteVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(p.sprites.size() * sizeof(SpriteVertex)), p.sprites.data(), GL_STREAM_DRAW);
        for (auto& b : p.spriteBatches) {
            // Additive sprites add their light to what lies behind them; the rest cover it by
            // their alpha.
            glBlendFunc(GL_SRC_ALPHA, b.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            I.BindTexture(b.texture ? b.texture : I.softCircle.get());
            glDrawArrays(GL_TRIANGLES, b.first, b.count);
            ++drawCalls;
        }
        glDepthMask(GL_TRUE);
    }

    if (!p.flares.empty()) {
        std::vector<UIVertex> v;
        for (auto& f : p.flares) {
            // Adds a square of half size s around a point as two triangles, a-b-d and a-d-e, which
            // share the diagonal from a to d.
            auto quad = [&](Vector2 c, float s, Color col) {
                UIVertex a{{c.x - s, c.y - s}, {0, 0}, col}, b{{c.x - s, c.y + s}, {0, 1}, col}, d{{c.x + s, c.y + s}, {1, 1}, col},
                    e{{c.x + s, c.y - s}, {1, 0}, col};
                v.insert(v.end(), {a, b, d, a, d, e});
            };
            quad(f.pixel, f.size, f.color);
            // A small white core over the coloured glow, with the same alpha.
            quad(f.pixel, f.size * 0.35f, {1, 1, 1, f.color.a});
            if (!f.ghosts) continue;
            // Ghosts lie on the line from the flare through the viewport's middle, where factor 1
            // is the middle itself. In an 800x600 view with the flare at (200, 300) the axis is
            // (200, 0), and they land at x 320, 460 and 540.
            Vector2 centre(p.vw * 0.5f, p.vh * 0.5f), axis = centre - f.pixel;
            const float ghosts[3][2] = {{0.6f, 0.12f}, {1.3f, 0.2f}, {1.7f, 0.08f}};
            for (auto& g : ghosts) quad(f.pixel + axis * g[0], f.size * g[1], {f.color.r, f.color.g * 0.9f, f.color.b * 0.7f, f.color.a * 0.25f});
        }
        // Flares are light in the lens and not things in the world, so nothing in the scene may
        // cut them off here.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glUseProgram(I.ui.id);
        // Flare positions are pixels within this camera's viewport, so its size takes the place of
        // the window's.
        glUniform2f(I.ui.U("uScreen"), float(p.vw), float(p.vh));
        glUniform1i(I.ui.U("uTex"), 0);
        I.BindTexture(I.softCircle.get());
        glBindVertexArray(I.uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, I.uiVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(UIVertex)), v.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(v.size()));
        ++drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws the UI straight into the window at full size, whatever the size of the world's picture, so
// text stays sharp when the world is scaled. The batches are drawn in list order, and later ones
// cover earlier ones.
void GLRenderer::DrawUI(const UIDrawList& list, Vector2 window) {
    Impl& I = *impl_;
    if (list.vertices.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    I.Viewport(0, 0, I.dw, I.dh);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has a rule of its own so the window stays opaque: alpha 0.5 over 1 gives 0.5 + 1 * 0.5
    // = 1, where the colour's rule would give 0.75 and could let a compositor show through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(I.ui.id);
    // Positions are in the units of the given window size, while the viewport is in pixels, so the
    // two may differ on a scaled display.
    glUniform2f(I.ui.U("uScreen"), window.x, window.y);
    glUniform1i(I.ui.U("uTex"), 0);
    glBindVertexArray(I.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, I.uiVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(UIVertex)), list.vertices.data(), GL_STREAM_DRAW);
    for (auto& b : list.batches) {
        I.BindTexture(b.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++drawCalls;
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GLRenderer::Finish() { glFinish(); }

// Lets a mesh be uploaded ahead of its first draw. As with any upload, ReleaseArrays() is then
// called on the mesh.
void GLRenderer::Upload(const Mesh& mesh) { impl_->UploadMesh(mesh); }

// Reads the window's picture as RGBA rows from the top down, with w and h set to the frame's size.
// Wait until FinishScene() has run, or an offscreen world is missing from it.
bool GLRenderer::ReadPixels(int& w, int& h, std::vector<std::uint8_t>& rgba) {
    w = impl_->dw;
    h = impl_->dh;
    std::vector<std::uint8_t> raw(size_t(w) * size_t(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The back buffer holds the frame being drawn, so this must come before the buffers are
    // swapped.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    size_t row = size_t(w) * 4;
    // GL hands over the bottom row first: in a picture 1080 high, output row 0 comes from raw row
    // 1079.
    for (int y = 0; y < h; ++y) std::memcpy(&rgba[size_t(y) * row], &raw[size_t(h - 1 - y) * row], row);
    // Whatever alpha blending left in the window is replaced, so a saved picture is opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    // Reports any GL error still queued, including one from a call before this method.
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
