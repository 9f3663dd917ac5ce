#pragma once
// The HUD's own widgets: round keys, sized labels, discs and gauge rings, press areas and pedals,
// and the modal card every panel sits on.
#include <string>

#include "content/common/Kit.h"
#include "engine/vehicle/VehicleControls.h"

namespace busway::content::hud {

inline const engine::Color kWhite{1, 1, 1, 1};
inline const engine::Color kGreen{0, 1, 0, 1};
inline const engine::Color kRed{1, 0, 0, 1};
inline const engine::Color kDim{0.05f, 0.07f, 0.11f, 0.72f};
inline const engine::Color kKey{0.16f, 0.20f, 0.28f, 0.86f};  // driving keys: dark glass so the road shows

engine::RectTransform* RT(engine::GameObject* go);

// A round HUD key; the label sits in a child named "Text" as with every kit button.
engine::Button* RoundButton(const std::string& name, engine::Transform* parent, const std::string& label, engine::Vector2 anchor,
                            float size, engine::Vector2 offset, const std::string& op, engine::Color c = kKey);

engine::Text* SizedLabel(const std::string& name, engine::Transform* parent, const std::string& s, float fontSize,
                         engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 offset,
                         engine::TextAnchor a = engine::TextAnchor::MiddleCenter, engine::Color c = kWhite, bool bold = false);

engine::Image* Disc(const std::string& name, engine::Transform* parent, engine::Vector2 anchor, float size, engine::Vector2 offset,
                    engine::Color c);

engine::Image* RadialFill(const std::string& name, engine::Transform* parent, float inset, engine::Color c, float amount);

// A radial gauge band over the whole parent.
engine::Image* Ring(const std::string& name, engine::Transform* parent, float inset, engine::Color c, float amount);

// A press area for a pedal or a steering key, drawn as a rounded key.
engine::GameObject* PressArea(const std::string& name, engine::Transform* parent, const std::string& label, engine::Vector2 anchor,
                              engine::Vector2 size, engine::Vector2 offset, engine::Color c);

engine::GameObject* Pedal(const std::string& name, engine::Transform* parent, const std::string& label, engine::Vector2 size,
                          engine::Vector2 offset, engine::VehiclePedal::Kind kind, engine::Color c);

// Gold keys carry dark writing; white on gold does not read.
void DarkLabel(engine::Button* b);

// A full-screen dimmer named after its member with a centred card; returns the card.
engine::GameObject* Modal(const std::string& name, engine::Transform* parent, engine::Vector2 cardSize, const std::string& title,
                          engine::GameObject** root = nullptr, engine::Color titleColor = palette::gold);

// "LABEL ....... value" row of a result card; the value text carries the member name.
engine::Text* ResultRow(engine::Transform* card, const std::string& caption, const std::string& member, const std::string& value,
                        float y, float width);

}  // namespace busway::content::hud
