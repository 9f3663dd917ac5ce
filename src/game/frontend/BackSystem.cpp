/*
 * Steps back through opened panels. Push adds one entry to each stack, and Back, called by code or
 * on Escape or the back key, hides the newest panel and shows the one it came from.
 */
#include "game/frontend/BackSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/frontend/MainMenuManager.h"

namespace busway {

void BackSystem::Awake() {
    // Before any Start, so panels opened at start-up can already push.
    if (!Instance) Instance = this;
}

void BackSystem::Start() {
    if (!Instance) Instance = this;
}

void BackSystem::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape) || engine::Input::GetKeyDown(engine::Key::AcBack)) Back();
}

void BackSystem::Push(engine::GameObject* last, engine::GameObject* active) {
    LastPanels.emplace_back(last);
    ActivePanel.emplace_back(active);
}

void BackSystem::Back() {
    if (ActivePanel.empty() || LastPanels.empty()) return;
    // Either entry may be null; both stacks still pop, which keeps the pairs aligned.
    if (engine::GameObject* top = ActivePanel.back()) top->SetActive(false);
    ActivePanel.pop_back();
    if (engine::GameObject* prev = LastPanels.back()) prev->SetActive(true);
    LastPanels.pop_back();
    if (auto* menu = GetComponent<MainMenuManager>()) menu->ButtonPressed();
}

}  // namespace busway
