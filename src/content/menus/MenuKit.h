#pragma once
// Pictures and small pieces shared by the front-end screens. Icons are drawn white on clear so
// an Image tints them with a palette colour.
#include <memory>
#include <string>

#include "content/common/Kit.h"

namespace busway::content::menus {

enum class Icon { Steering, Buttons, Gyro, Lock, Hand, Coin, Check, Strip, ArrowLeft, ArrowRight, Gear, Star, Back, Marker, Rim };

std::shared_ptr<engine::Sprite> IconSprite(Icon icon);
// The same shape in a fixed colour (for sprites swapped on an image that stays white).
std::shared_ptr<engine::Sprite> ColoredIconSprite(Icon icon, engine::Color fill);
// A filled disc with a white ring, and the marker pin on it: the career map's station markers.
std::shared_ptr<engine::Sprite> StationSprite(engine::Color disc);

constexpr int kAvatarCount = 6;
// A round driver portrait in its own colours, by avatar id.
std::shared_ptr<engine::Sprite> AvatarSprite(int id);
engine::Color AvatarColor(int id);

// A tinted icon image.
engine::Image* IconImage(const std::string& name, engine::Transform* parent, Icon icon, engine::Vector2 anchor,
                         engine::Vector2 size, engine::Vector2 offset, engine::Color c = engine::Color::white());
// A screen-title label along the top of a panel.
engine::Text* Heading(const std::string& name, engine::Transform* parent, const std::string& s, float y = -150.0f,
                      float size = 72.0f);
// The round back button of a panel, top left, bound to `op`.
engine::Button* BackButton(engine::Transform* parent, const std::string& op, const std::string& name = "BackBtn");
// A filled bar: a dim track with a "Fill" child-less filled image named `fillName` on it.
engine::Image* Bar(const std::string& trackName, const std::string& fillName, engine::Transform* parent,
                   engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 offset, float fill,
                   engine::Color c = palette::good);

}  // namespace busway::content::menus
