#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class Text;
class Button;
}  // namespace engine

namespace busway {

// One bus station of the career scene.
struct StationsData {
    std::string stationName;  // display name; picks the job card set
    engine::Ref<engine::GameObject> startPoint;  // its transform places the bus
    std::vector<engine::Ref<engine::GameObject>> Paths;
    std::vector<engine::Ref<engine::GameObject>> Passegers;
    engine::Ref<engine::GameObject> StartPoint;
    engine::Ref<engine::GameObject> DestinationPoint;
};

// One job card of the route panel.
struct Routes {
    engine::Ref<engine::Text> distance, station1, station2, price, PassengerCount, companyName;
    engine::Ref<engine::Button> TakeJob;
};

// Career set-up: the chosen bus at the start station, its passengers, the job cards and the
// route instruction of the chosen route.
class GameplayCarrerMode : public engine::Component {
public:
    std::vector<StationsData> Station;
    std::vector<engine::Ref<engine::GameObject>> PathInstruction;
    std::vector<Routes> route;
    std::vector<std::string> stationNames;
    std::vector<engine::Ref<engine::GameObject>> buses;

    void Awake() override;
    void Start() override;

    void Active();
    void ActiveInstruction();
    void CreateRoute();

    // The route-id order of PathInstruction; -1 for anything else.
    static int InstructionIndex(const std::string& routeId);

private:
    engine::Routine StartRoutine();
};

// An index read from the save or set on a card, checked against the list it picks from: out of
// range falls back to 0 with a log line naming it.
int CareerIndex(int index, size_t count, const char* what);

}  // namespace busway
