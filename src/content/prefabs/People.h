#pragma once
// Low-poly people: waiting and boarding passengers, and the bus driver of the opening scene.
// Models face +Z with their feet at the origin; agents turn the root.
#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace busway::content {

// Number of distinct passenger looks (variant is taken modulo this).
int PassengerVariantCount();

// A passenger: body, head, hair, arms and legs in varied colours. Its Animator has the states
// "Idle", "Walk" and "Sit" reached by the triggers of the same names; a legacy Animation holds
// the looping clip "walk".
engine::GameObject* MakePassenger(int variant, engine::Transform* parent, engine::Vector3 pos, float yaw);

// A figure already seated (no animation): pos is the seat surface under its hips.
engine::GameObject* MakeSeatedPassenger(int variant, engine::Transform* parent, engine::Vector3 pos, float yaw);

// The driver in uniform and cap, named "Driver", standing with its feet at pos. Its root sits at
// hip height (kDriverHipHeight above the feet), so waypoints for it are authored at that height. Animator bools "IsWaving" and "IsWalking", and
// "IsTexting" (a trigger, or a bool held true) raising the key remote. A hidden "Remote" object sits
// in the right hand.
constexpr float kDriverHipHeight = 0.92f;
engine::GameObject* MakeDriver(engine::Transform* parent, engine::Vector3 pos, float yaw);

}  // namespace busway::content
