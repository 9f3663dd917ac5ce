#include "game/modes/GameplayCarrerMode.h"

#include <array>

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

struct Card {
    const char* destination;
    const char* distance;
    int job;  // destination station index; -1 leaves the authored one
};
struct CardSet {
    const char* name;
    std::array<Card, 7> cards;
};

const CardSet kCardSets[] = {
    {"DUBAI",
     {{{"London", "139 KM", 1}, {"Miami", "44 KM", 3}, {"Madrid", "30 KM", 2}, {"Leeds", "120 KM", 1},
       {"Paris", "123 KM", 3}, {"Bradford", "69 KM", 1}, {"Carlisle", "139 KM", 2}}}},
    {"ABU DHABI",
     {{{"Dubai", "139 KM", 0}, {"Ajman", "200 KM", 3}, {"Sharjah", "198 KM", 2}, {"Al Khoor", "254 KM", -1},
       {"Fujariah", "254 KM", -1}, {"Quwain", "213 KM", -1}, {"Dubai", "139 KM", -1}}}},
    {"Sharjah",
     {{{"Dubai", "30 KM", 0}, {"Ajman", "19 KM", 3}, {"Abu Dhabi", "198 KM", 1}, {"Al Khoor", "80 KM", -1},
       {"Fujariah", "113 KM", -1}, {"Quwain", "32 KM", -1}, {"Dubai", "30 KM", -1}}}},
    {"Ajman",
     {{{"Dubai", "30 KM", 0}, {"Sharjah", "19 KM", 2}, {"Abu Dhabi", "198 KM", 1}, {"Al Khoor", "80 KM", -1},
       {"Fujariah", "113 KM", -1}, {"Quwain", "32 KM", -1}, {"Dubai", "30 KM", -1}}}},
};

const CardSet* SetFor(const std::string& stationName) {
    for (const CardSet& s : kCardSets)
        if (stationName == s.name) return &s;
    return nullptr;
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

int CareerIndex(int index, size_t count, const char* what) {
    if (index >= 0 && size_t(index) < count) return index;
    engine::Debug::LogWarning(std::string("Career: ") + what + " " + std::to_string(index) + " is out of range (" +
                              std::to_string(count) + "); using 0");
    return 0;
}

int GameplayCarrerMode::InstructionIndex(const std::string& routeId) {
    for (int i = 0; i < kCareerRouteCount; ++i)
        if (routeId == CareerRouteId(kCareerRoutes[i])) return i;
    return -1;
}

void GameplayCarrerMode::Awake() {
    SaveLoadManager::LoadGame();
    if (buses.empty()) return;
    int b = CareerIndex(SaveData::Instance->currentBus, buses.size(), "currentBus");
    engine::GameObject* bus = buses[size_t(b)];
    if (!bus) return;
    bus->SetActive(true);
    if (auto* gh = GetComponent<GameHandler>()) gh->currentBus = bus;
    else if (GameHandler::Instance) GameHandler::Instance->currentBus = bus;
}

void GameplayCarrerMode::Start() { StartCoroutine(StartRoutine()); }

engine::Routine GameplayCarrerMode::StartRoutine() {
    co_await engine::Seconds{0.2f};
    SaveLoadManager::LoadGame();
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
    if (gh && gh->currentBus && s.startPoint) {
        engine::Transform& bus = gh->currentBus->transform();
        bus.SetPosition(s.startPoint->transform().position());
        bus.SetRotation(s.startPoint->transform().rotation());
    }
    if (gh)
        for (auto& p : s.Passegers)
            if (p)
                if (auto* agent = p->GetComponent<PassengerAI>()) gh->passenger.emplace_back(agent);
    Show(s.StartPoint, true);
    Show(s.DestinationPoint, false);
}

void GameplayCarrerMode::ActiveInstruction() {
    SaveLoadManager::LoadGame();
    int i = InstructionIndex(SaveData::Instance->currentPath);
    if (i >= 0 && size_t(i) < PathInstruction.size()) Show(PathInstruction[size_t(i)], true);
}

void GameplayCarrerMode::CreateRoute() {
    if (Station.empty()) return;
    const std::string& start = Station[size_t(CareerIndex(SaveData::Instance->sat1, Station.size(), "sat1"))].stationName;
    const CardSet* set = SetFor(start);
    for (size_t i = 0; i < route.size() && i < 7; ++i) {
        Routes& card = route[i];
        SetText(card.station1, start);
        TakeJob* job = card.TakeJob ? card.TakeJob->GetComponent<TakeJob>() : nullptr;
        if (set) {
            const Card& c = set->cards[i];
            SetText(card.station2, c.destination);
            SetText(card.distance, c.distance);
            if (job && c.job >= 0) job->id = c.job;
        }
        int n = engine::Random::Range(24, 31);
        SetText(card.PassengerCount, std::to_string(n));
        int pay = n * 45;
        SetText(card.price, std::to_string(pay));
        SetText(card.companyName, SaveData::Instance->CompanyName);
        if (job) job->reward = pay;
    }
}

}  // namespace busway
