/*
 * Connects a job card to the trip it starts. Enabling the card has GameplayCarrerMode refill the
 * whole route panel, which also sets this job's id and reward. A click then saves the destination
 * and route id, shows the instruction and destination marker, swaps the route panel for the
 * driving controls, and saves the pay.
 */
#include "game/modes/TakeJob.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/level/GameHandler.h"
#include "game/modes/GameplayCarrerMode.h"
#include "game/services/Analytics.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

namespace busway {

namespace {

// Finds the set-up component on GameHandler's own object, so the two must sit together.
GameplayCarrerMode* SetUp() {
    GameHandler* gh = GameHandler::Instance.get();
    return gh ? gh->GetComponent<GameplayCarrerMode>() : nullptr;
}

void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

void TakeJob::Start() {
    if (!button) return;
    // The listener checks this reference on each click, so it does nothing once the component is
    // gone.
    engine::Ref<TakeJob> self(this);
    auto click = [self] {
        if (self) self->ButtonClicked();
    };
    // The authored listener carries the operation's name; give it the handler.
    for (auto& l : button->onClick.listeners)
        if (l.name == "TakeJob.ButtonClicked") {
            // Replaced, not added beside the old one, so one click runs the handler once; a second
            // run would append the destination twice.
            l.fn = click;
            return;
        }
    button->onClick.AddListener("TakeJob.ButtonClicked", click);
}

void TakeJob::OnEnable() {
    if (auto* setUp = SetUp()) setUp->CreateRoute();
}

void TakeJob::ButtonClicked() {
    SaveLoadManager::LoadGame();
    SaveData::Instance->sat2 = id;
    if (!StationNames.empty())
        SaveData::Instance->currentPath += StationNames[size_t(CareerIndex(id, StationNames.size(), "job destination"))];
    // Must come before ActiveInstruction, which reloads the save and looks up the route by the
    // path stored here.
    SaveLoadManager::SaveGame();
    SaveLoadManager::LoadGame();
    GameplayCarrerMode* setUp = SetUp();
    if (setUp) {
        setUp->ActiveInstruction();
        if (!setUp->Station.empty())
            Show(setUp->Station[size_t(CareerIndex(id, setUp->Station.size(), "job destination"))].DestinationPoint, true);
    }
    if (GameHandler* gh = GameHandler::Instance.get()) {
        Show(gh->RoutePanel, false);
        Show(gh->GameplayPanel, true);
        Show(gh->WheelInput, true);
    }
    SaveData::Instance->routeReward = reward;
    Analytics::LogEvent(Analytics::RouteStarted(id));
    SaveLoadManager::SaveGame();
}

}  // namespace busway
