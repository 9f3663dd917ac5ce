#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/modes/CourtesyLevel.h"

namespace engine {
class Text;
}

namespace busway {

// Runs one courtesy level in the courtesy scene: picks its stops, counts down, fails at time out.
class CourtesyModeLevels : public engine::Component {
public:
    std::vector<CourtesyLevel> courtesyLevels;
    engine::Ref<engine::GameObject> startPoint;
    engine::Ref<engine::GameObject> finalDestination;  // switched on by the mini-map
    int currentLevel = 0;
    int totaltarget = 0;
    int totalbusStopObtained = 0;
    float time = 0.0f;
    bool startTimer = false;
    engine::Ref<engine::Text> timeTxt;
    engine::Ref<engine::Text> passengerCount;
    std::vector<engine::Ref<engine::GameObject>> BusStops;
    float last = 0.0f;  // index of the stop picked last

    static inline engine::Ref<CourtesyModeLevels> Instance;

    void Awake() override;
    void Start() override;
    void Update() override;
    // One more stop served.
    void Add();

    // Seconds left as mm:ss, whole seconds rounded to the nearest.
    static std::string FormatTime(float seconds);

private:
    engine::Routine LevelStart();
    void PickStops(int count);
    void CloseSpareStops();

    bool sparesClosed_ = false;
};

}  // namespace busway
