/*
 * Plays the road's cut scenes step by step: animals and school children crossing, the walkers' own
 * movement, the handover back to the player, and the level crossing. Each test builds its zone by
 * hand, sends the bus in with Enter, and moves time on with Frame and Advance to check what has
 * happened just before and just after a deadline. The scenes act on shared fixture state, namely
 * the bus body, the handler's panels and lamps, the traffic and the scene camera. A start scene
 * freezes that state, and a separate end zone or call gives it back.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/vehicle/VehicleCamera.h"
#include "game/level/MoveCamera.h"
#include "game/road/CrossingCutScenes.h"
#include "game/road/TrafficLightStatus.h"
#include "game/road/TrainActivator.h"
#include "zones_fixture.h"

using namespace engine;
using namespace busway;

namespace {

class Crossings : public ZonesFixture {
protected:
    // The scene camera starts inactive, so finding it active later proves that a scene turned it
    // on. The gas button starts pressed for the same reason: ExpectFrozen can then tell that the
    // scene released it.
    void SetUp() override {
        ZonesFixture::SetUp();
        vekCam = Make("Main Camera")->AddComponent<VehicleCamera>();
        cam = Make("cam");
        cam->AddComponent<Camera>();
        GameObject* a = Make("camStart");
        GameObject* b = Make("camEnd");
        b->transform().SetPosition({0, 0, 5});
        auto* glide = cam->AddComponent<MoveCamera>();
        glide->startPosition = &a->transform();
        glide->endPosition = &b->transform();
        glide->vekCam = vekCam;
        cam->SetActive(false);
        gh->GasBtn->pressing = true;
    }

    // A walker `n` starting at x = 10 + n on the right, routed across the road to x = -10.
    template <class W> std::vector<Ref<W>> Walkers(int count) {
        std::vector<Ref<W>> out;
        for (int i = 0; i < count; ++i) {
            GameObject* w = Make("Walker" + std::to_string(i));
            w->tag = "Kid";
            w->transform().SetPosition({10.0f + float(i), 0, float(i)});
            auto* ai = w->AddComponent<W>();
            // Two points for each walker, both at its own z, so the paths run side by side. Walker
            // 2 starts at (12, 0, 2), passes (5, 0, 2) and ends at (-10, 0, 2).
            for (float x : {5.0f, -10.0f}) {
                GameObject* p = Make("P");
                p->transform().SetPosition({x, 0, float(i)});
                ai->route.emplace_back(p);
            }
            out.emplace_back(ai);
        }
        return out;
    }
    template <class W> static std::vector<bool> Walking(const std::vector<Ref<W>>& ws) {
        std::vector<bool> out;
        // A walker that has been destroyed counts as not walking instead of being dereferenced.
        for (auto& w : ws) out.push_back(w && w->active);
        return out;
    }
    // Everything the player sees while a scene plays: no HUD, the scene camera, a bus that
    // cannot move, no gas.
    void ExpectFrozen() {
        EXPECT_TRUE(busBody->isKinematic());
        EXPECT_FALSE(gh->GasBtn->pressing);
        EXPECT_FALSE(gh->GameplayPanel->activeSelf());
    }

    VehicleCamera* vekCam = nullptr;
    GameObject* cam = nullptr;
};

TEST_F(Crossings, AnimalsSetOffOneASecondWhileTheBusWaits) {
    auto* scene = Make("AnimalCrossingCutScene")->AddComponent<AnimalCrossingCutScene>();
    auto* call = scene->gameObject()->AddComponent<AudioSource>();
    call->clip = Named("moo");
    scene->cam = cam;
    scene->kids = Walkers<AnimalAi>(3);
    busBody->SetVelocity({0, 0, 10});
    // The scene object is destroyed during this test, which leaves the raw pointer dangling. The
    // Ref turns false instead, so it can still be asked.
    Ref<AnimalCrossingCutScene> alive(scene);

    Enter(scene);
    EXPECT_TRUE(scene->startMoving);
    EXPECT_TRUE(cam->activeSelf());
    ExpectFrozen();
    EXPECT_TRUE(traffic->IsWaypointDisabled(0, 1));
    EXPECT_EQ(Walking(scene->kids), (std::vector<bool>{false, false, false}));

    // The checks fall on both sides of each whole second: nobody walks at 0.95 s, one walker at
    // 1.05 s, two at 2.05 s and three at 3.05 s.
    Advance(0.95f);
    EXPECT_FALSE(call->isPlaying());
    EXPECT_EQ(Walking(scene->kids), (std::vector<bool>{false, false, false}));
    Advance(0.1f);
    EXPECT_TRUE(call->isPlaying());
    // Copied because the list belongs to the scene, which goes once the last walker has set off.
    auto kids = scene->kids;
    EXPECT_EQ(Walking(kids), (std::vector<bool>{true, false, false}));
    Advance(1.0f);
    EXPECT_EQ(Walking(kids), (std::vector<bool>{true, true, false}));
    Advance(1.0f);
    EXPECT_EQ(Walking(kids), (std::vector<bool>{true, true, true}));
    // Its work done, the starting zone goes; the bus still waits for the far side.
    Frame();
    EXPECT_FALSE(alive);
    Advance(3.0f);
    ExpectFrozen();
}

TEST_F(Crossings, SchoolCrossingWaitsForALongRed) {
    GameObject* light = Make("SignalZone");
    auto* status = light->AddComponent<TrafficLightStatus>();
    GameObject* zone = Make("SchoolCrossingCutScene");
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetTrigger(true);
    auto* scene = zone->AddComponent<SchoolCrossingCutScene>();
    scene->cam = cam;
    scene->schoolCrossing = true;
    scene->trafficLightStatus = status;
    scene->kids = Walkers<KidsAi>(3);
    TrafficCar* car = traffic->SpawnCar(0, 0);
    ASSERT_NE(car, nullptr);
    // A car 20 units along z from the bus gives the scene traffic to clear; the count of active
    // cars must be 0 once it starts.
    car->transform()->SetPosition(bus->transform().position() + Vector3(0, 0, 20));

    // Eight seconds of red or less: the bus drives on.
    status->time = 8.0f;
    Enter(scene);
    EXPECT_FALSE(scene->startMoving);
    EXPECT_FALSE(busBody->isKinematic());
    EXPECT_TRUE(gh->GameplayPanel->activeSelf());
    EXPECT_TRUE(box->enabled());
    // The bus leaves first, so the next Enter is a new arrival with the longer red.
    Exit(scene);

    status->time = 8.5f;
    // Lit beforehand, so that finding it dark below shows the scene itself switched the signal to
    // red.
    gh->Green->SetActive(true);
    Enter(scene);
    ExpectFrozen();
    EXPECT_TRUE(cam->activeSelf());
    EXPECT_FALSE(box->enabled());
    EXPECT_EQ(scene->runningCoroutines(), 1);  // one start for the bus's two colliders
    EXPECT_TRUE(gh->Singal->activeSelf());
    EXPECT_TRUE(gh->Red->activeSelf());
    EXPECT_FALSE(gh->Yellow->activeSelf());
    EXPECT_FALSE(gh->Green->activeSelf());
    EXPECT_EQ(traffic->activeCarCount(), 0);
    EXPECT_TRUE(traffic->IsWaypointDisabled(0, 1));

    auto kids = scene->kids;
    // Walkers leave a quarter of a second apart. The checks at 0.2, 0.3, 0.55 and 0.8 s fall
    // around 0.25, 0.5 and 0.75 s, so the count goes from none to one, two and three.
    Advance(0.2f);
    EXPECT_EQ(Walking(kids), (std::vector<bool>{false, false, false}));
    Advance(0.1f);
    EXPECT_EQ(Walking(kids), (std::vector<bool>{true, false, false}));
    Advance(0.25f);
    EXPECT_EQ(Walking(kids), (std::vector<bool>{true, true, false}));
    Advance(0.25f);
    EXPECT_EQ(Walking(kids), (std::vector<bool>{true, true, true}));
}

TEST_F(Crossings, WalkersLandOnTheirWaypointsAndLeaveAtTheEnd) {
    auto walkers = Walkers<KidsAi>(1);
    KidsAi* kid = walkers[0].get();
    auto* anim = kid->gameObject()->AddComponent<Animator>();
    kid->anim = anim;
    kid->speed = 40.0f;  // two thirds of a unit a frame
    kid->active = true;
    Transform* me = kid->transform();
    // The waypoint at x = 5 is 0.6 away and a step is 40 / 60 = 0.67, so a full step would carry
    // the walker past it to about 4.93. It must stop at exactly 5 instead.
    me->SetPosition({5.6f, 0, 0});  // past the 0.5 of arrival, within one step

    Frame();
    EXPECT_TRUE(anim->GetBool("IsWalking"));
    EXPECT_EQ(me->position(), Vector3(5, 0, 0));
    kid->speed = 3.0f;
    Frame();
    EXPECT_EQ(kid->currentWaypoint, 1);
    // Heading only: it faces along the road's cross direction, upright.
    Advance(1.0f);
    Vector3 fwd = me->forward();
    EXPECT_NEAR(fwd.x, -1.0f, 0.05f);
    EXPECT_NEAR(fwd.y, 0.0f, 1e-4f);
    // From 5 to -10 is 15 units, which takes 5 s at speed 3, so the six seconds since the turn are
    // enough to arrive. Arrival is counted within 0.5 of the point, hence the tolerance on x
    // below.
    Advance(5.0f);
    EXPECT_FALSE(kid->active);
    EXPECT_EQ(kid->currentWaypoint, 0);
    EXPECT_NEAR(me->position().x, -10.0f, 0.5f);
    // The walker is still there shortly after it stops; it is removed some time later, within the
    // next three seconds.
    EXPECT_TRUE(walkers[0]);
    Advance(3.0f);
    EXPECT_FALSE(walkers[0]);
}

TEST_F(Crossings, TheFirstWalkerAcrossHandsTheBusBack) {
    auto* end = Make("KidsCutSceneEnd")->AddComponent<KidsCutSceneEnd>();
    end->cam = cam;
    end->schoolCrossing = true;
    cam->SetActive(true);
    Frame();
    // While the scene camera is active the driving camera's far plane is pulled in to 1. The
    // handover must put it back to 500, or the player would see almost nothing.
    EXPECT_FLOAT_EQ(vekCam->farClipPlane(), 1.0f);
    // No start scene runs in this test, so the frozen state is set up by hand for the end zone to
    // undo.
    busBody->SetKinematic(true);
    gh->GameplayPanel->SetActive(false);
    gh->Singal->SetActive(true);
    gh->signalTime->gameObject()->SetActive(false);
    traffic->DisableWaypointsInRadius({0, 0, 0}, 100);

    // However long the scene takes, only a walker ends it.
    Advance(30.0f);
    EXPECT_TRUE(busBody->isKinematic());
    end->OnTriggerEnter(*body);
    EXPECT_TRUE(busBody->isKinematic());

    GameObject* kid = Make("Kid");
    // The tag and a collider are enough: this kid has no walker component, yet it ends the scene.
    kid->tag = "Kid";
    auto* kidBox = kid->AddComponent<BoxCollider>();
    end->OnTriggerEnter(*kidBox);
    EXPECT_FALSE(busBody->isKinematic());
    EXPECT_TRUE(gh->GameplayPanel->activeSelf());
    EXPECT_FLOAT_EQ(vekCam->farClipPlane(), 500.0f);
    EXPECT_FALSE(traffic->IsWaypointDisabled(0, 1));
    EXPECT_FALSE(gh->Singal->activeSelf());
    EXPECT_TRUE(gh->Red->activeSelf());
    EXPECT_TRUE(gh->signalTime->gameObject()->activeSelf());
    // The scene camera is gone a frame after the handover, so the reference reads empty.
    Frame();
    EXPECT_FALSE(end->cam);

    // A later walker changes nothing.
    gh->GameplayPanel->SetActive(false);
    // Frozen again by hand, so that a second handover would show up as a freed bus or a visible
    // panel.
    busBody->SetKinematic(true);
    end->OnTriggerEnter(*kidBox);
    EXPECT_TRUE(busBody->isKinematic());
    EXPECT_FALSE(gh->GameplayPanel->activeSelf());
}

TEST_F(Crossings, LevelCrossingRingsAtOnceRunsTheTrainTwoSecondsLaterAndPlaysOnce) {
    auto* crossing = Make("TrainActivator")->AddComponent<TrainActivator>();
    auto* train = Make("train")->AddComponent<Animator>();
    // The animator starts disabled, so enabling it is what sets the train going.
    train->SetEnabled(false);
    crossing->train = train;
    crossing->trainStick1 = Make("trainStick1")->AddComponent<Animator>();
    crossing->trainStick2 = Make("trainStick2")->AddComponent<Animator>();
    crossing->ringsSound = Make("ringsSound")->AddComponent<AudioSource>();
    crossing->ringsSound->clip = Named("bells");
    crossing->TrainSound = Make("TrainSound")->AddComponent<AudioSource>();
    crossing->TrainSound->clip = Named("train");
    auto* approach = Make("ActiveTrainArea")->AddComponent<ActiveTrainArea>();

    // The approach zone sounds its cue on every arrival, unlike the crossing itself, which plays
    // once.
    Enter(approach);
    EXPECT_EQ(Generated(SoundType::TrainJunction), 1);
    Exit(approach);
    Enter(approach);
    EXPECT_EQ(Generated(SoundType::TrainJunction), 2);

    Enter(crossing);
    EXPECT_TRUE(crossing->ringsSound->isPlaying());
    EXPECT_TRUE(busBody->isKinematic());
    EXPECT_FALSE(gh->GameplayPanel->activeSelf());
    // 1.9 s and then 2.05 s in all, on either side of the two-second delay.
    Advance(1.9f);
    EXPECT_FALSE(train->enabled());
    EXPECT_FALSE(crossing->TrainSound->isPlaying());
    Advance(0.15f);
    EXPECT_TRUE(train->enabled());
    EXPECT_TRUE(crossing->TrainSound->isPlaying());

    // Once only: a second arrival rings nothing.
    crossing->ringsSound->Stop();
    Exit(crossing);
    Enter(crossing);
    EXPECT_FALSE(crossing->ringsSound->isPlaying());
    Advance(3.0f);

    // The train past: barriers up, the bus is the player's again.
    crossing->OpenStick();
    EXPECT_TRUE(crossing->trainStick1->GetTrigger("Open"));
    EXPECT_TRUE(crossing->trainStick2->GetTrigger("Open"));
    EXPECT_FALSE(busBody->isKinematic());
    EXPECT_TRUE(gh->GameplayPanel->activeSelf());
}

}  // namespace
