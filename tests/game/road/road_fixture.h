/*
 * Builds the small level that the road tests share and offers ways to read what the player would
 * see and hear. SetUp resets the static instances, creates the vehicles, sound and HUD, and runs
 * one frame before the test body. Tests then pass one of the two vehicle boxes to a trigger
 * callback and read the result through the banner, the effect cue or the level controller.
 */
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "../../support/SceneFixture.h"
#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleFactory.h"
#include "game/audio/SoundManager.h"
#include "game/level/GameHandler.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

// A level reduced to what the road rules talk to: the bus, a traffic car, the level controller
// with its HUD pieces, a sound manager whose effect channel can be read, and a save folder.
class RoadFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Static state outlives a test, so a fresh save keeps coins spent in one test from showing
        // up in the next.
        busway::SaveData::Instance = std::make_shared<busway::SaveData>();
        busway::GameHandler::Instance = nullptr;
        busway::SoundManager::Instance = nullptr;

        Make("Road")->AddComponent<engine::BoxCollider>()->SetSize({400, 1, 400});
        bus = engine::CreateVehicle(engine::VehicleBlueprint::Bus(), {0, 1, 0});
        bus->tag = "Player";
        vehicle = bus->GetComponent<engine::VehicleController>();
        vehicle->isPlayer = true;
        engine::VehicleController::activePlayerVehicle = vehicle;
        busBox = bus->GetComponent<engine::BoxCollider>();
        engine::GameObject* car = Make("Car");
        // The car differs from the bus in its tag and in having no VehicleController, so a test
        // can pass either box to the same callback and compare.
        car->tag = "Traffic";
        carBox = car->AddComponent<engine::BoxCollider>();
        carBox->SetTrigger(true);

        engine::GameObject* sound = Make("SoundManager");
        sm = sound->AddComponent<busway::SoundManager>();
        sm->BgAudioSource = Make("Bg", &sound->transform())->AddComponent<engine::AudioSource>();
        sm->SfxAudioSource = Make("Sfx", &sound->transform())->AddComponent<engine::AudioSource>();
        // Each pair holds the address of a clip field, which the loop fills with a silent clip
        // carrying the field's name. 10000 samples at 1000 Hz last 10 s in mono, long enough for
        // Cue to find the clip still playing.
        for (auto [clip, name] : {std::pair{&sm->CurrencyItemPurchase, "CurrencyItemPurchase"},
                                  std::pair{&sm->LevelComplete, "LevelComplete"}, std::pair{&sm->StartEngine, "StartEngine"}}) {
            auto c = std::make_shared<engine::AudioClip>();
            c->name = name;
            c->frequency = 1000;
            c->samples.assign(10000, 0.0f);
            *clip = c;
        }

        gh = Make("GameHandler")->AddComponent<busway::GameHandler>();
        // Every part starts inactive, so one found active later was switched on after this point.
        for (auto* member : {&gh->Singal, &gh->Red, &gh->Yellow, &gh->Green, &gh->InstructionPanel, &gh->speedLimitUi,
                             &gh->FuelStationPanel, &gh->ActivityPanel, &gh->GameplayPanel, &gh->LoadingScrenPanel,
                             &gh->FuelEndPanel, &gh->currentPoliceStop})
            (*member = Make("HudPart"))->SetActive(false);
        gh->InstructionText = Make("InstructionText")->AddComponent<engine::Text>("");
        gh->signalTime = Make("signalTime")->AddComponent<engine::Text>("");
        gh->SpeedLimitTxt = Make("SpeedLimitTxt")->AddComponent<engine::Text>("");
        // Lets the components added above start before the test body runs.
        Frame();
    }
    // The instances would otherwise still refer to this scene's objects. The save is left alone
    // because SetUp replaces it.
    void TearDown() override {
        SceneFixture::TearDown();
        busway::GameHandler::Instance = nullptr;
        busway::SoundManager::Instance = nullptr;
    }

    // The effect cue playing now, or "" when none is.
    std::string Cue() const {
        auto* src = sm->SfxAudioSource.get();
        return src && src->isPlaying() && src->clip ? src->clip->name : "";
    }
    // The banner's text while it is shown, or "".
    std::string Banner() const { return gh->InstructionPanel->activeSelf() ? gh->InstructionText->text : ""; }
    // Silences the cue along with the banner, so whatever Banner and Cue report next comes from a
    // later event.
    void ClearBanner() {
        gh->InstructionPanel->SetActive(false);
        gh->InstructionText->text.clear();
        sm->SfxAudioSource->Stop();
    }

    engine::GameObject* bus = nullptr;
    engine::VehicleController* vehicle = nullptr;
    engine::BoxCollider* busBox = nullptr;
    engine::BoxCollider* carBox = nullptr;
    busway::SoundManager* sm = nullptr;
    busway::GameHandler* gh = nullptr;
};
