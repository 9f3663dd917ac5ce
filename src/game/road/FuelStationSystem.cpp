/*
 * Runs the fuel panel, turning the slider position into litres, a price and an indicator tint.
 * OnEnable records how much the tank lacks, Update redraws the labels from that amount, and the
 * buy methods work the litres out again when pressed. Purchases raise fuelTank on the shared
 * player vehicle; those paid in coins also lower UserCoins in SaveData and save the game. Of the
 * purchases here, only the slider one paid in coins completes a career activity.
 */
#include "game/road/FuelStationSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/road/BusTag.h"
#include "game/services/AdsManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

namespace busway {

namespace {

std::string Fixed(float v, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, double(v));
    return buf;
}

void HidePanel() {
    if (auto* gh = GameHandler::Instance.get(); gh && gh->FuelStationPanel) gh->FuelStationPanel->SetActive(false);
}

void ClosePanelWithCue() {
    HidePanel();
    if (SoundManager::Instance) SoundManager::Instance->PlaySingleSFX(SoundType::CurrencyItemPurchase);
}

}  // namespace

float FuelStationSystem::Slider() const { return FuelSlider ? FuelSlider->value() : 0.0f; }

// For s = 0.5, k is 127, so green is 127 and red is 5 - 127 = -122, which the mask wraps to 134.
// Red first falls from 5 to 0, then jumps to 255 at k = 6 and drops as k grows.
Color32 FuelStationSystem::Tint(float s) {
    int k = int(std::floor(255.0f * s));
    Color32 c;
    c.g = std::uint8_t(k & 0xff);
    c.r = std::uint8_t((5 - k) & 0xff);
    c.b = 0;
    c.a = 255;
    return c;
}

void FuelStationSystem::OnEnable() { CalculateFuelRequirment(); }

void FuelStationSystem::CalculateFuelRequirment() {
    auto* v = road::PlayerVehicle();
    requiredFuelAmount = 100.0f - (v ? v->fuelTank : 0.0f);
}

// The tank holds 100: what was missing when the panel opened may since have been filled
// (the full-tank button), and a purchase never pours, or charges, more than fits.
float FuelStationSystem::ChosenLitres() const {
    auto* v = road::PlayerVehicle();
    float room = std::max(0.0f, 100.0f - (v ? v->fuelTank : 0.0f));
    // With 60 missing at opening and 40 now in the tank, a half slider gives 30 litres; after the
    // full-tank button the room is 0 and so is the result.
    return std::min(requiredFuelAmount, room) * Slider();
}

void FuelStationSystem::Update() {
    float s = Slider();
    float litres = ChosenLitres();
    if (FuelAmount) FuelAmount->text = Fixed(litres, 2) + " LITTER";
    std::string cost = Fixed(litres * kCoinsPerLitre, 1);
    if (BuyBtnText) BuyBtnText->text = cost;
    if (FuelCost) FuelCost->text = cost;
    price = litres * kCoinsPerLitre;
    t = s;
    color = Tint(s);
    if (FuelIndicator) {
        FuelIndicator->fillAmount = s;
        FuelIndicator->color = engine::Color{color.r / 255.0f, color.g / 255.0f, 0.0f, 1.0f};
    }
}

void FuelStationSystem::AddChosenFuel() {
    if (auto* v = road::PlayerVehicle()) v->fuelTank = std::min(100.0f, v->fuelTank + ChosenLitres());
}

void FuelStationSystem::BuyFuelWithCoin() {
    price = ChosenLitres() * kCoinsPerLitre;  // a press may come before this frame's refresh
    if (price > float(SaveData::Instance->UserCoins)) return;
    // The price has to be set before this, as the added fuel shrinks the room that ChosenLitres
    // measures.
    AddChosenFuel();
    // A fraction of a coin is dropped, so 30.4 litres at 121.6 cost 121.
    SaveData::Instance->UserCoins = AddCoins(SaveData::Instance->UserCoins, -(long long)std::floor(price));
    SaveLoadManager::SaveGame();
    ClosePanelWithCue();
    if (auto* gh = GameHandler::Instance.get(); gh && gh->activityArea)
        Invoke(&FuelStationSystem::ActivityCompleted, 1.0f);
}

void FuelStationSystem::BuyFuelVideo() {
    if (!AdsManager::Instance) return;
    engine::Ref<FuelStationSystem> self(this);
    AdsManager::Instance->ShowRewardedVideo([self] {
        // The callback may run after this component is gone, so the reference is tested again.
        if (self) self->BuyFuelWithVideo();
    });
}

void FuelStationSystem::BuyFuelWithVideo() {
    AddChosenFuel();
    ClosePanelWithCue();
}

void FuelStationSystem::BuyFuel() {
    auto* v = road::PlayerVehicle();
    // The flat price applies however little is missing, and a full tank is refused. The panel
    // stays open, where ChosenLitres then falls to 0.
    if (SaveData::Instance->UserCoins < kFullTankPrice || (v && v->fuelTank >= 100.0f)) return;
    if (v) v->fuelTank = 100.0f;
    SaveData::Instance->UserCoins = AddCoins(SaveData::Instance->UserCoins, -(long long)kFullTankPrice);
    SaveLoadManager::SaveGame();
}

void FuelStationSystem::ClosePanel() { HidePanel(); }

void FuelStationSystem::ActivityCompleted() {
    if (auto* gh = GameHandler::Instance.get()) gh->ActivityCompleted();
}

}  // namespace busway
