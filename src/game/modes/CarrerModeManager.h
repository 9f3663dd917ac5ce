#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Text;
class Button;
struct Sprite;
}  // namespace engine

namespace busway {

// One country of the career map.
struct Country {
    std::vector<engine::Ref<engine::GameObject>> stations;  // markers, by station index
    std::vector<std::string> StationNames;
};

// The career map of the main menu: the start station, the trip's figures and the start button.
class CarrerModeManager : public engine::Component {
public:
    std::vector<Country> Countries;
    int currentCountry = 0;
    engine::Ref<engine::Text> Station1;
    bool station1Selected = false;
    int sat1 = 0;
    int sat2 = 0;
    engine::Ref<engine::Text> distance, TimeTxt, passengerCount, Money;
    std::shared_ptr<engine::Sprite> Selected;
    engine::Ref<engine::Button> playBtn;
    engine::Ref<engine::GameObject> Hand1, Hand2;

    void Awake() override;
    void OnEnable() override;

    void SelectStation(int id);
    void MakeLine(int s1, int s2);
    void StartGame();
    void UpdateRight();

private:
    Country* Current();
};

}  // namespace busway
