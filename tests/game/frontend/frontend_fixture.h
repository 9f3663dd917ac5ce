#pragma once
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../support/SceneFixture.h"
#include "content/menus/Menus.h"
#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

namespace busway::testing {

// A fresh data folder and save for each test, the front-end scenes registered, plus empty
// stand-ins for the scenes they lead to.
class FrontEndFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Application::ResetServices();
        engine::AudioListener::SetVolume(1);
        SaveData::Instance = std::make_shared<SaveData>();
        content::RegisterMenuScenes();
        for (const char* name : {"CarrerMode", "CourtesyModeNew", "GamePlay", "Target"})
            engine::SceneManager::Register(name, [name] { engine::GameObject::Create(std::string(name) + "Root"); });
    }
    void TearDown() override {
        SceneFixture::TearDown();
        // The settings screen changes these process-wide values; later tests expect the defaults.
        engine::AudioListener::SetVolume(1);
        engine::VehicleSettings::mobileController = 0;
        engine::Application::ResetServices();
    }

    void Load(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        Frame();
        Frame();
    }
    std::string Active() const { return engine::SceneManager::GetActiveScene().name; }

    // The first object of this name in the scene, shown or hidden.
    static engine::GameObject* Obj(const std::string& name) {
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
            std::vector<engine::Transform*> queue{&root->transform()};
            for (size_t i = 0; i < queue.size(); ++i) {
                if (queue[i]->gameObject()->name == name) return queue[i]->gameObject();
                for (engine::Transform* c : queue[i]->children()) queue.push_back(c);
            }
        }
        return nullptr;
    }
    static bool Shown(const std::string& name) {
        engine::GameObject* g = Obj(name);
        return g && g->activeInHierarchy();
    }
    // Presses the first button bound to `op`, the way a tap does.
    void Press(const std::string& op) {
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>(true))
            if (b->onClick.Has(op)) {
                b->onClick.Invoke();
                Frame();
                return;
            }
        ADD_FAILURE() << "no button bound to " << op;
    }
    static SaveData Saved() {
        SaveLoadManager::LoadGame();
        return *SaveData::Instance;
    }

};

}  // namespace busway::testing
