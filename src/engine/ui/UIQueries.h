#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Rect.h"

namespace engine {

class GameObject;

// Taps a button for a script. target: an object path from a scene root, a unique object
// name, or "@Class.Method(arg)" for the first shown, interactable button (or toggle) in
// hierarchy order bound to that operation. Returns "" or what went wrong.
std::string PressButton(const std::string& target);
// Where the object a script would press (same target forms) is on the screen, in screen
// pixels from the top-left corner, as touches are; none when it is not shown on a canvas or
// something covers its centre (a finger there would not reach it).
std::optional<Rect> ScreenRectOf(const std::string& target);
// The string of a Text on the object, or on its first child that has one.
std::optional<std::string> TextOf(GameObject* go);
// Every button and toggle: "path [operation, ...] (hidden|disabled)". For debugging.
std::vector<std::string> ListButtons();
// Path of an object from its scene root ("Canvas/Panel/Button").
std::string PathOf(const GameObject* go);

}  // namespace engine
