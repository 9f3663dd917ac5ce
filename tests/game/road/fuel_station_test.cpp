/*
 * Checks the fuel station from the bus's arrival to the paid tank. The station zone opens the
 * panel, the panel turns the slider into litres, a price and a colour, and one of the buying calls
 * then fills the tank. Tank level, coin balance and slider are shared between these steps, so Open
 * sets the tank and the slider before it shows the panel and runs a frame. Most prices follow from
 * 4 coins a litre and a tank of 100, while the full tank has a flat price.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/road/ActiveFuelStation.h"
#include "game/road/FuelStationSystem.h"
#include "road_fixture.h"

using namespace engine;
using busway::FuelStationSystem;
using busway::SaveData;

namespace {

// The fuel panel (hidden until the station opens it) and a station zone with its icon.
class Fuel : public RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        GameObject* panel = gh->FuelStationPanel.get();
        fuel = panel->AddComponent<FuelStationSystem>();
        fuel->FuelIndicator = Make("FuelIndicator", &panel->transform())->AddComponent<Image>();
        fuel->FuelAmount = Make("FuelAmount", &panel->transform())->AddComponent<Text>("");
        fuel->FuelCost = Make("FuelCost", &panel->transform())->AddComponent<Text>("");
        fuel->BuyBtnText = Make("BuyBtnText", &panel->transform())->AddComponent<Text>("");
        fuel->FuelSlider = slider = Make("FuelSlider", &panel->transform())->AddComponent<Slider>();
        station = Make("ActiveFuelStation")->AddComponent<busway::ActiveFuelStation>();
        station->FuelStationIcon = Make("FuelStationIcon");
        vehicle->engineRunning = false;  // no idle burn between the steps
    }
    // Opens the panel with the tank at `tank` and the slider at `s`, and lets it draw a frame.
    void Open(float tank, float s) {
        // Both values are in place before the panel is shown, so the single frame that follows
        // already draws them. The slider is set without its change event, which leaves the panel
        // to read the value itself.
        vehicle->fuelTank = tank;
        slider->SetValueWithoutNotify(s);
        gh->FuelStationPanel->SetActive(true);
        Frame();
    }
    bool Open() const { return gh->FuelStationPanel->activeSelf(); }
    FuelStationSystem* fuel = nullptr;
    Slider* slider = nullptr;
    busway::ActiveFuelStation* station = nullptr;
};

// The rows fit green = 255 * s with the fraction cut off, and red = 5 - green wrapped into a byte.
// At 0.5 green is 127 and 5 - 127 = -122 wraps to 134; at 0.02 green is 5 and red reaches 0.
TEST(FuelTint, GreenRisesWithTheSliderAndRedWrapsFromFive) {
    struct Case {
        float s;
        int r, g;
    } cases[] = {{0.0f, 5, 0}, {0.5f, 134, 127}, {1.0f, 6, 255}, {0.02f, 0, 5}};
    for (const Case& c : cases) {
        busway::Color32 t = FuelStationSystem::Tint(c.s);
        EXPECT_EQ(int(t.r), c.r) << c.s;
        EXPECT_EQ(int(t.g), c.g) << c.s;
        EXPECT_EQ(int(t.b), 0);
        EXPECT_EQ(int(t.a), 255);
    }
}

TEST_F(Fuel, OpeningPreparesTheMissingFuelAndThePanelShowsTheChoice) {
    // Litres are the missing fuel times the slider, and the price is 4 coins a litre. With the
    // tank at 50 and the slider at 0.5 that is 50 * 0.5 = 25 litres for 100 coins.
    struct Case {
        float tank, s;
        const char *litres, *price;
    } cases[] = {{50, 0.0f, "0.00 LITTER", "0.0"}, {50, 0.5f, "25.00 LITTER", "100.0"}, {90.6f, 1.0f, "9.40 LITTER", "37.6"},
                 {0, 1.0f, "100.00 LITTER", "400.0"}};
    for (const Case& c : cases) {
        // Hidden first, so that every row is a real opening and the missing fuel is worked out
        // afresh.
        gh->FuelStationPanel->SetActive(false);
        Open(c.tank, c.s);
        EXPECT_NEAR(fuel->requiredFuelAmount, 100.0f - c.tank, 1e-4f);
        EXPECT_EQ(fuel->FuelAmount->text, c.litres);
        EXPECT_EQ(fuel->FuelCost->text, c.price);
        EXPECT_EQ(fuel->BuyBtnText->text, c.price);
        EXPECT_FLOAT_EQ(fuel->FuelIndicator->fillAmount, c.s);
        EXPECT_FLOAT_EQ(fuel->t, c.s);
    }
    Open(50, 0.5f);
    const Color& tint = fuel->FuelIndicator->color;
    EXPECT_NEAR(tint.r, 134 / 255.0f, 1e-5f);
    EXPECT_NEAR(tint.g, 127 / 255.0f, 1e-5f);
    EXPECT_EQ(tint.b, 0.0f);
    EXPECT_EQ(tint.a, 1.0f);
}

TEST_F(Fuel, CoinsPayTheWholeCoinsOfThePriceAndCloseThePanel) {
    Open(90.6f, 1.0f);  // 9.4 litres for 37.6 coins
    fuel->BuyFuelWithCoin();
    // The panel shows 37.6, but coins are whole: the fraction is dropped and 37 are taken, leaving
    // 1463.
    EXPECT_EQ(SaveData::Instance->UserCoins, 1500 - 37);
    EXPECT_NEAR(vehicle->fuelTank, 100.0f, 1e-3f);
    EXPECT_FALSE(Open());
    EXPECT_EQ(Cue(), "CurrencyItemPurchase");
    // The balance in memory is wiped and loaded back, which shows that the purchase had already
    // been saved.
    SaveData::Instance->UserCoins = 0;
    busway::SaveLoadManager::LoadGame();
    EXPECT_EQ(SaveData::Instance->UserCoins, 1463);

    // Nothing chosen: nothing added, nothing taken, but the purchase goes through.
    ClearBanner();
    Open(40, 0.0f);
    fuel->BuyFuelWithCoin();
    EXPECT_EQ(SaveData::Instance->UserCoins, 1463);
    EXPECT_FLOAT_EQ(vehicle->fuelTank, 40.0f);
    EXPECT_FALSE(Open());
    EXPECT_EQ(Cue(), "CurrencyItemPurchase");
}

TEST_F(Fuel, APriceAboveTheBalanceBuysNothingAndThePanelCanBeLeft) {
    // One coin short of the price of 100, the nearest balance that must be refused.
    SaveData::Instance->UserCoins = 99;
    Open(50, 0.5f);  // 100 coins
    fuel->BuyFuelWithCoin();
    EXPECT_EQ(SaveData::Instance->UserCoins, 99);
    EXPECT_FLOAT_EQ(vehicle->fuelTank, 50.0f);
    EXPECT_TRUE(Open());
    // A refused purchase gives no cue, and the panel stays open.
    EXPECT_EQ(Cue(), "");
    fuel->ClosePanel();  // the way out for a player short of coins
    EXPECT_FALSE(Open());
    EXPECT_EQ(SaveData::Instance->UserCoins, 99);
}

TEST_F(Fuel, TheFullTankCostsFourHundredWhateverTheLevel) {
    // 399 coins are one short and change nothing, while exactly 400 is enough. At 99 the single
    // missing litre still costs the full 400, and a tank already at 100 is not charged at all.
    struct Case {
        int coins;
        float tank;
        int coinsAfter;
        float tankAfter;
    } cases[] = {{399, 20, 399, 20}, {400, 20, 0, 100}, {1000, 99, 600, 100}, {600, 100, 600, 100}};
    for (const Case& c : cases) {
        SaveData::Instance->UserCoins = c.coins;
        vehicle->fuelTank = c.tank;
        fuel->BuyFuel();
        EXPECT_EQ(SaveData::Instance->UserCoins, c.coinsAfter) << c.coins;
        EXPECT_FLOAT_EQ(vehicle->fuelTank, c.tankAfter) << c.coins;
    }
}

// The tank never holds more than 100: after the full tank the chosen fuel no longer fits, and
// what does not fit is neither poured nor charged.
TEST_F(Fuel, AfterTheFullTankTheChoiceShrinksToWhatFits) {
    Open(91, 1.0f);  // 9 litres for 36 coins
    fuel->BuyFuel();
    // The flat price of 400 from the starting 1500, not the 36 coins of the chosen litres.
    EXPECT_EQ(SaveData::Instance->UserCoins, 1100);
    // The panel last worked out 9 missing litres, but the tank is full by now. The purchase has to
    // measure the room in the tank itself instead of relying on the last drawn frame.
    fuel->BuyFuelWithCoin();  // in the same frame, before the panel redraws
    EXPECT_FLOAT_EQ(vehicle->fuelTank, 100.0f);
    EXPECT_EQ(SaveData::Instance->UserCoins, 1100);

    ClearBanner();
    Open(50, 1.0f);  // 50 litres chosen, then the tank is topped up to 80 elsewhere
    vehicle->fuelTank = 80;
    // The redraw cuts the choice from 50 litres to the 20 that still fit, so the price falls to 20
    // * 4 = 80.
    Frame();
    EXPECT_EQ(fuel->FuelAmount->text, "20.00 LITTER");
    EXPECT_EQ(fuel->BuyBtnText->text, "80.0");
    fuel->BuyFuelWithCoin();
    EXPECT_FLOAT_EQ(vehicle->fuelTank, 100.0f);
    EXPECT_EQ(SaveData::Instance->UserCoins, 1100 - 80);
    gh->FuelStationPanel->SetActive(true);
    vehicle->fuelTank = 95;
    // A stale amount set by hand: 50 litres wanted with room for 5. The video purchase must stop
    // at 100 as well.
    fuel->requiredFuelAmount = 50;
    fuel->BuyFuelWithVideo();
    EXPECT_FLOAT_EQ(vehicle->fuelTank, 100.0f);
}

TEST_F(Fuel, InAnActivityAreaACoinPurchaseCompletesItASecondLaterAndAVideoOneDoesNot) {
    gh->activityArea = true;
    Open(50, 0.5f);
    fuel->BuyFuelWithVideo();  // the rewarded video's callback
    EXPECT_FLOAT_EQ(vehicle->fuelTank, 75.0f);
    EXPECT_EQ(SaveData::Instance->UserCoins, 1500);
    EXPECT_FALSE(Open());
    EXPECT_EQ(Cue(), "CurrencyItemPurchase");
    // Twice the delay of a coin purchase, to show that the activity is not merely late. The area
    // flag stays set, so the coin purchase below can still complete it.
    Advance(2.0f);
    EXPECT_FALSE(gh->ActivityPanel->activeSelf());
    EXPECT_TRUE(gh->activityArea);

    Open(50, 0.5f);
    fuel->BuyFuelWithCoin();
    // Looks at 0.9 s and then at 1.1 s, on either side of the one-second delay.
    Advance(0.9f);
    EXPECT_FALSE(gh->ActivityPanel->activeSelf());
    Advance(0.2f);
    EXPECT_TRUE(gh->ActivityPanel->activeSelf());
    EXPECT_FALSE(gh->activityArea);
}

TEST_F(Fuel, TheStationOpensThePanelForABusArrivingAboveThreeKmhOncePerVisit) {
    // Started here because the fixture switches the engine off; otherwise the later check that it
    // has stopped would prove nothing.
    vehicle->engineRunning = true;
    // The limit itself does not count: at exactly 3 the panel stays shut, and at 3.5 it opens. The
    // icon is hidden in both cases, as the bus is already inside the zone.
    for (float kmh : {2.0f, 3.0f}) {
        vehicle->speed = kmh;
        station->OnTriggerStay(*busBox);
        EXPECT_FALSE(Open()) << kmh;
        EXPECT_FALSE(station->FuelStationIcon->activeSelf());
    }
    auto* rb = bus->GetComponent<Rigidbody>();
    // Opening the panel must stop the bus dead, so it is given some speed to lose.
    rb->SetVelocity({0, 0, 4});
    vehicle->speed = 3.5f;
    station->OnTriggerStay(*busBox);
    EXPECT_TRUE(Open());
    EXPECT_TRUE(station->fuelstationOpened);
    EXPECT_EQ(rb->velocity(), Vector3(0.0f));
    Advance(1.2f);
    EXPECT_FALSE(vehicle->engineRunning);  // the engine key switched it off

    // The panel is closed while the bus is still in the zone. The opened flag keeps the next stay
    // event from bringing it straight back, even at 10 km/h.
    gh->FuelStationPanel->SetActive(false);
    vehicle->speed = 10.0f;
    station->OnTriggerStay(*busBox);
    EXPECT_FALSE(Open());
    station->OnTriggerExit(*busBox);
    EXPECT_TRUE(station->FuelStationIcon->activeSelf());
    // Leaving shows the icon at once, but the flag clears only about two seconds later: still set
    // at 1.9 s, cleared by 2.1 s. Only then can a new visit open the panel.
    Advance(1.9f);
    EXPECT_TRUE(station->fuelstationOpened);
    Advance(0.2f);
    EXPECT_FALSE(station->fuelstationOpened);
    vehicle->speed = 10.0f;
    station->OnTriggerStay(*busBox);
    EXPECT_TRUE(Open());
}

}  // namespace
