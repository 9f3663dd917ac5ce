#pragma once
// A railway level crossing with barriers and a passing train (socket kind "levelCrossing").
#include "content/props/PropKit.h"

namespace busway::content {

// Root "LevelCrossing": "Rails" across the road, barrier arms "trainStick1" / "trainStick2"
// (Animators: triggers or bools "Open" / "Close"), "Lights" with blinking lamps (an Animator in
// state "Blink"), AudioSources "ringsSound" (the bell) and "TrainSound" (the passing train),
// the "train" (locomotive + 3 carriages; its Animator starts disabled and, once enabled, runs
// the state "Run" from "TrainStart" to "TrainEnd"), the approach trigger "ActiveTrainArea" and
// the crossing trigger "TrainActivator".
struct LevelCrossingParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* approach = nullptr;  // "ActiveTrainArea"
    engine::GameObject* zone = nullptr;      // "TrainActivator"
    engine::GameObject* train = nullptr;
    engine::GameObject* stick1 = nullptr;
    engine::GameObject* stick2 = nullptr;
    engine::GameObject* rings = nullptr;       // "ringsSound"
    engine::GameObject* trainSound = nullptr;  // "TrainSound"
};
LevelCrossingParts MakeLevelCrossing(engine::Transform* parent, const Placement& at);

}  // namespace busway::content
