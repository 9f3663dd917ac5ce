/*
 * Builds a scene with a tagged player bus, its wheels, a cabin controller and a level controller,
 * and keeps raw pointers to the parts for derived tests. SetUp creates and links the objects
 * first, flushes the engine, and then refreshes the wheel list and publishes the vehicle and the
 * level through their static pointers. Tests derived from it can therefore call the cabin or the
 * level directly, without loading a real scene.
 */
#pragma once
// A bus on four wheels and a level controller, enough for the cabin, the gear lever and the
// option wheel to act on.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleControls.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/level/GameHandler.h"
#include "game/level/myController.h"
#include "support/SceneFixture.h"

class CabinFixture : public SceneFixture {
protected:
    engine::GameObject* bus = nullptr;
    engine::VehicleController* vehicle = nullptr;
    busway::myController* cabin = nullptr;
    busway::GameHandler* level = nullptr;
    engine::VehiclePedal* brake = nullptr;
    engine::DashboardGearButton* lever = nullptr;
    engine::Text* instruction = nullptr;

    void SetUp() override {
        SceneFixture::SetUp();
        bus = Make("Bus");
        bus->tag = "Player";
        bus->AddComponent<engine::Rigidbody>();
        vehicle = bus->AddComponent<engine::VehicleController>();
        vehicle->isPlayer = true;
        for (const char* w : {"FL", "FR", "RL", "RR"}) Make(w, &bus->transform())->AddComponent<engine::WheelCollider>();
        cabin = bus->AddComponent<busway::myController>();

        // The level controller stays switched off: its own start-up is not under test here.
        engine::GameObject* handler = Make("GameHandler");
        level = handler->AddComponent<busway::GameHandler>();
        level->SetEnabled(false);
        brake = Make("BreakBtn")->AddComponent<engine::VehiclePedal>();
        brake->kind = engine::VehiclePedal::Kind::Brake;
        lever = Make("Gear")->AddComponent<engine::DashboardGearButton>();
        engine::GameObject* panel = Make("InstructionPanel");
        instruction = Make("InstructionText", &panel->transform())->AddComponent<engine::Text>();
        level->InstructionPanel = panel;
        level->InstructionText = instruction;
        level->BreakBtn = brake;
        level->Gear = lever;
        level->currentBus = bus;
        level->currentBusController = cabin;
        // The wheel list is refreshed after the flush, when the four colliders are already
        // attached under the bus; Suspension() reads that list.
        engine::Engine::Get().Flush();
        vehicle->RefreshWheels();
        // Both static pointers are set by hand because the switched-off level controller is not
        // relied on to register anything.
        engine::VehicleController::activePlayerVehicle = vehicle;
        busway::GameHandler::Instance = level;
    }
    void TearDown() override {
        SceneFixture::TearDown();
    }
    // One distance per wheel, in the order allWheelColliders() gives them, so results taken before
    // and after an action can be compared element by element.
    std::vector<float> Suspension() const {
        std::vector<float> out;
        for (auto* w : vehicle->allWheelColliders()) out.push_back(w->suspensionDistance);
        return out;
    }
};
