/*
 * Builds the driving HUD and two buses from the content code, wires them together, and checks that
 * the joined parts reach each other. The tests look at the wired fields of both buses, run a door
 * swing through its animation, and press real HUD buttons to see the effect in the cabin and the
 * gear lever. The fixture does the building and wiring once per test and clears the wheel's static
 * pointer before and after.
 */
#include <gtest/gtest.h>

#include "content/hud/Hud.h"
#include "content/prefabs/Bus.h"
#include "content/wiring/Wiring.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/level/CinematicCamera.h"
#include "game/level/Door.h"
#include "game/level/GearSystem.h"
#include "game/level/WheelInputSystem.h"
#include "game/level/cabin_fixture.h"

using namespace engine;
using namespace busway;

namespace {

// Depth-first search that tests the root before its children and returns the first match, or null
// when no name fits. With duplicate names the one met first in child order wins.
GameObject* Deep(GameObject* root, const std::string& name) {
    if (root->name == name) return root;
    for (Transform* c : root->transform().children())
        if (GameObject* g = Deep(c->gameObject(), name)) return g;
    return nullptr;
}

class CabinWiring : public SceneFixture {
protected:
    content::LevelParts parts;
    void SetUp() override {
        SceneFixture::SetUp();
        // Cleared before anything is built, so a test that finds the pointer set knows that this
        // scene's own wheel registered itself.
        WheelInputSystem::Instance = nullptr;
        parts.handler = Make("GameHandler");
        parts.canvas = content::BuildDrivingHud(false);
        // The buses stand 20 units apart along x, at 0 and 20.
        for (int i = 0; i < 2; ++i) parts.buses.push_back(content::MakeBus(i, nullptr, {20.0f * float(i), 0, 0}, 0));
        content::WireCabin(parts);
        Frame();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        WheelInputSystem::Instance = nullptr;
    }
};

TEST_F(CabinWiring, EveryBusGetsItsCabinWithItsAuthoredParts) {
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto* ctl = parts.buses[size_t(i)]->GetComponent<myController>();
        ASSERT_NE(ctl, nullptr);
        // The expected values come from the content table for the same index, so retuning a bus
        // there does not require a change here.
        content::BusModelInfo info = content::BusInfo(i);
        EXPECT_FLOAT_EQ(ctl->downValue, info.downValue);
        EXPECT_FLOAT_EQ(ctl->BreakForce, info.BreakForce);
        EXPECT_EQ(ctl->haveAc, info.haveAc);
        EXPECT_TRUE(ctl->FrontDoorAnim && ctl->DoorAnim && ctl->PassengerCam && ctl->StartingCutScene);
        EXPECT_TRUE(ctl->LeftIndicator && ctl->RightIndicator && ctl->ArrowCanvas);
        EXPECT_EQ(ctl->PassengerRoute.size(), 5u);
        EXPECT_EQ(ctl->PassengerRouteExit.size(), 5u);
        EXPECT_GE(ctl->sittingPos.size(), 30u);
        EXPECT_EQ(ctl->SittingPassengers.size(), 2u);
        EXPECT_FALSE(ctl->movePos.empty());
        auto* intro = ctl->StartingCutScene->GetComponentInChildren<CinematicCamera>(true);
        ASSERT_NE(intro, nullptr);
        EXPECT_EQ(intro->cameraPositions.size(), 4u);
        EXPECT_TRUE(intro->onLastPositionReached);
    }
}

TEST_F(CabinWiring, TheDoorFlagFlipsWhenTheOpeningSwingEnds) {
    auto* ctl = parts.buses[0]->GetComponent<myController>();
    auto* door = ctl->FrontDoorAnim->GetComponent<Door>();
    ASSERT_NE(door, nullptr);
    // The flag is still false 0.3 s into the swing and true by 1.8 s, so code that waits for it
    // waits for the end of the movement and not for the call.
    ctl->OpenDoor();
    Advance(0.3f);
    EXPECT_FALSE(door->Open);
    Advance(1.5f);
    EXPECT_TRUE(door->Open);
    ctl->CloseDoor();
    Advance(1.5f);
    // Because closing does not reset it, the flag means that the door has been opened once, not
    // that it stands open now.
    EXPECT_TRUE(door->Open);  // closing leaves it
}

TEST_F(CabinWiring, HudButtonsReachTheLeverAndTheWheel) {
    auto* wheel = parts.handler->GetComponent<WheelInputSystem>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(WheelInputSystem::Instance.get(), wheel);
    ASSERT_EQ(wheel->wheelOptions.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(wheel->wheelOptions[size_t(i)].Item && wheel->wheelOptions[size_t(i)].Blinker);
        EXPECT_FLOAT_EQ(wheel->wheelOptions[size_t(i)].rotateValue, content::HudWheelAngle(i));
    }
    // The level controller's stand-in: the wheel needs the bus's cabin.
    auto* gh = parts.handler->AddComponent<GameHandler>();
    // Disabled so that its own start-up stays out of the test; the cabin and the static pointer it
    // would provide are assigned by hand.
    gh->SetEnabled(false);
    gh->currentBusController = parts.buses[0]->GetComponent<myController>();
    GameHandler::Instance = gh;
    // The panel is switched on before its button is looked up and pressed.
    Deep(parts.canvas, "WheelInput")->SetActive(true);
    Deep(parts.canvas, "Light")->GetComponent<Button>()->Press();
    EXPECT_TRUE(gh->currentBusController->lights);

    Deep(parts.canvas, "GameplayPanel")->SetActive(true);
    GameObject* gear = Deep(parts.canvas, "Gear");
    auto* lever = gear->GetComponent<GearSystem>();
    ASSERT_NE(lever, nullptr);
    gear->GetComponent<Button>()->Press();
    EXPECT_TRUE(lever->forward);
    // TearDown clears just the wheel's pointer, so this test has to take back the level pointer it
    // set.
    GameHandler::Instance = nullptr;
}

}  // namespace
