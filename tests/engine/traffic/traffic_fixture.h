#pragma once
// A flat road under everything and a traffic system with no lanes yet; no player bus.
#include "engine/physics/Collider.h"
#include "engine/traffic/TrafficSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "support/SceneFixture.h"

class TrafficScene : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::VehicleController::activePlayerVehicle.reset();
        auto* road = Make("Road");
        road->transform().localPosition = {0, -0.5f, 0};
        road->AddComponent<engine::BoxCollider>()->SetSize({3000, 1, 3000});
        traffic = Make("Traffic")->AddComponent<engine::TrafficSystem>();
    }
    engine::TrafficSystem* traffic = nullptr;
};
