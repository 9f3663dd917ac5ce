#pragma once
// A level just big enough for the road zones: the level controller with the HUD pieces they
// touch, the sound manager with clips named after their cues, traffic, and a bus body of two
// colliders (its body and its front door), as the real bus has.
#include <string>
#include <vector>

#include "../../support/SceneFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/traffic/TrafficSystem.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleControls.h"
#include "game/audio/SoundManager.h"
#include "game/level/GameHandler.h"

class ZonesFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        using namespace engine;
        busway::GameHandler::Instance = nullptr;
        busway::SoundManager::Instance = nullptr;
        Time::timeScale = 1.0f;

        GameObject* smGo = Make("SoundManager");
        sm = smGo->AddComponent<busway::SoundManager>();
        sm->BgAudioSource = Make("Bg", &smGo->transform())->AddComponent<AudioSource>();
        sm->SfxAudioSource = Make("Sfx", &smGo->transform())->AddComponent<AudioSource>();
        for (auto [type, field] : Cues()) sm->*field = Named(Cue(type));

        gh = Make("GameHandler")->AddComponent<busway::GameHandler>();
        busway::GameHandler::Instance = gh;
        gh->GameplayPanel = Make("GameplayPanel");
        gh->InstructionPanel = Make("InstructionPanel");
        gh->InstructionPanel->SetActive(false);
        gh->InstructionText = Make("InstructionText")->AddComponent<Text>("");
        gh->Singal = Make("Singal");
        gh->Singal->SetActive(false);
        gh->Red = Make("Red", &gh->Singal->transform());
        gh->Yellow = Make("Yellow", &gh->Singal->transform());
        gh->Green = Make("Green", &gh->Singal->transform());
        gh->signalTime = Make("signalTime")->AddComponent<Text>("");
        gh->GasBtn = Make("GasBtn")->AddComponent<VehiclePedal>();

        traffic = Make("TrafficSystem")->AddComponent<TrafficSystem>();
        traffic->recycle = false;
        traffic->SetLanes({{{{-200, 0, 2}, {0, 0, 2}, {200, 0, 2}}, {}, 50.0f}});

        bus = Make("Bus");
        bus->tag = "Player";
        busBody = bus->AddComponent<Rigidbody>();
        busBody->useGravity = false;
        body = bus->AddComponent<BoxCollider>(Vector3(0, 1.5f, 0), Vector3(2.5f, 3, 12));
        GameObject* door = Make("FrontDoorAnim", &bus->transform());
        door->tag = "Door";
        doorBox = door->AddComponent<BoxCollider>(Vector3(1.3f, 1.5f, 4), Vector3(0.3f, 3, 1));
        gh->currentBus = bus;
        Frame();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        busway::GameHandler::Instance = nullptr;
        busway::SoundManager::Instance = nullptr;
        engine::Time::timeScale = 1.0f;
    }

    static engine::ClipRef Named(const std::string& name) {
        auto c = std::make_shared<engine::AudioClip>();
        c->name = name;
        c->frequency = 1000;
        c->samples.assign(10000, 0.0f);
        return c;
    }
    // The cues the zones play, each clip named after its cue number.
    static std::vector<std::pair<busway::SoundType, engine::ClipRef busway::SoundManager::*>> Cues() {
        using S = busway::SoundType;
        using M = busway::SoundManager;
        return {{S::CurrencyItemPurchase, &M::CurrencyItemPurchase}, {S::TurnLeft, &M::TurnLeft},
                {S::TurnRight, &M::TurnRight}, {S::ExitLeft, &M::ExitLeft}, {S::ExitRight, &M::ExitRight},
                {S::GoForward, &M::GoForward}, {S::Accident, &M::AccidentSound}, {S::TrainJunction, &M::TrainJunction},
                {S::PoliceCheckpost, &M::PoliceHCheckPost}, {S::Remote, &M::RemoteSound}, {S::OpenDoor, &M::OpenDoor}};
    }
    static std::string Cue(busway::SoundType t) { return std::to_string(int(t)); }

    // The clip last put on the effect channel, or "" when it never played.
    std::string EffectChannel() const {
        auto* src = sm->SfxAudioSource.get();
        return src->playing && src->clip ? src->clip->name : "";
    }
    // How many generated sound objects carry this cue.
    int Generated(busway::SoundType t) const {
        int n = 0;
        for (auto* src : sm->GetComponentsInChildren<engine::AudioSource>(true))
            if (src->gameObject() != sm->gameObject() && src->clip && src->clip->name == Cue(t) &&
                src != sm->SfxAudioSource.get() && src != sm->BgAudioSource.get())
                ++n;
        return n;
    }

    // The bus driving in: both of its colliders report, as the physics does.
    void Enter(engine::Component* zone) {
        zone->OnTriggerEnter(*body);
        zone->OnTriggerEnter(*doorBox);
    }
    void Exit(engine::Component* zone) {
        zone->OnTriggerExit(*doorBox);
        zone->OnTriggerExit(*body);
    }

    busway::SoundManager* sm = nullptr;
    busway::GameHandler* gh = nullptr;
    engine::TrafficSystem* traffic = nullptr;
    engine::GameObject* bus = nullptr;
    engine::Rigidbody* busBody = nullptr;
    engine::BoxCollider* body = nullptr;
    engine::BoxCollider* doorBox = nullptr;
};
