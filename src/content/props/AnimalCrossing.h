#pragma once
// Animals crossing the road in front of the bus (socket kind "animalCrossing").
#include "content/props/Crossing.h"
#include "content/props/PropKit.h"

namespace busway::content {

// Root "AnimalCrossing": animals "Animal0".."Animal2" tagged "Kid", each with an Animation
// holding the looping clip "walk", each with a route group "Route0".. of points "P0".. across
// the road (siblings of the animals, so they stay put); the start trigger
// "AnimalCrossingCutScene" (its AudioSource plays the animals' call) before the crossing, the
// end trigger "KidsCutSceneEnd" on the far side, and the hidden scene camera "cam".
CrossingParts MakeAnimalCrossing(engine::Transform* parent, const Placement& at);

}  // namespace busway::content
