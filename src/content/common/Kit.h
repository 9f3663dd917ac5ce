#pragma once
// Small building blocks for authored content: one palette, solid props and UI pieces, so every
// scene looks like the same game.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace busway::content {

namespace palette {
using engine::Color;
inline const Color grass = Color::FromHex(0x7fb069);
inline const Color grassDark = Color::FromHex(0x78a863);
inline const Color sand = Color::FromHex(0xe9d8a6);
inline const Color asphalt = Color::FromHex(0x4a4e57);
inline const Color kerb = Color::FromHex(0xd9d4c7);
inline const Color pavement = Color::FromHex(0xbfb8aa);
inline const Color marking = Color::FromHex(0xf4f1e8);
inline const Color markingYellow = Color::FromHex(0xf2c94c);
inline const Color busBody = Color::FromHex(0xf2a93b);
inline const Color busStripe = Color::FromHex(0xe4572e);
inline const Color glass = Color::FromHex(0x2f4858);
inline const Color tyre = Color::FromHex(0x2b2b2e);
inline const Color metal = Color::FromHex(0x9aa5b1);
inline const Color trunk = Color::FromHex(0x8c6a4f);
inline const Color leaf1 = Color::FromHex(0x4f9d69);
inline const Color leaf2 = Color::FromHex(0x6bbf59);
inline const Color wall = Color::FromHex(0xf0e6d6);
inline const Color roof = Color::FromHex(0xc8553d);
inline const Color water = Color::FromHex(0x8ecae6);
inline const Color lampRed = Color::FromHex(0xff3b30);
inline const Color lampYellow = Color::FromHex(0xffcc00);
inline const Color lampGreen = Color::FromHex(0x34c759);
// UI
inline const Color panel{0.10f, 0.14f, 0.20f, 0.82f};
inline const Color panelLight{0.96f, 0.96f, 0.98f, 0.95f};
inline const Color accent = Color::FromHex(0x35a7ff);
inline const Color good = Color::FromHex(0x34c759);
inline const Color bad = Color::FromHex(0xff3b30);
inline const Color gold = Color::FromHex(0xffc43d);
inline const Color textDark = Color::FromHex(0x1d2433);
}  // namespace palette

// A shown object with one mesh and a fresh material of colour c (lit).
engine::GameObject* Solid(const std::string& name, std::shared_ptr<engine::Mesh> mesh, engine::Color c,
                          engine::Vector3 localPos, engine::Transform* parent = nullptr,
                          engine::Vector3 localEuler = engine::Vector3(0.0f));
// The same with a shared material (many props, one material).
engine::GameObject* SolidShared(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                std::shared_ptr<engine::Material> m, engine::Vector3 localPos,
                                engine::Transform* parent = nullptr, engine::Vector3 localEuler = engine::Vector3(0.0f));
// The first object called `name` at or below root (depth first), hidden ones included.
engine::GameObject* FindDeep(engine::GameObject* root, const std::string& name);

// An empty transform, for grouping and for authored points.
engine::GameObject* Empty(const std::string& name, engine::Transform* parent = nullptr,
                          engine::Vector3 localPos = engine::Vector3(0.0f), engine::Vector3 localEuler = engine::Vector3(0.0f));

// --- UI ---
// A rounded-rectangle sprite shared by panels and buttons.
std::shared_ptr<engine::Sprite> RoundedSprite();
std::shared_ptr<engine::Sprite> CircleSprite();

// A UI object with a RectTransform. Anchor point `anchor` (0..1 of the parent), size and offset in
// reference pixels (1920x1080).
engine::GameObject* UIObject(const std::string& name, engine::Transform* parent);
engine::GameObject* UIRect(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                           engine::Vector2 size, engine::Vector2 offset);
// A canvas root (screen space) named `name`.
engine::GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
// A rounded panel with a background colour.
engine::GameObject* Panel(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                          engine::Vector2 size, engine::Vector2 offset, engine::Color c = palette::panel);
// A full-screen panel (stretch) with a background colour.
engine::GameObject* FullPanel(const std::string& name, engine::Transform* parent, engine::Color c = palette::panel);
// A text stretched over its parent (or sized when size != 0).
engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& s, float size,
                    engine::TextAnchor a = engine::TextAnchor::MiddleCenter, engine::Color c = engine::Color::white(),
                    bool bold = false);
// A rounded button with a label child named "Text", bound to the operation `op` ("Class.Method(arg)").
// fn may be empty: later code adds the listener with the same name.
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, const std::string& label,
                           engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 offset,
                           const std::string& op = "", std::function<void()> fn = {}, engine::Color c = palette::accent);
engine::Image* MakeImage(const std::string& name, engine::Transform* parent, engine::Vector2 anchor, engine::Vector2 size,
                         engine::Vector2 offset, engine::Color c = engine::Color::white());

}  // namespace busway::content
