/*
 * Checks the cabin's option wheel and gear lever on a dial built by hand, without a scene. A
 * request turns the dial towards an entry in a coroutine and makes the entry blink, while a button
 * press works a switch on the cabin, colours the entry's lamp and may play a sound. The tests read
 * the results from the dial angle, lamp colours, cabin switches and sound objects. The wheel and
 * the sound manager are reached through global instances, so the fixture clears these before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/level/GearSystem.h"
#include "game/level/WheelInputSystem.h"
#include "game/level/cabin_fixture.h"

using namespace engine;
using busway::SoundManager;
using busway::WheelInputSystem;
using busway::wheeloption;

namespace {

const Color kGreen(0, 1, 0, 1), kWhite(1, 1, 1, 1);

// 10000 samples at 1000 per second last ten seconds on one channel, longer than the waits in any
// test here, so a clip does not run out before it is checked.
ClipRef Silence(const std::string& name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->frequency = 1000;
    c->samples.assign(10000, 0.0f);
    return c;
}

class Wheel : public CabinFixture {
protected:
    WheelInputSystem* wheel = nullptr;
    GameObject* dial = nullptr;
    SoundManager* sound = nullptr;

    void SetUp() override {
        CabinFixture::SetUp();
        SoundManager::Instance = nullptr;
        WheelInputSystem::Instance = nullptr;
        GameObject* sm = Make("SoundManager");
        sound = sm->AddComponent<SoundManager>();
        sound->BgAudioSource = Make("BgAudioSource", &sm->transform())->AddComponent<AudioSource>();
        sound->SfxAudioSource = Make("SfxAudioSource", &sm->transform())->AddComponent<AudioSource>();
        sound->MainMenuMusic = Silence("MainMenuMusic");
        sound->GamePlayMusic = Silence("GamePlayMusic");
        sound->AC = Silence("AC");
        sound->Reverse = Silence("Reverse");

        dial = Make("Wheel");
        wheel = level->gameObject()->AddComponent<WheelInputSystem>();
        wheel->Wheel = dial;
        wheel->speed = 90.0f;
        // The option enum is used as the index into this list, so entry i must stay at position i.
        wheel->wheelOptions.resize(12);
        for (int i = 0; i < 12; ++i) {
            GameObject* item = Make("Item", &dial->transform());
            item->AddComponent<Image>(kWhite);
            // An enabled animator is what Blinking reads as a blinking entry, so each one starts
            // disabled.
            item->AddComponent<Animator>()->SetEnabled(false);
            Make("Icon", &item->transform());
            // The hint must be the second child, because Hint fetches it by index 1.
            Make("Hint", &item->transform())->SetActive(false);
            auto* lamp = Make("Blinker", &dial->transform())->AddComponent<Image>(kWhite);
            // The last value is the angle the dial turns to, 30 degrees per entry: entry 3 sits at
            // 90 and entry 6 at 180.
            wheel->wheelOptions[size_t(i)] = {item, lamp, false, false, 30.0f * float(i)};
        }
        Frame();
        ASSERT_EQ(WheelInputSystem::Instance.get(), wheel);
        ASSERT_EQ(SoundManager::Instance.get(), sound);
    }
    void TearDown() override {
        CabinFixture::TearDown();
        SoundManager::Instance = nullptr;
        WheelInputSystem::Instance = nullptr;
    }
    busway::WheelItems& Entry(wheeloption o) { return wheel->wheelOptions[size_t(o)]; }
    bool Blinking(wheeloption o) { return Entry(o).Item->GetComponent<Animator>()->enabled(); }
    GameObject* Hint(wheeloption o) { return Entry(o).Item->transform().GetChild(1)->gameObject(); }
    Color Lamp(wheeloption o) { return Entry(o).Blinker->color; }
    // Counts the direct children of the sound manager with exactly this name, since a played
    // effect shows up there as an object of its own.
    int Sounds(const std::string& name) {
        int n = 0;
        for (Transform* c : sound->transform()->children())
            if (c->gameObject()->name == name) ++n;
        return n;
    }
};

TEST_F(Wheel, TurnsToTheAskedEntryAtItsSpeedAndBlinksIt) {
    wheel->CurrentOption(wheeloption::Ac);  // 90 degrees at 90 per second
    EXPECT_TRUE(Blinking(wheeloption::Ac));
    EXPECT_FALSE(Hint(wheeloption::Ac)->activeSelf());
    // Half a second at 90 degrees per second gives 45. The tolerance of 2 degrees is worth about
    // 0.02 seconds of frame timing.
    Advance(0.5f);
    EXPECT_NEAR(wheel->DialAngle(), 45.0f, 2.0f);
    // The total of 1.05 seconds is slightly more than the turn needs, so the tight tolerance also
    // shows that the dial stops on the entry instead of running past it.
    Advance(0.55f);
    EXPECT_NEAR(wheel->DialAngle(), 90.0f, 0.01f);
    EXPECT_EQ(wheel->runningCoroutines(), 0);  // ended on arrival
}

TEST_F(Wheel, ANewerRequestTakesTheDialOver) {
    wheel->CurrentOption(wheeloption::Ac);
    Advance(0.25f);
    float before = wheel->DialAngle();
    // A quarter of a second turns the dial about 22.5 degrees, so it is certainly under way when
    // the second request comes.
    ASSERT_GT(before, 15.0f);
    wheel->CurrentOption(wheeloption::Door);  // 180: the dial keeps the same way round
    EXPECT_TRUE(Blinking(wheeloption::Door));
    EXPECT_TRUE(Hint(wheeloption::Door)->activeSelf());
    EXPECT_EQ(wheel->runningCoroutines(), 1);
    Advance(0.5f);
    EXPECT_NEAR(wheel->DialAngle(), before + 45.0f, 2.0f);  // no fight with the older request
    // About 67.5 degrees are done by now, and the remaining 112.5 take 1.25 seconds.
    Advance(1.6f);
    EXPECT_NEAR(wheel->DialAngle(), 180.0f, 0.01f);
    EXPECT_EQ(wheel->runningCoroutines(), 0);
}

TEST_F(Wheel, TakesTheShortArcAndStopsAtOnceWhenAlreadyThere) {
    // From 0 to 330 is 30 degrees backwards, a third of a second. After 0.2 seconds the dial
    // stands near 342, where a forward turn would only have reached 18.
    Entry(wheeloption::Ac).rotateValue = 330.0f;
    wheel->CurrentOption(wheeloption::Ac);
    Advance(0.2f);
    float a = wheel->DialAngle();
    EXPECT_GT(a, 300.0f);  // backwards through 0, not forwards through 180
    Advance(0.3f);
    EXPECT_NEAR(wheel->DialAngle(), 330.0f, 0.01f);

    wheel->CurrentOption(wheeloption::Ac);
    // No frame passes before this check, so a request for the current angle has to finish within
    // the call itself.
    EXPECT_EQ(wheel->runningCoroutines(), 0);
}

TEST_F(Wheel, OnlyAirConditioningAndTheDoorAreAskedFor) {
    wheel->CurrentOption(wheeloption::Light);
    wheel->CurrentOption(wheeloption::Wifi);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(wheel->DialAngle(), 0.0f);
    EXPECT_FALSE(Blinking(wheeloption::Light));
    EXPECT_FALSE(Blinking(wheeloption::Wifi));
}

TEST_F(Wheel, DoorOpeningLightsItsLampAndHidesTheIcon) {
    // The request comes first so that the entry is blinking, otherwise the check that the blinking
    // stops would prove nothing.
    wheel->CurrentOption(wheeloption::Door);
    wheel->Active(wheeloption::Door);
    EXPECT_EQ(Lamp(wheeloption::Door), kGreen);
    EXPECT_FALSE(Blinking(wheeloption::Door));
    // The icon is hidden by zero alpha while its object stays active.
    EXPECT_EQ(Entry(wheeloption::Door).Item->GetComponent<Image>()->color, Color(1, 1, 1, 0));
    wheel->Diactivate(wheeloption::Door);
    EXPECT_EQ(Lamp(wheeloption::Door), kWhite);
    wheel->Active(wheeloption::Ac);  // only the door reacts
    EXPECT_EQ(Lamp(wheeloption::Ac), kWhite);
}

TEST_F(Wheel, AirConditioningSwitchesOnOnceAndItsLampThenGoesWhite) {
    cabin->haveAc = false;
    wheel->PressWheelBtn(3);
    EXPECT_FALSE(cabin->ac);
    EXPECT_EQ(Sounds("Sounds"), 1);  // the click only
    EXPECT_EQ(Sounds("ACSound"), 0);

    cabin->haveAc = true;
    wheel->CurrentOption(wheeloption::Ac);
    wheel->PressWheelBtn(3);
    EXPECT_TRUE(cabin->ac);
    EXPECT_EQ(Lamp(wheeloption::Ac), kGreen);
    EXPECT_FALSE(Blinking(wheeloption::Ac));
    EXPECT_EQ(Sounds("ACSound"), 1);
    // A second press leaves the switch on and plays no second sound. The lamp turns white because
    // the switch was already on before the press.
    wheel->PressWheelBtn(3);
    EXPECT_TRUE(cabin->ac);
    EXPECT_EQ(Lamp(wheeloption::Ac), kWhite);
    EXPECT_EQ(Sounds("ACSound"), 1);
}

TEST_F(Wheel, RadioSwapsTheMusicAndStaysOn) {
    cabin->haveRadio = true;
    wheel->PressWheelBtn(9);
    EXPECT_EQ(sound->BgAudioSource->clip->name, "MainMenuMusic");
    EXPECT_TRUE(sound->BgAudioSource->isPlaying());
    EXPECT_EQ(Lamp(wheeloption::Music), kGreen);
    // The second press changes the music back and whitens the lamp, yet the radio switch itself
    // stays on.
    wheel->PressWheelBtn(9);
    EXPECT_EQ(sound->BgAudioSource->clip->name, "GamePlayMusic");
    EXPECT_EQ(Lamp(wheeloption::Music), kWhite);
    EXPECT_TRUE(cabin->radio);
}

TEST_F(Wheel, ButtonsWorkTheirSwitches) {
    // Flipping switches.
    wheel->PressWheelBtn(1);
    EXPECT_TRUE(cabin->lights);
    EXPECT_EQ(Lamp(wheeloption::Light), kGreen);
    wheel->PressWheelBtn(1);
    EXPECT_FALSE(cabin->lights);
    EXPECT_EQ(Lamp(wheeloption::Light), kWhite);
    wheel->PressWheelBtn(2);
    EXPECT_TRUE(cabin->criuse);
    EXPECT_EQ(Lamp(wheeloption::Cluster), kGreen);

    // Switches that only go on: the lamp tells whether they were off.
    struct Case {
        // Pointers to members let one loop work different switches of the cabin. A null fitted
        // pointer marks a switch that needs no equipment.
        int button;
        bool busway::myController::*sw;
        wheeloption lamp;
        bool busway::myController::*fitted;
    } cases[] = {
        {4, &busway::myController::map, wheeloption::Map, nullptr},
        {5, &busway::myController::mirror, wheeloption::Mirror, nullptr},
        {7, &busway::myController::screen, wheeloption::Screen, &busway::myController::haveScreens},
        {10, &busway::myController::wifi, wheeloption::Wifi, &busway::myController::haveWifi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Where equipment is needed, the first press comes without it and must leave the switch
        // off. The press after fitting then still finds it off and gives a green lamp.
        if (c.fitted) {
            wheel->PressWheelBtn(c.button);
            EXPECT_FALSE(cabin->*c.sw) << "not fitted";
            cabin->*c.fitted = true;
        }
        wheel->PressWheelBtn(c.button);
        EXPECT_TRUE(cabin->*c.sw);
        EXPECT_EQ(Lamp(c.lamp), kGreen);
        wheel->PressWheelBtn(c.button);
        EXPECT_TRUE(cabin->*c.sw);
        EXPECT_EQ(Lamp(c.lamp), kWhite);
    }

    // The meal lamp shows the meal switch without changing it.
    cabin->haveMeal = true;
    wheel->PressWheelBtn(0);
    EXPECT_FALSE(cabin->meal);
    // Green goes with the switch being off, as it does for the one-way switches above.
    EXPECT_EQ(Lamp(wheeloption::Meal), kGreen);

    // Button 11 is the wi-fi entry's own number, and does nothing; nor do 6 and 8.
    cabin->wifi = false;
    for (int i : {6, 8, 11}) wheel->PressWheelBtn(i);
    EXPECT_FALSE(cabin->wifi);
}

// Gives the lever test a suite name of its own on the same setup.
class Gear : public Wheel {};

TEST_F(Gear, LeverAlternatesWithTheReversingSound) {
    auto* gear = lever->gameObject()->AddComponent<busway::GearSystem>();
    Frame();
    // The vehicle has to be in semi-automatic mode before the lever is pressed, and this wait
    // gives it time to get there.
    Advance(1.1f);
    EXPECT_TRUE(vehicle->semiAutomaticGear);

    // Set by hand so that the first press is seen to clear it.
    vehicle->NGear = true;
    gear->Gear();  // first press: forward
    EXPECT_TRUE(gear->forward);
    EXPECT_FLOAT_EQ(lever->value, 0.0f);
    EXPECT_EQ(lever->gearDirection, 0);
    EXPECT_FALSE(vehicle->NGear);
    EXPECT_FALSE(sound->ReverseSound);

    gear->Gear();
    EXPECT_FALSE(gear->forward);
    EXPECT_FLOAT_EQ(lever->value, 1.0f);
    EXPECT_EQ(lever->gearDirection, 2);
    // Must hold before the next line reads the audio source through it.
    ASSERT_TRUE(sound->ReverseSound);
    EXPECT_TRUE(sound->ReverseSound->GetComponent<AudioSource>()->loop);
    // The lever values change with the press, but the vehicle's direction is only checked after a
    // second, to leave time for the shift.
    Advance(1.0f);
    EXPECT_EQ(vehicle->direction, -1);

    gear->Gear();
    // A frame passes before the reference is tested, so the sound need not be gone within the
    // press itself.
    Frame();
    EXPECT_FALSE(sound->ReverseSound);
    Advance(1.0f);
    EXPECT_EQ(vehicle->direction, 1);
}

}  // namespace
