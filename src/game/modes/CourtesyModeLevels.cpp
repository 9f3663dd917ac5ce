#include "game/modes/CourtesyModeLevels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/hud/MiniMapManager.h"
#include "game/level/GameHandler.h"
#include "game/passengers/CityBusStopPickUp.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

namespace busway {

using engine::Seconds;

std::string CourtesyModeLevels::FormatTime(float seconds) {
    // Rounding the whole time, not minutes and seconds apart, so 119.6 s reads 02:00, never 01:60.
    long whole = std::lrint(std::max(0.0f, seconds));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld", whole / 60, whole % 60);
    return buf;
}

void CourtesyModeLevels::Awake() {
    if (!Instance) Instance = this;
}

void CourtesyModeLevels::Start() { StartCoroutine(LevelStart()); }

engine::Routine CourtesyModeLevels::LevelStart() {
    SaveLoadManager::LoadGame();
    currentLevel = SaveData::Instance->currentLevel;
    if (courtesyLevels.empty()) {
        engine::Debug::LogWarning("Courtesy: the scene has no levels");
        co_return;
    }
    int valid = std::clamp(currentLevel, 0, int(courtesyLevels.size()) - 1);
    if (valid != currentLevel) {
        // A hand-edited or older save: play a level that exists rather than none.
        engine::Debug::LogWarning("Courtesy: saved level " + std::to_string(currentLevel) + " does not exist, playing level " +
                                  std::to_string(valid));
        currentLevel = valid;
        SaveData::Instance->currentLevel = valid;
        SaveLoadManager::SaveGame();
    }
    co_await Seconds{0.25f};

    const CourtesyLevel& level = courtesyLevels[size_t(currentLevel)];
    SaveData::Instance->routeReward = level.levelReward;
    SaveLoadManager::SaveGame();

    if (auto* gh = GameHandler::Instance.get(); gh && gh->currentBus && startPoint) {
        engine::Transform& bus = gh->currentBus->transform();
        bus.SetPosition(startPoint->transform().position());
        bus.SetRotation(startPoint->transform().rotation());
    }

    totalbusStopObtained = 0;
    totaltarget = level.totalPassengerToPickUp;
    time = float(level.totalTime);
    PickStops(level.busStopCount);

    if (!Instance) Instance = this;
    co_await Seconds{4.0f};
    startTimer = true;
}

void CourtesyModeLevels::PickStops(int count) {
    int n = int(BusStops.size());
    // With no stops to draw from, a level still runs; only Add() can serve it.
    if (n == 0) return;
    auto* map = GetComponent<MiniMapManager>();
    for (int k = 0; k < count; ++k) {
        int a = engine::Random::Range(0, n);
        if (float(a) == last) a = engine::Random::Range(0, n);
        if (engine::GameObject* stop = BusStops[size_t(a)].get()) {
            stop->SetActive(true);
            if (map) map->destinations.emplace_back(stop);
        }
        last = float(a);
    }
}

void CourtesyModeLevels::Update() {
    if (!startTimer) return;
    // A passed level's clock stops where it stood.
    if (GameHandler* gh = GameHandler::Instance.get(); gh && gh->passed) {
        startTimer = false;
        return;
    }
    if (!sparesClosed_ && totalbusStopObtained >= totaltarget) CloseSpareStops();
    if (passengerCount) passengerCount->text = std::to_string(totalbusStopObtained * 4) + "/" + std::to_string(totaltarget * 4);
    time -= engine::Time::deltaTime;
    if (timeTxt) timeTxt->text = FormatTime(time);
    if (time <= 0.0f) {
        startTimer = false;
        if (GameHandler::Instance) GameHandler::Instance->LevelFailed();
    }
}

// Picks run above the target, so some stops are spare. Once the target is met they close as if
// never picked: a bus on its way to the final station drives past them instead of being held
// for passengers the level no longer counts. Stops served already keep their passengers.
void CourtesyModeLevels::CloseSpareStops() {
    sparesClosed_ = true;
    for (auto& stop : BusStops) {
        if (!stop || !stop->activeSelf()) continue;
        bool waiting = false;
        for (CityBusStopPickUp* zone : stop->GetComponentsInChildren<CityBusStopPickUp>()) waiting |= !zone->fired();
        if (waiting) stop->SetActive(false);
    }
}

void CourtesyModeLevels::Add() { totalbusStopObtained += 1; }

}  // namespace busway
