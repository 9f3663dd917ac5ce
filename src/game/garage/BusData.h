#pragma once
// One bus of the garage catalogue as the scene authors it: the model, its rim sets, paints and
// wraps, the body materials a paint or a wrap changes, and its price.
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace busway {

// One set of wheels: front left, front right, rear right, rear left, and any further wheels.
struct Rims {
    engine::Ref<engine::GameObject> FL, FR, RR, RL;
    bool haveExtraWeek = false;
    std::vector<engine::Ref<engine::GameObject>> extraWheel;
};

struct BusData {
    engine::Ref<engine::GameObject> Bus;
    std::vector<Rims> rims;  // entry 0: the stock wheels
    std::vector<engine::Color> paints;
    std::vector<std::shared_ptr<engine::Texture>> wraps;
    std::shared_ptr<engine::Texture> White;
    std::vector<engine::Ref<engine::GameObject>> busParts;
    std::vector<std::shared_ptr<engine::Material>> BusMats;
    bool Unlocked = false;
    int price = 0;
};

}  // namespace busway
