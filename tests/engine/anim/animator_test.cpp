/*
 * Runs animators through simulated time and compares the poses, states and parameters they reach.
 * The fixture hangs a controller on an object; a test then sets triggers or bools, lets Advance or
 * Frame run the scene, and reads back the transform the clip moves. Expected poses follow from
 * clip length and elapsed time, with a few degrees or units of slack where the check falls in
 * mid-motion. The last test drives the older Animation component, which plays clips by name
 * without a controller.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

class AnimatorTest : public SceneFixture {
protected:
    // Degrees the door has turned from its closed rotation.
    float Swing(GameObject* door) { return Angle(door->transform().localRotation, Quaternion(1, 0, 0, 0)); }
    // The component exists before it has a controller, so call this before running any frame. The
    // object owns the animator; the returned pointer is only for use while the object lives.
    Animator* AnimatorOn(GameObject* go, AnimatorControllerRef c) {
        auto* a = go->AddComponent<Animator>();
        a->controller = std::move(c);
        return a;
    }
};

}  // namespace

TEST_F(AnimatorTest, DoorSwingsOpenOnOpenAndShutsOnClose) {
    GameObject* door = Make("FrontDoor");
    Animator* a = AnimatorOn(door, DoorSwingClip(&door->transform(), 90, 1.0f));
    Advance(0.5f);
    // Half a second without a trigger shows that the door does not open by itself.
    EXPECT_EQ(a->currentState(), "Closed");
    EXPECT_NEAR(Swing(door), 0, 0.01f);

    a->SetTrigger("Open");
    Advance(0.5f);
    // The state takes its new name when the swing starts, not when it ends: the door is only half
    // way here.
    EXPECT_EQ(a->currentState(), "Open");
    EXPECT_FALSE(a->GetTrigger("Open"));  // used up by the transition
    // Half of a 1 s swing through 90 degrees is 45. The slack of 3 degrees is about a thirtieth of
    // a second of turning, room for the frame that takes up the trigger.
    EXPECT_NEAR(Swing(door), 45, 3);
    Advance(1.0f);
    EXPECT_NEAR(Swing(door), 90, 0.01f);
    // Swing gives an angle without a sign, so this checks the direction: the door's forward axis
    // must end on +x. A turn of -90 degrees would give a dot product of -1.
    EXPECT_NEAR(glm::dot(door->transform().localRotation * Vector3(0, 0, 1), Vector3(1, 0, 0)), 1, 1e-4f);

    a->SetTrigger("Close");
    Advance(1.2f);
    EXPECT_EQ(a->currentState(), "Closed");
    EXPECT_NEAR(Swing(door), 0, 0.01f);
}

TEST_F(AnimatorTest, InterruptedSwingTurnsBackFromWhereItIs) {
    GameObject* door = Make("FrontDoor");
    Animator* a = AnimatorOn(door, DoorSwingClip(&door->transform(), 90, 1.0f));
    Frame();
    a->SetTrigger("Open");
    Advance(0.5f);
    float mid = Swing(door);
    a->SetTrigger("Close");
    Frame();
    // One frame after Close the door must still be near the 45 degrees it had reached. A closing
    // clip begun at its first key would jump to 90.
    EXPECT_NEAR(Swing(door), mid, 3);
    // From about 45 degrees the way back takes about 0.5 s, so 0.6 s is enough, though a full
    // swing needs 1 s.
    Advance(0.6f);
    EXPECT_NEAR(Swing(door), 0, 0.01f);
}

TEST_F(AnimatorTest, BarrierFollowsItsBools) {
    GameObject* arm = Make("Stick");
    Animator* a = AnimatorOn(arm, BarrierController(&arm->transform(), 80, 0.5f));
    struct Step {
        bool open, close;
        float angle;
    };
    // The rows run in order on one animator, each starting from the pose the last one left. The
    // fourth raises the arm again so that the fifth can show it falling when Open alone is
    // cleared.
    const Step steps[] = {
        {false, false, 0},  // rest
        {true, false, 80},  // the plaza's stay sets Open and clears Close
        {true, true, 0},    // Close wins
        {true, false, 80},
        {false, false, 0},  // the booth only clears Open
    };
    for (const Step& s : steps) {
        a->SetBool("Open", s.open);
        a->SetBool("Close", s.close);
        // Twice the 0.5 s swing, so the arm is at rest when measured.
        Advance(1.0f);
        EXPECT_NEAR(Swing(arm), s.angle, 0.01f) << "Open=" << s.open << " Close=" << s.close;
        // A bool keeps its value after the transition it causes, unlike a trigger.
        EXPECT_EQ(a->GetBool("Open"), s.open);
    }
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsPoseAndParameters) {
    GameObject* door = Make("FrontDoor");
    Animator* a = AnimatorOn(door, DoorSwingClip(&door->transform(), 90, 1.0f));
    Frame();
    a->SetTrigger("Open");
    // Stops the door in mid-swing, near 27 degrees, so that any further movement would show.
    Advance(0.3f);
    a->SetEnabled(false);
    float held = Swing(door);
    a->SetTrigger("Close");
    Advance(2.0f);
    EXPECT_FLOAT_EQ(Swing(door), held);
    EXPECT_TRUE(a->GetTrigger("Close"));  // waits for the animator
    a->SetEnabled(true);
    Advance(2.0f);
    EXPECT_EQ(a->currentState(), "Closed");
    EXPECT_NEAR(Swing(door), 0, 0.01f);
}

TEST_F(AnimatorTest, BlinkingLampLoops) {
    GameObject* indicator = Make("LeftIndicator");
    GameObject* lamp = Make("Lamp", &indicator->transform());
    // The animator sits on the parent, because the clip switches the lamp object itself on and
    // off.
    AnimatorOn(indicator, LoopController(BlinkClip(lamp, 0.4f)));
    std::vector<bool> seen;
    Advance(0.05f);  // sample between the switches, a quarter period apart
    // Samples fall at 0.05, 0.15, 0.25 and 0.35 s of each 0.4 s period: two in the lit half, two
    // in the dark one.
    for (int i = 0; i < 8; ++i) {
        seen.push_back(lamp->activeSelf());
        Advance(0.1f);
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false, false, true, true, false, false}));
}

TEST_F(AnimatorTest, ColourBlinkAndSlidingPanel) {
    Color seen = Color::black();
    GameObject* lampObj = Make("Item");
    AnimatorOn(lampObj, LoopController(BlinkColorClip([&](Color c) { seen = c; }, Color::green(), Color::white(), 1.0f)));
    GameObject* panel = Make("PassengerInfo");
    Animator* slide = AnimatorOn(panel, SlidePanelController(&panel->transform(), {-500, 0, 0}, {0, 0, 0}, 0.4f));
    // 0.25 s lies in the first half of the 1 s blink and 0.75 s, after the next Advance, in the
    // second. The panel stays at its hidden place until triggered.
    Advance(0.25f);
    EXPECT_EQ(seen, Color::green());
    EXPECT_FLOAT_EQ(panel->transform().localPosition.x, -500);
    slide->SetTrigger("Open");
    Advance(0.5f);
    EXPECT_EQ(seen, Color::white());
    EXPECT_FLOAT_EQ(panel->transform().localPosition.x, 0);
    slide->SetTrigger("Close");
    Advance(0.5f);
    EXPECT_EQ(slide->currentState(), "Hidden");
    EXPECT_FLOAT_EQ(panel->transform().localPosition.x, -500);
}

TEST_F(AnimatorTest, ExitTimeAnyStateAndEvents) {
    GameObject* go = Make("Train");
    int arrived = 0;
    auto run = std::make_shared<AnimationClip>("Run");
    run->AddPosition(&go->transform(), {{0, {0, 0, 0}}, {2, {0, 0, 100}}});
    // The event sits on the clip's very end, where the exit transition also leaves Run; it must
    // still fire, and just once.
    run->AddEvent(2.0f, [&] { ++arrived; });
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle");
    c->AddState("Run", run);
    c->AddState("Gone");
    c->AddTriggerTransition(AnimatorController::AnyState, "Run", "Go");
    // The 1.0 is a share of the clip, not seconds: one second after Go the state is still Run,
    // half way along its 2 s.
    c->AddExitTransition("Run", "Gone", 1.0f);
    Animator* a = AnimatorOn(go, c);
    Advance(0.5f);
    EXPECT_EQ(a->currentState(), "Idle");
    a->SetTrigger("Go");
    Advance(1.0f);
    EXPECT_EQ(a->currentState(), "Run");
    EXPECT_NEAR(go->transform().localPosition.z, 50, 2);
    Advance(1.5f);
    EXPECT_EQ(a->currentState(), "Gone");
    EXPECT_EQ(arrived, 1);
    // Gone has no clip, so the object stays where Run left it.
    EXPECT_FLOAT_EQ(go->transform().localPosition.z, 100);
}

TEST_F(AnimatorTest, LegacyPlayerLoopsWalkAndEndsOneShotClips) {
    GameObject* cow = Make("Cow");
    GameObject* leg = Make("Leg", &cow->transform());
    auto walk = std::make_shared<AnimationClip>("walk", 0, true);
    walk->AddEulerRotation(&leg->transform(), {{0, {-20, 0, 0}}, {0.5f, {20, 0, 0}}, {1, {-20, 0, 0}}});
    int steps = 0;
    walk->AddEvent(0.5f, [&] { ++steps; });
    auto moo = std::make_shared<AnimationClip>("moo");
    moo->AddScale(&cow->transform(), {{0, {1, 1, 1}}, {0.5f, {1, 1.2f, 1}}});
    auto* anim = cow->AddComponent<Animation>();
    anim->AddClip(walk);
    anim->AddClip(moo);

    EXPECT_FALSE(anim->Play("run"));
    EXPECT_TRUE(anim->Play("walk"));
    // The 1 s walk passes its 0.5 s event at 0.5, 1.5 and 2.5 s, hence three steps. At 3.25 s the
    // leg is midway between -20 and 20 degrees.
    Advance(3.25f);
    EXPECT_TRUE(anim->IsPlaying("walk"));
    EXPECT_EQ(steps, 3);
    EXPECT_NEAR(leg->transform().localEulerAngles().x, 0, 1.5f);  // a quarter into a stride

    anim->Play("moo");
    EXPECT_FALSE(anim->IsPlaying("walk"));
    Advance(0.7f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(cow->transform().localScale.y, 1.2f);  // holds the last pose
}
