/*
 * Drives the road trigger zones by hand: a test puts a zone component on a new object, passes it
 * colliders of the bus or of a traffic car through Enter, Exit or direct OnTrigger calls, and
 * checks what changed in animators, panels, sound cues and shared game state. Frame and Advance
 * move the engine on, so a message that closes after 3 s can be checked at a chosen moment. The
 * bus has two colliders here, body and doorBox, and which of them enters or leaves decides several
 * results.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "game/road/RoadZones.h"
#include "game/road/ToolPlaza.h"
#include "zones_fixture.h"

using namespace engine;
using namespace busway;

namespace {

// Adds a traffic car to the common fixture, for zones that must tell the bus from other vehicles.
class Zones : public ZonesFixture {
protected:
    // Leaves the car's collider in carBox, because the OnTrigger methods take a collider and not
    // an object. Gravity is off so the car does not fall while frames run.
    GameObject* Car() {
        GameObject* car = Make("Car");
        car->tag = "Traffic";
        car->AddComponent<Rigidbody>()->useGravity = false;
        carBox = car->AddComponent<BoxCollider>(Vector3(0, 1, 0), Vector3(2, 2, 4));
        return car;
    }
    // Null until Car() has run and replaced by each further call, so a test must build its car
    // before using it.
    BoxCollider* carBox = nullptr;
};

TEST_F(Zones, TollGivesItsMessageOnceWhileEveryVehicleOpensTheBarrier) {
    GameObject* lane = Make("Lane0");
    auto* plaza = Make("ToolPlaza", &lane->transform())->AddComponent<ToolPlaza>();
    auto* barrier = Make("Barrier", &lane->transform())->AddComponent<Animator>();
    plaza->anim = barrier;
    GameObject* marks = Make("particles", &lane->transform());
    plaza->particles = {marks};
    Car();

    // A car first: the barrier lifts, nobody is told anything.
    plaza->OnTriggerEnter(*carBox);
    plaza->OnTriggerStay(*carBox);
    EXPECT_TRUE(barrier->GetBool("Open"));
    EXPECT_FALSE(barrier->GetBool("Close"));
    // Still false, so the car has not used up the one message that is kept for the bus.
    EXPECT_FALSE(plaza->oneTime);
    EXPECT_FALSE(gh->InstructionPanel->activeSelf());
    EXPECT_TRUE(marks->activeSelf());
    // Open and Close are two separate flags, and leaving must swap both: true and false become
    // false and true.
    plaza->OnTriggerExit(*carBox);
    EXPECT_FALSE(barrier->GetBool("Open"));
    EXPECT_TRUE(barrier->GetBool("Close"));

    // The bus is stopped dead on entry and told once, however long it stays.
    Frame();
    // The bus gets forward and turning speed first; the zero lengths below would prove nothing for
    // a bus already at rest.
    busBody->SetVelocity({0, 0, 12});
    busBody->SetAngularVelocity({0, 0.5f, 0});
    Enter(plaza);
    EXPECT_NEAR(glm::length(busBody->velocity()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(busBody->angularVelocity()), 0.0f, 1e-4f);
    plaza->OnTriggerStay(*body);
    // The second collider of the same bus reports its own stay, and the barrier must remain up for
    // it too.
    plaza->OnTriggerStay(*doorBox);
    EXPECT_TRUE(barrier->GetBool("Open"));
    EXPECT_EQ(gh->InstructionText->text, "PLEASE SLOW DOWN ON TOOL PLAZA");
    EXPECT_TRUE(gh->InstructionPanel->activeSelf());
    EXPECT_EQ(EffectChannel(), Cue(SoundType::CurrencyItemPurchase));
    EXPECT_FALSE(marks->activeSelf());

    // A car leaving while the bus is still in the lane drops the barrier; the bus's next step
    // lifts it again, without a second message.
    gh->InstructionText->text = "";
    plaza->OnTriggerExit(*carBox);
    EXPECT_FALSE(barrier->GetBool("Open"));
    plaza->OnTriggerStay(*body);
    EXPECT_TRUE(barrier->GetBool("Open"));
    // The text was emptied before the car left, so a repeated message would appear here as new
    // text. Comparing with the old sentence could not tell one message from two.
    EXPECT_EQ(gh->InstructionText->text, "");

    // The message closes itself after 3 s.
    Advance(3.1f);
    EXPECT_FALSE(gh->InstructionPanel->activeSelf());
}

// Two components share one zone object, the booth handling its markers and the gate its barrier.
// Since the handlers are called directly, each event has to be passed to both.
TEST_F(Zones, BoothsFollowTheBusInAndOut) {
    GameObject* zone = Make("CityToolBoth");
    auto* booth = zone->AddComponent<CityToolBoth>();
    auto* gate = zone->AddComponent<ToolBoth>();
    gate->stick = Make("Barrier")->AddComponent<Animator>();
    booth->parkingPoint = Make("parkingPoint", &zone->transform());
    // Hidden beforehand so that entering the zone has something to change.
    booth->parkingPoint->SetActive(false);
    booth->sprite = Make("sprite", &zone->transform());

    Enter(booth);
    Enter(gate);
    EXPECT_TRUE(booth->parkingPoint->activeSelf());
    EXPECT_FALSE(booth->sprite->activeSelf());
    EXPECT_TRUE(gate->stick->GetBool("Open"));
    // Its door box leaving first is not the bus leaving.
    booth->OnTriggerExit(*doorBox);
    gate->OnTriggerExit(*doorBox);
    EXPECT_TRUE(booth->parkingPoint->activeSelf());
    EXPECT_TRUE(gate->stick->GetBool("Open"));
    booth->OnTriggerExit(*body);
    gate->OnTriggerExit(*body);
    EXPECT_FALSE(booth->parkingPoint->activeSelf());
    // Leaving puts the parking point back but not the sprite, which was hidden on entry and stays
    // hidden.
    EXPECT_FALSE(booth->sprite->activeSelf());
    EXPECT_FALSE(gate->stick->GetBool("Open"));

    // A booth with its markers missing is simply quiet.
    auto* bare = Make("Bare")->AddComponent<CityToolBoth>();
    // Neither parkingPoint nor sprite is set here; the test passes when both calls return without
    // a crash.
    Enter(bare);
    Exit(bare);
}

// More than one flag may be set, and the first in the order Left, Right, ExitLeft, ExitRight,
// Forward wins. The cue numbers do not follow that order: Right gives 12 and ExitLeft gives 11, so
// the second case, with both set, expects 12.
TEST_F(Zones, DirectionsPlayTheFirstSetInTheirOrder) {
    struct Case {
        bool left, right, exitLeft, exitRight, forward;
        const char* expected;  // cue number, "" for silence
    };
    const Case cases[] = {
        {true, false, false, false, true, "10"},  {false, true, true, false, false, "12"},
        {false, false, true, true, true, "11"},   {false, false, false, true, true, "13"},
        {false, false, false, false, true, "14"}, {false, false, false, false, false, ""},
    };
    for (const Case& c : cases) {
        // Clears the channel so that a cue from the case before cannot pass for this one. The last
        // case expects silence and would otherwise still read 14.
        sm->SfxAudioSource->Stop();
        sm->SfxAudioSource->clip = nullptr;
        auto* zone = Make("GiveDirection")->AddComponent<GiveDirection>();
        zone->Left = c.left;
        zone->Right = c.right;
        zone->ExitLeft = c.exitLeft;
        zone->ExitRight = c.exitRight;
        zone->Forward = c.forward;
        Enter(zone);
        EXPECT_EQ(EffectChannel(), c.expected) << c.left << c.right << c.exitLeft << c.exitRight << c.forward;
    }
}

TEST_F(Zones, WarningsPlayOncePerEntryAndAgainOnTheNext) {
    auto* accident = Make("AccidentPopUp")->AddComponent<AccidentPopUp>();
    auto* announce = Make("Annoucment")->AddComponent<Annoucment>();
    announce->sound = SoundType::PoliceCheckpost;
    // This zone is not entered at all, so its sound must still count 0 at the end.
    auto* approach = Make("Other")->AddComponent<Annoucment>();
    approach->sound = SoundType::TrainJunction;

    Enter(accident);
    Enter(announce);
    EXPECT_EQ(gh->InstructionText->text, "ACCIDENT AHEAD! PLEASE SLOW DOWN");
    EXPECT_EQ(Generated(SoundType::Accident), 1);
    EXPECT_EQ(Generated(SoundType::PoliceCheckpost), 1);
    Advance(3.1f);
    EXPECT_FALSE(gh->InstructionPanel->activeSelf());

    Exit(accident);
    Exit(announce);
    Enter(accident);
    Enter(announce);
    // The count runs over the whole test: one from the first entry and one from this entry make 2.
    EXPECT_EQ(Generated(SoundType::PoliceCheckpost), 2);
    EXPECT_TRUE(gh->InstructionPanel->activeSelf());
    EXPECT_EQ(Generated(SoundType::TrainJunction), 0);

    // Traffic is not the bus.
    GameObject* car = Make("Car");
    car->tag = "Traffic";
    // This local hides the fixture's carBox, which is still null here because Car() was not
    // called.
    auto* carBox = car->AddComponent<BoxCollider>();
    announce->OnTriggerEnter(*carBox);
    EXPECT_EQ(Generated(SoundType::PoliceCheckpost), 2);
}

// Both zones write the same traffic density, so the order of entry matters: 5 after the first, 20
// after the second.
TEST_F(Zones, TrafficThinsAtFiveAndComesBackWithTheScenery) {
    auto* thin = Make("DecreaseTraffic")->AddComponent<DecreaseTraffic>();
    auto* scenery = Make("ActiveScene")->AddComponent<ActiveScene>();
    scenery->scene = Make("scene", &scenery->gameObject()->transform());
    scenery->scene->SetActive(false);
    auto* other = Make("DeactiveScene")->AddComponent<DeactiveScene>();
    other->Scene = Make("Scene");
    other->Scene->SetActive(false);

    Enter(thin);
    EXPECT_EQ(traffic->density(), 5);
    Enter(scenery);
    EXPECT_EQ(traffic->density(), 20);
    EXPECT_TRUE(scenery->scene->activeSelf());
    Enter(other);
    // In spite of its name the component switches its Scene on: it was hidden above and is active
    // after the entry.
    EXPECT_TRUE(other->Scene->activeSelf());
}

// The flag follows the body collider: the door box leaving changes nothing, the body leaving
// clears it.
TEST_F(Zones, ActivityAreaHoldsTheFlagWhileTheBusIsInside) {
    auto* area = Make("ActivityArea")->AddComponent<ActivityArea>();
    Enter(area);
    EXPECT_TRUE(gh->activityArea);
    area->OnTriggerExit(*doorBox);
    EXPECT_TRUE(gh->activityArea);
    area->OnTriggerExit(*body);
    EXPECT_FALSE(gh->activityArea);

    // Driving through again offers it again; once the activity has ended inside, never more.
    Enter(area);
    EXPECT_TRUE(gh->activityArea);
    gh->ActivityCompleted();
    area->OnTriggerExit(*body);
    Enter(area);
    EXPECT_FALSE(gh->activityArea);
    area->OnTriggerExit(*body);
    EXPECT_FALSE(gh->activityArea);
}

TEST_F(Zones, LeavesAreHiddenEveryTwentyFiveSecondsOnceSwitchedOn) {
    GameObject* leaves = Make("Leaves");
    leaves->AddComponent<ParticleSystem>();
    leaves->SetActive(false);
    gh->Leaves = leaves;
    auto* shed = bus->AddComponent<LeavesSystem>();
    // Disabled at the start because switching it on is the zone's task.
    shed->SetEnabled(false);
    auto* zone = Make("ActivateLeaves")->AddComponent<ActivateLeaves>();

    Enter(zone);
    EXPECT_TRUE(leaves->activeSelf());
    EXPECT_TRUE(shed->enabled());
    Advance(24.8f);
    EXPECT_TRUE(leaves->activeSelf());
    Advance(0.4f);
    EXPECT_FALSE(leaves->activeSelf());
    // Through the zone again: shown, and the same routine hides it at 50 s and 75 s.
    Exit(zone);
    Enter(zone);
    EXPECT_TRUE(leaves->activeSelf());
    // About 25.2 s have passed, so this reaches 49.6 s, just short of the second hiding; the next
    // 0.6 s goes past 50 s. The beat runs on from the first entry and is not restarted by the
    // second.
    Advance(24.4f);
    EXPECT_TRUE(leaves->activeSelf());
    Advance(0.6f);
    EXPECT_FALSE(leaves->activeSelf());
    leaves->SetActive(true);
    // From about 50.2 s to 75.2 s, past the third hiding.
    Advance(25.0f);
    EXPECT_FALSE(leaves->activeSelf());
    // Switched off, it leaves the effect alone.
    shed->SetEnabled(false);
    leaves->SetActive(true);
    // Longer than one 25 s interval, so a routine still running would have hidden the leaves at
    // least once.
    Advance(30.0f);
    EXPECT_TRUE(leaves->activeSelf());
}

// The volume is 1 - distance / 60, held at 0 beyond that: 15 units give 0.75, and 95 gives 0 and
// not a negative value.
TEST_F(Zones, FlareSoundFadesOutOverSixtyUnits) {
    GameObject* flares = Make("Flares");
    auto* fade = flares->AddComponent<EnableFlares>();
    fade->audio = flares->AddComponent<AudioSource>();
    struct Case {
        float distance, volume;
    };
    for (Case c : {Case{0, 1}, Case{15, 0.75f}, Case{30, 0.5f}, Case{60, 0}, Case{95, 0}}) {
        bus->transform().SetPosition({0, 0, 0});
        // 0.6 and 0.8 form a unit vector, so the length equals the distance: 15 becomes (9, 0,
        // 12). Using two axes also catches a fade that measures along just one.
        flares->transform().SetPosition({c.distance * 0.6f, 0, c.distance * 0.8f});
        Frame();
        EXPECT_NEAR(fade->audio->volume, c.volume, 1e-4f) << c.distance;
    }
    // Without a bus the volume is left as it was.
    gh->currentBus = nullptr;
    flares->transform().SetPosition({0, 0, 0});
    Frame();
    // The last case left 0. At distance 0 a working fade would write 1, so 0 shows that nothing
    // was written.
    EXPECT_NEAR(fade->audio->volume, 0.0f, 1e-4f);
}

}  // namespace
