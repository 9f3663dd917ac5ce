/*
 * Checks the figures used as passengers and drivers: that animator triggers and bools lead to the
 * named states, that the legacy clip player moves the legs too, that looks differ between
 * variants, and that meshes are shared within one look. The tests build a person with one of the
 * Make calls, run simulated frames where movement matters, and read parts below Model/Hips, so the
 * skeleton's names and axes are part of what they fix.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "content/prefabs/People.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "support/SceneFixture.h"

using namespace engine;
using namespace busway::content;

namespace {

Transform* Part(GameObject* person, const std::string& path) { return person->transform().Find("Model/Hips/" + path); }

class People : public SceneFixture {};

TEST_F(People, PassengerReachesEachStateOnItsTrigger) {
    GameObject* p = MakePassenger(3, nullptr, {0, 0, 0}, 0);
    Frame();
    auto* anim = p->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    Transform* hips = p->transform().Find("Model/Hips");
    Transform* leg = Part(p, "LegL");
    const float standingHips = hips->localPosition.y;
    EXPECT_EQ(anim->currentState(), "Idle");

    // Walking swings the legs both ways; sitting bends them forward and lowers the hips.
    anim->SetTrigger("Walk");
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 60; ++i) {
        Frame();
        // The leg hangs along its local -Y, so the z of that vector after rotation is the forward
        // swing: 0 hanging straight, 0.5 at 30 degrees, 1 level. The 0.3 limits below mean about
        // 17 degrees each way.
        float x = (leg->localRotation * Vector3(0, -1, 0)).z;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    EXPECT_EQ(anim->currentState(), "Walk");
    EXPECT_LT(lo, -0.3f);
    EXPECT_GT(hi, 0.3f);

    anim->SetTrigger("Sit");
    Advance(1.0f);
    EXPECT_EQ(anim->currentState(), "Sit");
    EXPECT_GT((leg->localRotation * Vector3(0, -1, 0)).z, 0.9f) << "thigh points forward";
    EXPECT_LT(hips->localPosition.y, standingHips - 0.3f);

    anim->SetTrigger("Idle");
    Advance(0.5f);
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_NEAR(hips->localPosition.y, standingHips, 0.01f);
}

TEST_F(People, RepeatedTriggerDoesNotLingerIntoTheNextState) {
    GameObject* p = MakePassenger(0, nullptr, {0, 0, 0}, 0);
    auto* anim = p->GetComponent<Animator>();
    Frame();
    // Were this trigger left pending, it would pull the figure back to Idle after Walk starts; the
    // half second leaves time for that to show.
    anim->SetTrigger("Idle");  // already idle
    Frame();
    anim->SetTrigger("Walk");
    Advance(0.5f);
    EXPECT_EQ(anim->currentState(), "Walk");
}

TEST_F(People, LegacyWalkClipMovesTheLegs) {
    GameObject* p = MakePassenger(5, nullptr, {0, 0, 0}, 0);
    // With the Animator off, movement of the leg can be credited to the legacy clip.
    p->GetComponent<Animator>()->SetEnabled(false);
    auto* legacy = p->GetComponent<Animation>();
    ASSERT_NE(legacy, nullptr);
    ASSERT_TRUE(legacy->Play("walk"));
    Transform* leg = Part(p, "LegR");
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
        Frame();
        // Rounded to quarters so that jitter doesn't count as movement: 0.3 becomes 1, -0.3
        // becomes -1. A still leg would leave one value.
        seen.insert(int(std::round((leg->localRotation * Vector3(0, -1, 0)).z * 4)));
    }
    EXPECT_GE(seen.size(), 3u);
    EXPECT_TRUE(legacy->IsPlaying("walk")) << "the clip loops";
}

TEST_F(People, ModelsFaceForwardAndLookDifferent) {
    std::set<std::tuple<float, float, float>> shirts;
    for (int v = 0; v < PassengerVariantCount(); ++v) {
        GameObject* p = MakePassenger(v, nullptr, {float(v), 0, 0}, 0);
        auto* torso = Part(p, "Torso")->gameObject()->GetComponent<MeshRenderer>();
        ASSERT_NE(torso, nullptr);
        // The last vertex colour of the torso mesh stands for the shirt.
        const Color c = torso->mesh->colors.back();
        shirts.insert({c.r, c.g, c.b});
        // Feet point along +Z, the way an agent walks.
        const Bounds& shoe = Part(p, "LegL/ShinL")->gameObject()->GetComponent<MeshRenderer>()->mesh->bounds();
        // The mesh must reach over 0.05 further ahead than behind: a toe at 0.20 with a heel at
        // -0.10 passes.
        EXPECT_GT(shoe.max.z, -shoe.min.z + 0.05f) << v;
    }
    EXPECT_GE(shirts.size(), 8u);
}

TEST_F(People, FiguresOfOneLookShareTheirMeshes) {
    auto mesh = [](GameObject* p, const char* part) { return Part(p, part)->gameObject()->GetComponent<MeshRenderer>()->mesh; };
    GameObject* a = MakeSeatedPassenger(2, nullptr, {0, 0, 0}, 0);
    // Variant numbers wrap round, so 2 plus the count is look 2 again.
    GameObject* b = MakeSeatedPassenger(2 + PassengerVariantCount(), nullptr, {1, 0, 0}, 0);
    GameObject* walker = MakePassenger(2, nullptr, {2, 0, 0}, 0);
    GameObject* other = MakeSeatedPassenger(3, nullptr, {3, 0, 0}, 0);
    for (const char* part : {"Torso", "Head", "ArmL", "LegL/ShinL"}) {
        EXPECT_EQ(mesh(a, part), mesh(b, part)) << part;
        EXPECT_EQ(mesh(a, part), mesh(walker, part)) << part;
        EXPECT_NE(mesh(a, part), mesh(other, part)) << part;
    }
    EXPECT_EQ(mesh(a, "ArmL"), mesh(a, "ArmR"));
    // The driver's uniform is a look of its own.
    GameObject* driver = MakeDriver(nullptr, {4, 0, 0}, 0);
    EXPECT_NE(mesh(driver, "Torso"), mesh(a, "Torso"));
}

TEST_F(People, DriverFollowsItsParameters) {
    GameObject* d = MakeDriver(nullptr, {0, 0, 0}, 0);
    Frame();
    auto* anim = d->GetComponent<Animator>();
    GameObject* remote = Part(d, "ArmR/Remote")->gameObject();
    EXPECT_FALSE(remote->activeSelf());

    struct Step {
        const char* what;
        bool waving, walking, texting;
        const char* state;
    };
    const Step steps[] = {
        {"waving at the start", true, false, false, "Wave"},
        {"walking while waving", true, true, false, "Walk"},
        {"walking on", false, true, false, "Walk"},
        {"stopped at the door", false, false, false, "Idle"},
        {"the remote gesture", false, false, true, "Text"},
    };
    // One animator runs through all the steps, so a step starts from the state the last one left.
    // Walking wins when both bools are set.
    for (const Step& s : steps) {
        anim->SetBool("IsWaving", s.waving);
        anim->SetBool("IsWalking", s.walking);
        if (s.texting) anim->SetTrigger("IsTexting");
        Advance(0.2f);
        EXPECT_EQ(anim->currentState(), s.state) << s.what;
    }
    Advance(2.0f);
    EXPECT_EQ(anim->currentState(), "Idle") << "the gesture ends by itself";
}

TEST_F(People, SeatedFigureSitsOnTheGivenPoint) {
    GameObject* s = MakeSeatedPassenger(2, nullptr, {1, 0.9f, 2}, 0);
    Frame();
    Vector3 hips = s->transform().Find("Model/Hips")->position();
    // The given point is where the hips go, not the feet.
    EXPECT_NEAR(hips.y, 0.9f, 0.01f);
    EXPECT_EQ(s->GetComponent<Animator>(), nullptr);
}

}  // namespace
