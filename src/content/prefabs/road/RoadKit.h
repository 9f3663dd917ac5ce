#pragma once
// Pieces shared by the road-side props: shared materials, trigger zones, flat shapes, sign
// boards with baked text, and small walking figures.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "content/common/Kit.h"
#include "engine/anim/Animator.h"

namespace engine {
class Texture2D;
}

namespace busway::content::road {

// Zones live on their own layer so ray casts and cameras can skip them.
constexpr int kZoneLayer = 2;

// One material per colour and shader, shared by every prop (so they batch).
std::shared_ptr<engine::Material> Mat(engine::Color c, engine::Material::Shader s = engine::Material::Shader::Lit);
// A glowing (unlit) material.
std::shared_ptr<engine::Material> Glow(engine::Color c);

// A trigger BoxCollider of `size` centred on the object at localPos, on kZoneLayer.
engine::GameObject* Zone(const std::string& name, engine::Transform* parent, engine::Vector3 localPos,
                         engine::Vector3 size);

// A flat ring in the XZ plane facing up.
std::shared_ptr<engine::Mesh> RingMesh(float inner, float outer, int segments = 32);
// A w x h quad in the XY plane facing -Z (towards a driver coming along +Z), uv 0..1.
std::shared_ptr<engine::Mesh> QuadMesh(float w, float h);

// Text painted on a board colour, sized to the text; height in pixels of the glyphs.
std::shared_ptr<engine::Texture2D> TextTexture(const std::string& text, engine::Color bg, engine::Color fg,
                                               int pixels = 64, int pad = 16);
// A board `height` metres tall (width follows the text) facing -Z with the text on it; a box
// backing of colour bg behind it. maxWidth > 0 squeezes long texts into that width. pixels is
// the glyph height in the texture (boards only read in passing can do with fewer).
engine::GameObject* TextBoard(const std::string& name, engine::Transform* parent, const std::string& text,
                              float height, engine::Color bg, engine::Color fg, engine::Vector3 localPos,
                              engine::Vector3 euler = engine::Vector3(0.0f), float maxWidth = 0.0f,
                              bool backing = true, int pixels = 64);
// The same board with its text in pieces laid side by side ("NAME", "1.5 KM"): a piece many
// boards share (a station's name) is painted once for all of them.
engine::GameObject* TextBoard(const std::string& name, engine::Transform* parent, const std::vector<std::string>& pieces,
                              float height, engine::Color bg, engine::Color fg, engine::Vector3 localPos,
                              engine::Vector3 euler = engine::Vector3(0.0f), float maxWidth = 0.0f,
                              bool backing = true, int pixels = 64);
// A white bus pictogram on blue.
std::shared_ptr<engine::Texture2D> BusIconTexture();

// A standing figure facing +Z, feet at the origin, `height` metres tall. Legs hang from the
// pivots "LegL"/"LegR", arms from "ArmL"/"ArmR".
engine::GameObject* Figure(const std::string& name, engine::Transform* parent, engine::Vector3 pos, float yaw,
                           float height, engine::Color shirt, engine::Color trousers, engine::Color skin);
// A looping "walk" clip swinging limb pivots of `root` (found by name anywhere below it) by
// ±degrees about X; a limb with phase -1 swings against those with +1.
struct Limb {
    const char* name;
    float phase;
};
engine::AnimationClipRef WalkClip(engine::GameObject* root, std::initializer_list<Limb> limbs, float degrees,
                                  float period);
using content::FindDeep;

// A red-and-white barrier arm on a post: the returned pivot (named name) holds the arm, which
// reaches `length` metres towards -X. Its Animator lifts it with the bools "Open" / "Close".
engine::GameObject* BarrierArm(const std::string& name, engine::Transform* parent, engine::Vector3 pivotPos,
                               float length);

}  // namespace busway::content::road
