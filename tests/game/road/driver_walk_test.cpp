#include <gtest/gtest.h>

#include "game/level/Door.h"
#include "game/level/myController.h"
#include "game/road/DriverStartingCutScene.h"
#include "zones_fixture.h"

using namespace engine;
using namespace busway;

namespace {

// The driver walks along +X at hip height: to a point before the door, through the doorway
// at x = 6 (a closed door's box blocks it) and on to the seat.
class DriverWalk : public ZonesFixture {
protected:
    void SetUp() override {
        ZonesFixture::SetUp();
        frontDoor = Make("FrontDoorAnim");
        frontDoor->tag = "Door";
        frontDoor->transform().SetPosition({6, 1, 0});
        doorBox = frontDoor->AddComponent<BoxCollider>(Vector3(0.0f), Vector3(0.3f, 2, 1.2f));
        door = frontDoor->AddComponent<Door>();
        doorAnim = frontDoor->AddComponent<Animator>();
        auto* cabin = bus->AddComponent<myController>();
        cabin->FrontDoorAnim = doorAnim;
        gh->currentBusController = cabin;

        GameObject* man = Make("Driver");
        man->transform().SetPosition({0, 1, 0});
        animator = man->AddComponent<Animator>();
        remote = Make("Remote", &man->transform());
        remote->SetActive(false);
        walk = man->AddComponent<DriverStartingCutScene>();
        walk->Remote = remote;
        for (float x : {3.0f, 8.0f, 10.0f}) {
            GameObject* p = Make("Waypoint");
            p->transform().SetPosition({x, 1, 0});
            walk->waypoints.push_back(&p->transform());
        }
        Frame();
    }
    float X() const { return walk->transform()->position().x; }

    GameObject* frontDoor = nullptr;
    BoxCollider* doorBox = nullptr;
    Door* door = nullptr;
    Animator* doorAnim = nullptr;
    Animator* animator = nullptr;
    GameObject* remote = nullptr;
    DriverStartingCutScene* walk = nullptr;
};

TEST_F(DriverWalk, WavesOnTheFirstStretchThenWaitsAtTheClosedDoor) {
    EXPECT_TRUE(animator->GetBool("IsWaving"));
    EXPECT_TRUE(animator->GetBool("IsWalking"));
    Advance(2.0f);
    EXPECT_EQ(walk->currentWaypoint, 1);
    EXPECT_FALSE(animator->GetBool("IsWaving"));

    // Stopped within a unit of the door: the door is opened once, with the remote.
    Advance(3.0f);
    EXPECT_TRUE(walk->waitingForDoor);
    EXPECT_FALSE(animator->GetBool("IsWalking"));
    EXPECT_GT(X(), 5.85f - 1.0f - 0.05f);  // the door's near face is at x = 5.85
    EXPECT_LT(X(), 5.85f - 0.9f);
    EXPECT_TRUE(doorAnim->GetTrigger("Open"));
    EXPECT_TRUE(animator->GetTrigger("IsTexting"));
    EXPECT_TRUE(remote->activeSelf());
    EXPECT_TRUE(walk->oneTime);

    // However long the door takes, he waits, and asks for it only once.
    doorAnim->ResetTrigger("Open");
    float waitedAt = X();
    Advance(4.0f);
    EXPECT_FLOAT_EQ(X(), waitedAt);
    EXPECT_FALSE(doorAnim->GetTrigger("Open"));
    EXPECT_FALSE(animator->GetBool("IsWalking"));

    // The door reports open and its box is out of the way: on he goes, to the seat.
    doorBox->SetEnabled(false);
    door->OpenDoor();
    Frame();
    Frame();
    EXPECT_FALSE(walk->waitingForDoor);
    EXPECT_TRUE(animator->GetBool("IsWalking"));
    EXPECT_GT(X(), waitedAt);
    Advance(4.0f);
    EXPECT_EQ(walk->currentWaypoint, 2);
    EXPECT_NEAR(X(), 10.0f, 0.75f);
    EXPECT_FALSE(animator->GetBool("IsWalking"));
}

TEST_F(DriverWalk, DoorClosesBehindHimWithoutALeftoverRequest) {
    doorBox->SetEnabled(false);
    door->Open = true;
    Advance(6.0f);
    EXPECT_EQ(walk->currentWaypoint, 2);
    EXPECT_FALSE(animator->GetBool("IsWalking"));
    // The close was asked for; a door that did not take it is not left holding it, so it
    // cannot slam shut when the door next opens at a stop.
    EXPECT_FALSE(doorAnim->GetTrigger("Close"));
    Frame();
    EXPECT_FALSE(doorAnim->GetTrigger("Close"));
    EXPECT_FALSE(walk->waitingForDoor);
    EXPECT_FALSE(remote->activeSelf());
}

}  // namespace
