// The bot in a level: what it reports of the level, and the panels it answers.
#include "app/Autopilot.h"

#include <algorithm>
#include <limits>

#include "app/AutopilotKit.h"
#include "content/wiring/Wiring.h"
#include "content/world/World.h"
#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIQueries.h"
#include "engine/vehicle/VehicleController.h"
#include "game/level/GameHandler.h"
#include "game/level/myController.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

namespace busway::app {

using engine::GameObject;
using engine::VehicleController;
using namespace autopilot;

// Reports what changed in the level: engine, seated passengers, the destination.
void Autopilot::Watch(GameHandler& gh) {
    VehicleController* v = VehicleController::activePlayerVehicle.get();
    if (v) {
        // A jump no bus can drive in a frame: the game has put it somewhere (recovery, a stop).
        Vector3 p = v->transform()->position();
        if (haveLastPos_ && glm::length(Flat(p - lastPos_)) > 8.0f) {
            char b[96];
            std::snprintf(b, sizeof b, "bus moved by the game to %.0f, %.0f", p.x, p.z);
            Say(b);
            haveRoute_ = false;
        }
        lastPos_ = p;
        haveLastPos_ = true;
    }
    if (v && v->engineRunning != engineSaid_) {
        engineSaid_ = v->engineRunning;
        Say(engineSaid_ ? "engine running" : "engine stopped");
    }
    if (myController* bus = gh.currentBusController.get()) {
        // The bus counts the passengers of a stop as they sit and starts again from 0 once
        // all of them are in, so every rise is one more passenger seated.
        int more = bus->a - lastSeated_;
        // Back to 0: the stop's last passenger sat in this step.
        if (more < 0) more = std::max(0, int(gh.passenger.size()) - lastSeated_) + bus->a;
        seated_ += more;
        stopSeated_ += more;
        lastSeated_ = bus->a;
    }
    if (gh.ReachedLevelPassArea && !destinationSaid_) {
        destinationSaid_ = true;
        Say("destination reached");
    }
}

void Autopilot::Panels(GameHandler& gh, VehicleController& v) {
    double now = engine::Time::unscaledTime;
    if (now < nextPress_) return;
    if (Shown(gh.FuelStationPanel)) {
        // A tank well filled is passed by, unless the refuelling is the job's activity.
        if (v.fuelTank >= 60.0f && !gh.activityArea && Press("FuelStationSystem.ClosePanel")) {
            char b[80];
            std::snprintf(b, sizeof b, "fuel station passed by at %.0f", v.fuelTank);
            return Say(b);
        }
        // Buy what the tank misses: the slider all the way, then pay in coins (a video when
        // the coins do not reach).
        if (GameObject* s = content::FindDeep(gh.FuelStationPanel.get(), "FuelSlider"))
            if (auto* slider = s->GetComponent<engine::Slider>()) slider->SetValue(1.0f);
        float before = v.fuelTank;
        if (Press("FuelStationSystem.BuyFuelWithCoin") || Press("FuelStationSystem.BuyFuelVideo")) {
            ++fuelBuys_;
            char b[80];
            std::snprintf(b, sizeof b, "fuel bought at %.0f", before);
            Say(b);
        }
        return;
    }
    if (Press("GameHandler.ClosePassengerList")) return Say("passenger list accepted");
    if (Press("PassengerRandom.PosResponse")) {
        ++requests_;
        return Say("request answered");
    }
    if (Shown(gh.ActivityPanel) && Press("GameHandler.ActiveAgain")) {
        ++activities_;
        return Say("activity completed");
    }
    if (mode_.career && !jobTaken_ && jobPressed_ && !Shown(gh.RoutePanel)) {
        // The card took: the save now holds the destination and the pay.
        jobTaken_ = true;
        SaveLoadManager::LoadGame();
        int s2 = SaveData::Instance->sat2;
        const CareerMap& map = TheCareerMap();
        Say("job taken to " + (s2 >= 0 && s2 < map.StationCount() ? map.stations[size_t(s2)].id : std::string("?")) + " for " +
            std::to_string(SaveData::Instance->routeReward) + " coins");
    }
    if (mode_.career && Shown(gh.RoutePanel) && !jobTaken_) {
        // The card with the shortest drive to another station.
        std::string card = "@TakeJob.ButtonClicked";
#ifdef BUSWAY_BOT_JOBS
        float shortest = std::numeric_limits<float>::max();
        for (TakeJob* job : engine::FindObjectsOfType<TakeJob>(false)) {
            if (job->id == SaveData::Instance->sat1) continue;
            float len = PathLength(content::CareerRoutePath(SaveData::Instance->sat1, job->id));
            if (len <= 0.0f || len >= shortest) continue;
            shortest = len;
            card = engine::PathOf(job->gameObject());
        }
        if (shortest == std::numeric_limits<float>::max()) return Waiting("a job card to another station");
#endif
        if (engine::PressButton(card).empty()) {
            nextPress_ = now + 2.0;
            if (jobPressed_) Waiting("the job card to respond");
            jobPressed_ = true;
        } else {
            Waiting("a job card");
        }
        return;
    }
    // The engine: started by the bus check, stopped at a fuel station. Restart it once the
    // driving panel is up and nothing else is going on.
    bool quiet = Shown(gh.GameplayPanel) && !Shown(gh.BusCheckPanel) && !Shown(gh.FuelEndPanel) && !gh.doorOpen &&
                 !atStop_;
    if (!v.engineRunning && quiet) {
        if (engineOffSince_ < 0) engineOffSince_ = now;
        if (now - engineOffSince_ > 2.0 && now - lastEnginePress_ > 3.0 && Press("GameHandler.StartEngine")) {
            lastEnginePress_ = now;
            engineOffSince_ = -1.0;
        }
    } else {
        engineOffSince_ = -1.0;
    }
}

}  // namespace busway::app
