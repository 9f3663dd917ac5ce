/*
 * Turns map choices into the saved state that the career scene reads. SelectStation records the
 * start station and unlocks the play button, MakeLine works out the trip's figures and the reward,
 * and StartGame saves the mode and brings up the loading screen. The scene gets nothing from this
 * class directly, so each of these steps saves the game after changing SaveData.
 */
#include "game/modes/CarrerModeManager.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frontend/LoadingScreenManager.h"
#include "game/frontend/MainMenuManager.h"
#include "game/hud/SmoothCount.h"
#include "game/modes/GameplayCarrerMode.h"
#include "game/services/Analytics.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

namespace busway {

namespace {

// Rounds to a whole number instead of cutting the fraction off, so 89.6 reads 90.
std::string NoDecimals(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", double(v));
    return buf;
}

// A SmoothCount on the text's object takes over the display; without one the figure is written at
// once.
void Count(const engine::Ref<engine::Text>& t, float target) {
    if (!t) return;
    if (auto* c = t->GetComponent<SmoothCount>()) c->StartSmoothCount(10.0f, target, 0.0f);
    else t->text = NoDecimals(target);
}

// A marker's place on the map: its anchored position, else its world position.
engine::Vector2 MapPosition(engine::GameObject* marker) {
    if (auto* rt = marker->GetComponent<engine::RectTransform>()) return rt->anchoredPosition;
    engine::Vector3 p = marker->transform().position();
    return {p.x, p.y};
}

}  // namespace

void CarrerModeManager::Awake() { SaveLoadManager::LoadGame(); }

void CarrerModeManager::OnEnable() { SaveLoadManager::LoadGame(); }

void CarrerModeManager::UpdateRight() { SaveLoadManager::LoadGame(); }

// Null only when there are no countries; a bad currentCountry falls back to the first. The pointer
// goes into Countries, so do not keep it across a change to that list.
Country* CarrerModeManager::Current() {
    if (Countries.empty()) return nullptr;
    return &Countries[size_t(CareerIndex(currentCountry, Countries.size(), "currentCountry"))];
}

void CarrerModeManager::SelectStation(int id) {
    // The first valid choice is final: nothing in this class clears the flag, so later taps are
    // ignored.
    if (station1Selected) return;
    Country* c = Current();
    // A tap on a marker the country does not have chooses nothing.
    if (!c || id < 0 || size_t(id) >= c->StationNames.size()) return;
    const std::string& name = c->StationNames[size_t(id)];
    if (Station1) Station1->text = name;
    station1Selected = true;
    sat1 = id;
    // The marker list is checked separately from the names, as the two may differ in length. A
    // missing marker only loses its highlight; the choice still counts.
    if (size_t(id) < c->stations.size() && c->stations[size_t(id)])
        if (auto* img = c->stations[size_t(id)]->GetComponent<engine::Image>()) img->sprite = Selected;
    SaveData::Instance->sat1 = id;
    // This is only the first half of a route id; the job card appends the destination's name in
    // the career scene.
    SaveData::Instance->currentPath = name;
    SaveLoadManager::SaveGame();
    if (playBtn) {
        playBtn->interactable = true;
        if (auto* anim = playBtn->GetComponent<engine::Animator>()) anim->SetEnabled(true);
    }
    if (Hand2) Hand2->SetActive(true);
    if (Hand1) Hand1->SetActive(false);
}

// The ends of the trip come from the sat1 and sat2 members, not from the arguments. An index
// outside the list becomes station 0.
void CarrerModeManager::MakeLine(int, int) {
    Country* c = Current();
    if (!c || c->stations.empty()) return;
    engine::GameObject* a = c->stations[size_t(CareerIndex(sat1, c->stations.size(), "sat1"))];
    engine::GameObject* b = c->stations[size_t(CareerIndex(sat2, c->stations.size(), "sat2"))];
    if (!a || !b) return;
    float d = glm::length(MapPosition(a) - MapPosition(b));
    if (distance) distance->text = NoDecimals(d) + " KM";
    // Travel time at 90 km an hour: a distance of 45 gives 45 / 90 * 60, shown as 30 MIN.
    if (TimeTxt) TimeTxt->text = NoDecimals(d / 90.0f * 60.0f) + " MIN";
    int n = engine::Random::Range(20, 28);
    Count(passengerCount, float(n));
    Count(Money, float(n * 45));
    // The same product as the Money figure, so what is shown and what is saved agree: 20
    // passengers give 900.
    SaveData::Instance->routeReward = n * 45;
    SaveLoadManager::SaveGame();
}

void CarrerModeManager::StartGame() {
    SaveData::Instance->currentMode = "Carrer";
    SaveLoadManager::SaveGame();
    Analytics::LogEvent(Analytics::CareerModeStarted);
    auto* menu = GetComponent<MainMenuManager>();
    engine::GameObject* loading = menu ? menu->LoadingScreen.get() : nullptr;
    if (!loading) return;
    // The target scene is set before the screen is switched on, so it is already there when the
    // screen becomes active.
    if (auto* l = loading->GetComponent<LoadingScreenManager>()) l->currentScene = "CarrerMode";
    loading->SetActive(true);
}

}  // namespace busway
