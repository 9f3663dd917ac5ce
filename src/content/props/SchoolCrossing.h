#pragma once
// Children crossing at a school, by a traffic light (socket kind "schoolCrossing").
#include "content/props/Crossing.h"
#include "content/props/PropKit.h"

namespace busway::content {

// Root "SchoolCrossing": "Zebra", "SchoolSign", kids "Kid0".."Kid3" tagged "Kid", each with an
// Animator (bool "IsWalking": states "Idle"/"Walk", the walk clip is "walk") and a route group
// "Route0"..; triggers "SchoolCrossingCutScene" and "KidsCutSceneEnd"; hidden camera "cam".
CrossingParts MakeSchoolCrossing(engine::Transform* parent, const Placement& at);

}  // namespace busway::content
