#pragma once
// Attaches the game's components to the authored objects of a scene and binds its buttons.
// Each subsystem has its own file; the scene builders call these after building.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace busway::content {

// What a driving scene's builder made, for the components to reference.
struct LevelParts {
    engine::GameObject* handler = nullptr;  // "GameHandler": the level controller's object
    engine::GameObject* canvas = nullptr;   // the driving HUD ("Canvas")
    engine::GameObject* mainCamera = nullptr;
    std::vector<engine::GameObject*> buses;  // one per garage bus, in catalogue order
    bool courtesy = false;
};

// The first object called `name` at or below root (depth first), hidden ones included.
engine::GameObject* FindDeep(engine::GameObject* root, const std::string& name);
// A component of the object called `name` at or below root.
template <class T> T* Part(engine::GameObject* root, const std::string& name) {
    engine::GameObject* g = FindDeep(root, name);
    return g ? g->GetComponent<T>() : nullptr;
}
// Gives every button under root (hidden ones included) whose listener carries the operation
// `op` its function. Returns how many it bound.
int Bind(engine::GameObject* root, const std::string& op, std::function<void()> fn);

// The sound manager (every scene; it survives scene loads, a second copy removes itself).
void WireAudio();
// Ad service, analytics and daily rewards (every scene; the ad service survives loads).
void WireServices();
// The level controller, its HUD operations and the stop-arrival zones (driving scenes).
void WireLevel(const LevelParts& parts);
// Each bus's cabin controller, the gear lever, the option wheel and the cameras (driving scenes).
void WireCabin(const LevelParts& parts);
// Splash, main menu, profile, loading and selection screens (front-end scenes, by scene name).
void WireFrontEnd(const std::string& sceneName);

// Passenger agents, bus stops and requests (driving scenes).
void WirePassengers(const LevelParts& parts);
// Traffic lights, speed limits and police checks, fuel stations (driving scenes).
void WireRoadRules(const LevelParts& parts);
// Toll plazas, trigger zones and scripted road scenes, the driver's walk (driving scenes).
void WireRoadZones(const LevelParts& parts);
// Career route set-up, jobs and activities ("CarrerMode"), and the career map of the main menu.
void WireCareer(const LevelParts& parts);
void WireCareerMenu();
// Courtesy levels, the mini-map route and bus recovery (driving scenes), and the courtesy list
// of the main menu.
void WireCourtesy(const LevelParts& parts);
void WireCourtesyMenu();
// The garage of the main menu.
void WireGarage();

}  // namespace busway::content
