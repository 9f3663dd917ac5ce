#pragma once
#include "engine/core/Component.h"
#include "game/level/GameHandler.h"

namespace engine {
class Image;
class Text;
class Slider;
}  // namespace engine

namespace busway {

// The fuel panel: a slider picks how much of the missing fuel to buy, at 4 coins a litre, paid
// with coins or a rewarded video; a fixed full tank costs 400.
class FuelStationSystem : public engine::Component {
public:
    engine::Ref<engine::Image> FuelIndicator;
    engine::Ref<engine::Text> FuelAmount, FuelCost, BuyBtnText;
    engine::Ref<engine::Slider> FuelSlider;
    float price = 0.0f;
    float requiredFuelAmount = 0.0f;
    float t = 0.0f;
    Color32 color;

    static constexpr float kCoinsPerLitre = 4.0f;
    static constexpr int kFullTankPrice = 400;

    // The panel prepares its amount each time it opens.
    void OnEnable() override;
    void Update() override;

    void CalculateFuelRequirment();
    void BuyFuelWithCoin();
    void BuyFuelVideo();
    void BuyFuelWithVideo();
    void BuyFuel();
    void ActivityCompleted();
    // Leaves the pumps without buying.
    void ClosePanel();

    // The indicator tint for a slider value, as the panel computes it.
    static Color32 Tint(float s);

private:
    float Slider() const;
    float ChosenLitres() const;
    void AddChosenFuel();
};

}  // namespace busway
