#pragma once
// The bot that plays the game from the main menu: it presses the buttons a player would press
// (by their bound operations), drives the bus with pedal and steering input along the route,
// serves the stops and finishes the level. One progress line per event goes to `out`.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/AutopilotDriver.h"
#include "content/world/RoadNetwork.h"

namespace engine {
class GameObject;
class VehicleController;
}  // namespace engine

namespace busway {
class GameHandler;
}

namespace busway::app {

struct AutopilotMode {
    bool career = false;
    int level = 0;    // courtesy level index
    int station = 0;  // career start station
};
// "career", "career:STATION" (0 to 3), "courtesy" or "courtesy:LEVEL" (0 to 9). Returns an error
// text, or nothing.
std::optional<std::string> ParseAutopilotMode(const std::string& text, AutopilotMode& out);

// Lane-following points over a road network from a pose to a target point that is driven in
// the direction `targetDir`, never turning back on the road it came by. Empty when the network
// has no way there.
std::vector<Vector3> RoadRoute(const content::world::RoadNetwork& net, Vector3 from, Vector3 fromDir, Vector3 to,
                               Vector3 toDir);
// The city's streets as the courtesy scene builds them.
const content::world::RoadNetwork& CityRoads();

class Autopilot {
public:
    Autopilot(AutopilotMode mode, std::FILE* out);
    ~Autopilot();

    // Once before every frame. Returns false when the bot is done (passed or failed).
    bool Step();
    int exitCode() const { return exitCode_; }
    // The run ended before the bot finished (the --seconds bound).
    void GiveUp(double seconds);

private:
    void Say(const std::string& line);
    void Waiting(const std::string& what);
    bool Press(const std::string& op);
    void Menu();
    void Level();
    void Panels(GameHandler& gh, engine::VehicleController& v);
    void Drive(GameHandler& gh, engine::VehicleController& v);
    bool PlanCourtesy(GameHandler& gh, engine::VehicleController& v);
    float Constraints(engine::VehicleController& v, float& stopAt);
    void Hold(engine::VehicleController& v, const Pedals& p);
    void Stand(engine::VehicleController& v);
    void Watch(GameHandler& gh);
    void Finish(bool passed);
    void Summary();

    AutopilotMode mode_;
    std::FILE* out_;
    int exitCode_ = 1;
    bool done_ = false;
    std::string scene_, waiting_, reason_;
    double nextPress_ = 0.0;
    double lastEnginePress_ = -10.0, engineOffSince_ = -1.0;
    double adSince_ = -1.0, listSince_ = -1.0;
    bool stationPicked_ = false;

    // The level being driven.
    RouteFollower route_;
    bool routeFinal_ = false;   // the route leads to the level's end, not to a stop
    Vector3 routeGoal_{0.0f}, lastPos_{0.0f};
    bool haveLastPos_ = false;
    float arrivalAt_ = -1.0f;  // career: where the arrival zone lies along the route
    bool haveRoute_ = false;
    double stopSince_ = -1.0, lastDoorPress_ = -10.0, lastGearPress_ = -10.0;
    bool atStop_ = false;
    double backUpUntil_ = -1.0;
    float backUpSteer_ = 0.0f;
    double stuckSince_ = -1.0, blockedSince_ = -1.0, ignoreTrafficUntil_ = -1.0;
    double nextPlan_ = 0.0;
    double levelStart_ = -1.0;

    // What the log has reported.
    int stopsReached_ = 0, seated_ = 0, lastSeated_ = 0, stopSeated_ = 0, coins_ = -1, startCoins_ = -1;
    int requests_ = 0, activities_ = 0, fuelBuys_ = 0;
    bool jobTaken_ = false, jobPressed_ = false, engineSaid_ = false, finalSaid_ = false, levelSeen_ = false;
    bool destinationSaid_ = false;
    std::string outcome_ = "unfinished";
};

}  // namespace busway::app
