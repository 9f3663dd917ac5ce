#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "game/level/cabin_fixture.h"
#include "game/passengers/PassengerAI.h"

using namespace engine;
using busway::AiState;
using busway::PassengerAI;

namespace {

// A passenger figure beside the fixture's bus, and route points laid out by hand.
class Agent : public CabinFixture {
protected:
    void SetUp() override {
        CabinFixture::SetUp();
        bus->GetComponent<Rigidbody>()->SetKinematic(true);  // no road under it: hold it still
    }
    PassengerAI* MakePassenger(Vector3 at) {
        GameObject* g = Make("Passenger");
        g->transform().SetPosition(at);
        auto* ai = g->AddComponent<PassengerAI>();
        ai->anim = g->AddComponent<Animator>();
        return ai;
    }
    std::vector<Transform*> Route(std::initializer_list<Vector3> points) {
        std::vector<Transform*> out;
        for (Vector3 p : points) {
            GameObject* g = Make("Point", &bus->transform());
            g->transform().SetPosition(p);
            out.push_back(&g->transform());
        }
        return out;
    }
    static float Yaw(const PassengerAI* ai) { return ai->transform()->eulerAngles().y; }
};

TEST_F(Agent, ArrivesWithinATenthOfAUnitInclusive) {
    struct Case {
        float gap;
        bool arrived;
    } cases[] = {{0.1f, true}, {0.0f, true}, {0.1001f, false}, {0.2f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        PassengerAI* ai = MakePassenger({0, 0, 0});
        ai->speed = 0.0f;  // stand still: only the arrival test moves the index
        ai->Waypoints = Route({{c.gap, 0, 0}, {0, 0, 10}});
        ai->active = true;
        Frame();
        EXPECT_EQ(ai->currentPoint, c.arrived ? 1 : 0);
        EXPECT_TRUE(ai->active);
    }
}

TEST_F(Agent, OnePointRouteEndsOnItsFirstFrameAndSitsOnceAQuarterSecondLater) {
    PassengerAI* ai = MakePassenger({0, 0, 0});
    ai->Waypoints = Route({{0.02f, 0, 0}});  // nearer than one frame's step
    ai->active = true;
    ai->Move();
    EXPECT_EQ(ai->currentState, AiState::Walking);
    EXPECT_TRUE(ai->anim->GetTrigger("Walk"));
    ai->anim->ResetTrigger("Walk");
    ai->Move();  // already walking: no second trigger
    EXPECT_FALSE(ai->anim->GetTrigger("Walk"));

    Frame();
    EXPECT_FALSE(ai->active);
    EXPECT_EQ(ai->currentPoint, 0);
    EXPECT_EQ(ai->currentState, AiState::Idle);
    EXPECT_TRUE(ai->oneTime);
    EXPECT_NEAR(ai->transform()->position().x, 0.02f, 1e-6f);  // the frame's move still lands on the point

    ai->active = true;  // a stray second arrival in the same walk is ignored
    Frame();
    Advance(0.2f);
    EXPECT_TRUE(ai->gameObject()->activeSelf());
    EXPECT_EQ(cabin->a, 0);
    Advance(0.1f);
    EXPECT_FALSE(ai->gameObject()->activeSelf());
    EXPECT_EQ(ai->transform()->parent(), &bus->transform());
    EXPECT_NEAR(ai->transform()->position().x, 0.02f, 1e-5f);  // parented where it stood
    EXPECT_FALSE(ai->oneTime);
    EXPECT_EQ(cabin->a, 1);  // reported to the bus once
}

TEST_F(Agent, WalksTwoUnitsASecondAndTurnsOnlyAboutTheVertical) {
    // The same walk at 30 and 60 frames a second ends in the same place and heading.
    Vector3 where[2];
    float yaw[2];
    const float rates[2] = {30.0f, 60.0f};
    for (int k = 0; k < 2; ++k) {
        PassengerAI* ai = MakePassenger({0, 0, 0});
        // Up a step and along +X: the figure must stay upright while it looks there.
        ai->Waypoints = Route({{10, 0.4f, 0}});
        ai->active = true;
        ai->Move();
        Advance(1.0f, 1.0f / rates[k]);
        where[k] = ai->transform()->position();
        yaw[k] = Yaw(ai);
        Vector3 e = ai->transform()->eulerAngles();
        EXPECT_NEAR(std::fmod(e.x + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);
        EXPECT_NEAR(std::fmod(e.z + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);
        ai->gameObject()->SetActive(false);
    }
    EXPECT_NEAR(glm::length(where[1]), 2.0f, 0.04f);
    EXPECT_NEAR(glm::length(where[0] - where[1]), 0.0f, 0.04f);
    EXPECT_NEAR(yaw[1], 90.0f, 3.0f);  // from facing +Z round to +X within the second
    EXPECT_NEAR(yaw[0], yaw[1], 3.0f);
}

TEST_F(Agent, ExitWalkOfPassengerZeroRunsFromTheBoardingRoutesLastIndexDownToZero) {
    level->passenger.resize(1);
    cabin->PassengerRoute = Route({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}});
    cabin->PassengerRouteExit = Route({{4, 0, 0}, {4, 0, 1}, {4, 0, 2}, {4, 0, 3}});
    cabin->movePos = {Make("Target0")};
    cabin->sittingPos = {Make("Seat0")};
    PassengerAI* ai = MakePassenger({0, 0, -1});
    Ref<PassengerAI> ref(ai);
    PassengerAI::SendAlong(ref, *cabin, 0, false);
    EXPECT_EQ(ai->currentTarget.get(), cabin->movePos[0].get());
    EXPECT_EQ(ai->sittingPos.get(), cabin->sittingPos[0].get());
    Advance(3.0f);
    ASSERT_FALSE(ai->gameObject()->activeSelf());
    EXPECT_EQ(ai->currentPoint, 2);

    PassengerAI::SendAlong(ref, *cabin, 0, true);
    EXPECT_TRUE(ai->gameObject()->activeSelf());
    EXPECT_TRUE(ai->activenew);
    EXPECT_EQ(ai->currentState, AiState::Walking);
    std::vector<int> visited{ai->currentPoint};
    for (int f = 0; f < 600 && ai->activenew; ++f) {
        Frame();
        if (ai->activenew && ai->currentPoint != visited.back()) visited.push_back(ai->currentPoint);
    }
    EXPECT_EQ(visited, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(ai->currentPoint, 3);  // the exit route's last index once it is done
    // At the kerb point, give or take the one step the last frame takes back towards the aisle.
    EXPECT_LT(glm::length(ai->transform()->position() - Vector3(4, 0, 0)), 0.1f + 2.0f / 60.0f + 1e-4f);
    Advance(0.3f);
    EXPECT_FALSE(ai->gameObject()->activeSelf());
    EXPECT_EQ(ai->transform()->parent(), &bus->transform());
}

}  // namespace
