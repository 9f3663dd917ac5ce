#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/level/WheelInputSystem.h"
#include "game/level/cabin_fixture.h"
#include "game/passengers/AutoAccept.h"
#include "game/passengers/BusStopManager.h"
#include "game/passengers/CityBusStopPickUp.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerRandom.h"

using namespace engine;
using busway::BusStopManager;
using busway::CityBusStopPickUp;
using busway::GameHandler;
using busway::PassengerAI;
using busway::PassengerRandom;

namespace {

// The fixture's bus with a short route in through the door, seats, and a stop beside it whose
// passengers wait on the kerb; the level controller carries the requests and the option wheel.
class Boarding : public CabinFixture {
protected:
    BusStopManager* stop = nullptr;
    PassengerRandom* talk = nullptr;
    GameObject* doorHint = nullptr;
    GameObject* gameplay = nullptr;

    void SetUp() override {
        CabinFixture::SetUp();
        // No road under it: the door lets the held bus go, so it must not fall either.
        bus->GetComponent<Rigidbody>()->SetKinematic(true);
        bus->GetComponent<Rigidbody>()->useGravity = false;
        for (Vector3 p : {Vector3(3, 0, 0), Vector3(1.5f, 0.3f, 0), Vector3(0, 0.3f, 0)}) {
            GameObject* g = Make("Point", &bus->transform());
            g->transform().SetPosition(p);
            cabin->PassengerRoute.push_back(&g->transform());
        }
        cabin->movePos = {Make("Target0", &bus->transform())};
        cabin->ArrowCanvas = Make("ArrowCanvas", &bus->transform());
        cabin->ArrowCanvas->SetActive(false);
        GameObject* seated = Make("Seated0", &bus->transform());
        seated->SetActive(false);
        cabin->SittingPassengers = {seated};

        GameObject* handler = level->gameObject();
        auto* wheel = handler->AddComponent<busway::WheelInputSystem>();
        wheel->wheelOptions.resize(12);
        GameObject* item = Make("Item");
        Make("Icon", &item->transform());
        doorHint = Make("Hint", &item->transform());
        doorHint->SetActive(false);
        wheel->wheelOptions[size_t(busway::wheeloption::Door)].Item = item;
        busway::WheelInputSystem::Instance = wheel;
        talk = handler->AddComponent<PassengerRandom>();
        talk->op.resize(9);
        gameplay = Make("GameplayPanel");
        level->GameplayPanel = gameplay;

        level->SendPassenger.Connect(level, &PassengerAI::SendAlong);
        cabin->onAllSeated.Connect(handler, &PassengerRandom::OnAllSeated);
        stop = Make("BusStop")->AddComponent<BusStopManager>();
    }
    void Seats(int n) {
        for (int i = 0; i < n; ++i) cabin->sittingPos.push_back(Make("Seat" + std::to_string(i), &bus->transform()));
    }
    std::vector<PassengerAI*> Waiting(int n) {
        std::vector<PassengerAI*> out;
        for (int i = 0; i < n; ++i) {
            GameObject* g = Make("Passenger", stop->transform());
            g->transform().SetPosition({5.0f, 0, float(i) - 1.5f});
            auto* ai = g->AddComponent<PassengerAI>();
            ai->anim = g->AddComponent<Animator>();
            stop->passengers.emplace_back(g);
            out.push_back(ai);
        }
        return out;
    }
    static bool Aboard(PassengerAI* ai, GameObject* bus) {
        return !ai->gameObject()->activeSelf() && ai->transform()->parent() == &bus->transform();
    }
};

TEST_F(Boarding, CourtesyStopBoardsOneBySeatAndTheLastToSitStartsTheTrip) {
    struct Case {
        int waiting, seats;
    } cases[] = {{3, 3}, {5, 3}};  // more waiting than seats: the rest stay at the stop
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.waiting << " waiting, " << c.seats << " seats");
        if (&c != cases) {  // a fresh level for each stop
            TearDown();
            SetUp();
        }
        level->CourtesyMode = true;
        Seats(c.seats);
        std::vector<PassengerAI*> pax = Waiting(c.waiting);
        std::vector<Vector3> startAt;
        for (auto* ai : pax) startAt.push_back(ai->transform()->position());
        stop->AddPassengertoMain();
        ASSERT_EQ(level->passenger.size(), size_t(c.waiting));

        level->Door();
        ASSERT_TRUE(level->doorOpen);
        Advance(2.9f);
        EXPECT_EQ(pax[0]->currentState, busway::AiState::Idle);
        Advance(0.2f);  // three seconds after the door opened they set off, 1.5 s apart
        EXPECT_TRUE(pax[0]->active);
        EXPECT_FALSE(pax[1]->active);
        Advance(1.5f);
        EXPECT_TRUE(pax[1]->active);
        EXPECT_TRUE(cabin->ArrowCanvas->activeSelf());

        // The last of three sets off 6 s after the door opened and walks about 5.1 units at 2 a
        // second, then sits a quarter second later.
        int sat = 0;
        float t = 4.6f;
        while (t < 10.0f && sat < c.seats) {
            Frame();
            t += 1.0f / 60.0f;
            sat = 0;
            for (int i = 0; i < c.seats; ++i) sat += Aboard(pax[size_t(i)], bus);
            if (sat < c.seats) {
                EXPECT_EQ(cabin->a, sat);
                EXPECT_EQ(talk->runningCoroutines(), 0);
            }
        }
        ASSERT_EQ(sat, c.seats);
        EXPECT_NEAR(t, 6.0f + 5.1f / 2.0f + 0.25f, 0.1f);
        EXPECT_EQ(cabin->a, 0);  // counted again for the next stop
        EXPECT_EQ(talk->runningCoroutines(), 1);  // the request cycle
        EXPECT_TRUE(doorHint->activeSelf());
        EXPECT_TRUE(cabin->SittingPassengers[0]->activeSelf());
        for (int i = c.seats; i < c.waiting; ++i) {
            EXPECT_TRUE(pax[size_t(i)]->gameObject()->activeSelf());
            EXPECT_EQ(pax[size_t(i)]->transform()->position(), startAt[size_t(i)]);
            EXPECT_EQ(pax[size_t(i)]->currentState, busway::AiState::Idle);
        }

        Advance(3.9f);
        EXPECT_EQ(instruction->text, "");
        Advance(0.2f);
        EXPECT_EQ(instruction->text, "PLEASE FOLLOW THE GREEN PATH ON MAP");
        EXPECT_TRUE(level->doorOpen);
        Advance(1.0f);  // the door closes itself five seconds after the last sat down
        EXPECT_FALSE(level->doorOpen);
        EXPECT_TRUE(gameplay->activeSelf());
    }
}

TEST_F(Boarding, StopHandsItsRouteOverThreeSecondsIn) {
    std::vector<PassengerAI*> pax = Waiting(2);
    Advance(2.9f);
    EXPECT_TRUE(pax[0]->Waypoints.empty());
    Advance(0.2f);
    for (auto* ai : pax) EXPECT_EQ(ai->Waypoints, cabin->PassengerRoute);
}

// A stop zone with its parent group, as a courtesy stop carries it.
class PickUp : public Boarding {
protected:
    CityBusStopPickUp* zone = nullptr;
    GameObject* area = nullptr;
    Collider* busCollider = nullptr;

    void SetUp() override {
        Boarding::SetUp();
        area = Make("PickUpArea", stop->transform());
        GameObject* z = Make("CityBusStopPickUp", &area->transform());
        zone = z->AddComponent<CityBusStopPickUp>();
        zone->busStopManager = stop;
        GameObject* reset = Make("resetPos", &z->transform());
        reset->transform().SetPosition({20, 0, 5});
        reset->transform().SetRotation(Euler(0, 90, 0));
        zone->resetPos = &reset->transform();
        busCollider = bus->AddComponent<BoxCollider>();
        bus->GetComponent<Rigidbody>()->SetKinematic(false);
        level->passenger.resize(2);  // the last stop's passengers
        gameplay->SetActive(true);
    }
};

TEST_F(PickUp, FiresOnceForThePlayerHoldsTheBusAndAsksForTheDoor) {
    int served = 0;
    zone->onStopObtained.Connect(zone, [&] { ++served; });
    std::vector<PassengerAI*> pax = Waiting(4);

    GameObject* car = Make("Car");
    car->tag = "Traffic";
    zone->OnTriggerEnter(*car->AddComponent<BoxCollider>());
    EXPECT_EQ(served, 0);

    zone->OnTriggerEnter(*busCollider);
    zone->OnTriggerEnter(*busCollider);  // a second collider of the bus in the same step
    EXPECT_EQ(served, 1);
    EXPECT_TRUE(doorHint->activeSelf());
    EXPECT_FALSE(gameplay->activeSelf());
    EXPECT_EQ(instruction->text, "PLEASE OPEN THE DOOR FOR PASSENGERS");
    EXPECT_TRUE(bus->GetComponent<Rigidbody>()->isKinematic());
    ASSERT_EQ(level->passenger.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(level->passenger[i].get(), pax[i]);
    EXPECT_NEAR(glm::length(bus->transform().position() - Vector3(20, 2, 5)), 0.0f, 1e-4f);
    EXPECT_NEAR(bus->transform().eulerAngles().y, 90.0f, 1e-3f);

    Ref<GameObject> zoneObj(zone->gameObject()), areaObj(area);
    Frame();
    EXPECT_FALSE(zoneObj);
    EXPECT_FALSE(areaObj);
    EXPECT_TRUE(stop->gameObject()->activeSelf());

    Advance(4.8f);
    EXPECT_FALSE(level->doorOpen);
    Advance(0.3f);  // the door opens by itself five seconds after the bus arrived
    EXPECT_TRUE(level->doorOpen);
    EXPECT_FALSE(doorHint->activeSelf());
}

TEST_F(PickUp, EmptyStopStillHoldsTheBusAndEmptiesTheList) {
    zone->OnTriggerEnter(*busCollider);
    EXPECT_TRUE(level->passenger.empty());
    EXPECT_TRUE(bus->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(instruction->text, "PLEASE OPEN THE DOOR FOR PASSENGERS");
}

TEST_F(Boarding, PassengerListAcceptsItselfFiveSecondsAfterShowing) {
    GameObject* list = Make("PassengerListPanel");
    list->SetActive(false);
    auto* bar = list->AddComponent<Animator>();
    bar->SetEnabled(false);
    list->AddComponent<busway::AutoAccept>();
    level->PassengerListPanel = list;
    level->Door();

    list->SetActive(true);
    Advance(4.9f);
    EXPECT_FALSE(bar->enabled());
    Advance(0.2f);
    EXPECT_TRUE(bar->enabled());
    Advance(0.9f);
    EXPECT_TRUE(list->activeSelf());
    Advance(0.2f);  // the list closes a second after it was accepted
    EXPECT_FALSE(list->activeSelf());
    Advance(3.8f);
    EXPECT_TRUE(level->doorOpen);
    Advance(0.2f);  // and the door five seconds after that
    EXPECT_FALSE(level->doorOpen);

    // Accepted by hand and shown again later: no stale accept from the first showing.
    bar->SetEnabled(false);
    list->SetActive(true);
    Advance(2.0f);
    list->SetActive(false);
    list->SetActive(true);
    Advance(4.0f);
    EXPECT_FALSE(bar->enabled());
    Advance(1.1f);
    EXPECT_TRUE(bar->enabled());
}

}  // namespace
