// The frame passes skip components with nothing to do (no per-frame hooks, no delayed calls, no
// routines, hidden). Work that arrives later, from outside, must still be picked up.
#include <string>
#include <vector>

#include "support/SceneFixture.h"

using namespace engine;

namespace {
// Overrides no per-frame hook, so the passes have no reason to visit it until a delayed call or
// routine is added.
struct Idle : Component {
    int calls = 0, steps = 0;
    void Call() { ++calls; }
    // Waits before it counts, so starting it adds nothing and each later frame adds one.
    Routine Steps() {
        for (;;) {
            co_await NextFrame{};
            ++steps;
        }
    }
};

struct Counter : Component {
    int starts = 0, updates = 0, fixed = 0, late = 0;
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixed; }
    void LateUpdate() override { ++late; }
};
}  // namespace

class IdleComponents : public SceneFixture {};

TEST_F(IdleComponents, DelayedCallsAndRoutinesAddedLaterRun) {
    auto* idle = Make("idle")->AddComponent<Idle>();
    Advance(1.0f);  // long enough for the passes to have dropped it

    idle->Invoke(&Idle::Call, 0.5f);
    // Counted from here, the single call is due at 0.5 s and the repeats at 1 s and 2 s: one call
    // by 0.6 s, two by 1.6 s.
    idle->InvokeRepeating(&Idle::Call, 1.0f, 1.0f);
    Advance(0.6f);
    EXPECT_EQ(idle->calls, 1);
    Advance(1.0f);
    EXPECT_EQ(idle->calls, 2);
    idle->CancelInvoke();

    idle->StartCoroutine(idle->Steps());
    Advance(10.0f / 60.0f);
    EXPECT_EQ(idle->steps, 10);
    idle->StopAllCoroutines();
    Advance(0.5f);
    idle->StartCoroutine(idle->Steps());  // again after its list ran empty
    Advance(5.0f / 60.0f);
    // Ten steps from before plus five frames now; the half second after the stop added none.
    EXPECT_EQ(idle->steps, 15);
}

TEST_F(IdleComponents, HiddenThenShownComponentsResumeEveryHookAndStartOnce) {
    GameObject* go = Make("c");
    go->SetActive(false);
    auto* c = go->AddComponent<Counter>();
    Advance(0.5f);
    EXPECT_EQ(c->starts + c->updates + c->fixed + c->late, 0);

    go->SetActive(true);
    Advance(0.5f);
    EXPECT_EQ(c->starts, 1);
    // Half a second at 60 frames per second is 30 frames, so no frame is lost between showing the
    // object and its first Update.
    EXPECT_EQ(c->updates, 30);
    EXPECT_EQ(c->late, 30);
    EXPECT_GT(c->fixed, 0);

    c->SetEnabled(false);
    int before = c->updates;
    Advance(0.5f);
    EXPECT_EQ(c->updates, before);
    c->SetEnabled(true);
    Advance(0.5f);
    EXPECT_EQ(c->updates, before + 30);
    EXPECT_EQ(c->starts, 1);
}

TEST_F(IdleComponents, DestroyingEarlierComponentsKeepsLaterOnesTicking) {
    std::vector<GameObject*> doomed;
    // Made first so that they come before the two watched components; removing them must not make
    // a pass skip or lose what follows.
    for (int i = 0; i < 5; ++i) doomed.push_back(Make("d" + std::to_string(i)));
    for (GameObject* d : doomed) d->AddComponent<Counter>();
    auto* idle = Make("idle")->AddComponent<Idle>();
    auto* c = Make("c")->AddComponent<Counter>();
    Advance(0.2f);

    for (GameObject* d : doomed) Destroy(d);
    // Destroy acts at the end of a frame, so this one clears the objects before new work is added.
    Frame();
    idle->Invoke(&Idle::Call, 0.1f);
    int before = c->updates;
    Advance(0.5f);
    EXPECT_EQ(idle->calls, 1);
    EXPECT_EQ(c->updates, before + 30);
}
