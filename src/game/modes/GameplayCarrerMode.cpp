/*
 * Sets up the career scene from the save. Awake switches on the chosen bus and gives it to
 * GameHandler, and shortly after Start the bus is moved to the start station and the station's
 * passengers are registered. CreateRoute fills the job cards when TakeJob is enabled. Once a job
 * is taken, TakeJob calls ActiveInstruction again, this time with the full route id saved.
 */
#include "game/modes/GameplayCarrerMode.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/GameHandler.h"
#include "game/modes/CareerMap.h"
#include "game/modes/TakeJob.h"
#include "game/passengers/PassengerAI.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

namespace busway {

namespace {

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

// With 5 entries, 4 is returned as it is, while 5 and -1 give 0. An empty list gives 0 too, so
// callers must rule that out before indexing.
int CareerIndex(int index, size_t count, const char* what) {
    if (index >= 0 && size_t(index) < count) return index;
    engine::Debug::LogWarning(std::string("Career: ") + what + " " + std::to_string(index) + " is out of range (" +
                              std::to_string(count) + "); using 0");
    return 0;
}

int GameplayCarrerMode::InstructionIndex(const std::string& routeId) { return TheCareerMap().RouteIndex(routeId); }

void GameplayCarrerMode::Awake() {
    SaveLoadManager::LoadGame();
    if (buses.empty()) return;
    int b = CareerIndex(SaveData::Instance->currentBus, buses.size(), "currentBus");
    engine::GameObject* bus = buses[size_t(b)];
    if (!bus) return;
    bus->SetActive(true);
    // The handler on this object is tried first, so the hand-over need not depend on Instance
    // being set by now.
    if (auto* gh = GetComponent<GameHandler>()) gh->currentBus = bus;
    else if (GameHandler::Instance) GameHandler::Instance->currentBus = bus;
}

void GameplayCarrerMode::Start() { StartCoroutine(StartRoutine()); }

engine::Routine GameplayCarrerMode::StartRoutine() {
    co_await engine::Seconds{0.2f};
    SaveLoadManager::LoadGame();
    // Resets the path to the start station's name alone. TakeJob appends to this value, so a
    // destination left from an earlier trip would spoil the new route id.
    if (!stationNames.empty())
        SaveData::Instance->currentPath =
            stationNames[size_t(CareerIndex(SaveData::Instance->sat1, stationNames.size(), "sat1"))];
    SaveLoadManager::SaveGame();
    Active();
    ActiveInstruction();
}

void GameplayCarrerMode::Active() {
    SaveLoadManager::LoadGame();
    if (Station.empty()) return;
    StationsData& s = Station[size_t(CareerIndex(SaveData::Instance->sat1, Station.size(), "sat1"))];
    for (auto& p : s.Paths) Show(p, true);
    auto* gh = GetComponent<GameHandler>();
    if (!gh) gh = GameHandler::Instance.get();
    // Relies on Awake having set currentBus; without a bus or a start point nothing is moved.
    if (gh && gh->currentBus && s.startPoint) {
        engine::Transform& bus = gh->currentBus->transform();
        bus.SetPosition(s.startPoint->transform().position());
        bus.SetRotation(s.startPoint->transform().rotation());
    }
    // Adds to the handler's list without emptying it, so every call of Active registers these
    // passengers again.
    if (gh)
        for (auto& p : s.Passegers)
            if (p)
                if (auto* agent = p->GetComponent<PassengerAI>()) gh->passenger.emplace_back(agent);
    // StartPoint is a different field from startPoint, which only supplied the bus's position and
    // rotation. The destination marker stays hidden until TakeJob shows the one for the chosen
    // station.
    Show(s.StartPoint, true);
    Show(s.DestinationPoint, false);
}

void GameplayCarrerMode::ActiveInstruction() {
    SaveLoadManager::LoadGame();
    int i = InstructionIndex(SaveData::Instance->currentPath);
    // An index outside the list, -1 included, shows nothing.
    if (i >= 0 && size_t(i) < PathInstruction.size()) Show(PathInstruction[size_t(i)], true);
}

void GameplayCarrerMode::CreateRoute() {
    if (Station.empty()) return;
    const std::string& start = Station[size_t(CareerIndex(SaveData::Instance->sat1, Station.size(), "sat1"))].stationName;
    const CareerStation* set = TheCareerMap().StationNamed(start);
    // Bounded by the card limit as well as the panel's size, because i also indexes the station's
    // jobCards.
    for (size_t i = 0; i < route.size() && i < size_t(kCareerJobCards); ++i) {
        Routes& card = route[i];
        SetText(card.station1, start);
        TakeJob* job = card.TakeJob ? card.TakeJob->GetComponent<TakeJob>() : nullptr;
        // A station without a card set leaves the destination, distance and job id as they were;
        // passengers and pay are still filled in.
        if (set) {
            const CareerJobCard& c = set->jobCards[i];
            SetText(card.station2, c.destination);
            SetText(card.distance, c.distance);
            if (job && c.station >= 0) job->id = c.station;
        }
        int n = engine::Random::Range(24, 31);
        SetText(card.PassengerCount, std::to_string(n));
        int pay = n * 45;
        SetText(card.price, std::to_string(pay));
        SetText(card.companyName, SaveData::Instance->CompanyName);
        // The job gets the very amount printed on the card, so the pay matches the offer: 24
        // passengers at 45 make 1080. Each call draws new numbers.
        if (job) job->reward = pay;
    }
}

}  // namespace busway
