#pragma once
// A direction board at the end of a highway (socket kind "direction").
#include "content/props/PropKit.h"

namespace busway::content {

// Root "DirectionSign": a green board "Board" on two posts carrying `text`, and the trigger
// "GiveDirection" across the road 15 m before it.
struct DirectionSignParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* zone = nullptr;  // "GiveDirection"
};
DirectionSignParts MakeDirectionSign(engine::Transform* parent, const Placement& at, const std::string& text);

}  // namespace busway::content
