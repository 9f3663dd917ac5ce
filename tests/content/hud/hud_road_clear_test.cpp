#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../../support/SceneFixture.h"
#include "content/Scenes.h"
#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/sdk/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/level/GameHandler.h"
#include "game/state/SaveData.h"

using namespace engine;

namespace {

GameObject* Deep(Transform* t, const std::string& name) {
    if (t->gameObject()->name == name) return t->gameObject();
    for (Transform* c : t->children())
        if (GameObject* g = Deep(c, name)) return g;
    return nullptr;
}

GameObject* Named(const std::string& name) {
    for (Scene* s : Engine::Get().loadedScenes())
        for (GameObject* r : s->GetRootGameObjects())
            if (GameObject* g = Deep(&r->transform(), name)) return g;
    return nullptr;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The screen box of world points seen by the camera; empty when none is in front of it.
std::vector<Rect> BoxOf(const Camera& cam, const std::vector<Vector3>& pts) {
    Vector2 lo(1e30f), hi(-1e30f);
    bool any = false;
    for (Vector3 p : pts) {
        Vector3 s = cam.WorldToScreenPoint(p);
        if (s.z <= 0.1f) continue;
        any = true;
        lo = glm::min(lo, Vector2(s));
        hi = glm::max(hi, Vector2(s));
    }
    if (!any) return {};
    return {Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y)};
}

class RoadClear : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Input::SetScreenSize(1920, 1080);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Input::SetScreenSize(1280, 720);
    }
    // What must stay in view: the bus (seen from outside) and its lane for 60 units ahead, as
    // thin slices so that the narrowing lane keeps its shape on screen. From the driver's seat
    // the first metres lie under the dashboard.
    struct Clear {
        std::vector<Rect> bus, lane;
    };
    Clear KeepClear(const Camera& cam, int mode) {
        VehicleController* v = VehicleController::activePlayerVehicle.get();
        Transform* t = v->transform();
        auto* box = v->gameObject()->GetComponent<BoxCollider>();
        Clear out;
        Vector3 c = box->center(), h = box->size() * 0.5f;
        if (mode != 1) {
            std::vector<Vector3> corners;
            for (int i = 0; i < 8; ++i)
                corners.push_back(t->TransformPoint(c + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z)));
            out.bus = BoxOf(cam, corners);
        }
        Vector3 fwd = t->forward(), right = t->right();
        Vector3 nose = t->position() + fwd * (c.z + h.z);
        nose.y = t->position().y;
        for (float d = mode == 1 ? 8.0f : 0.0f; d < 60.0f; d += 4.0f) {
            std::vector<Vector3> slice;
            for (float s : {-2.0f, 2.0f})
                for (float e : {d, d + 4.0f}) slice.push_back(nose + fwd * e + right * s);
            for (const Rect& r : BoxOf(cam, slice)) out.lane.push_back(r);
        }
        return out;
    }
};

}  // namespace

// The passenger's words and answer buttons, the reply, the option wheel and the ready-to-drive
// hint may be up while the bus is driven: none may stand over the bus or the lane ahead, seen
// from behind, from the driver's seat or from above.
TEST_F(RoadClear, TalkWheelAndHintLeaveTheBusAndTheLaneAheadInView) {
    busway::content::RegisterAllScenes();
    SceneManager::LoadScene("CourtesyModeNew");
    Frame();
    Advance(26.0f);  // the intro and the bus check are over; the option wheel is open
    ASSERT_TRUE(VehicleController::activePlayerVehicle);
    GameObject* wheel = Named("WheelInput");
    ASSERT_TRUE(wheel && wheel->activeInHierarchy());
    auto* chase = FindObjectOfType<VehicleCamera>();
    ASSERT_NE(chase, nullptr);
    Camera* cam = chase->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);

    const char* shown[] = {"bg", "PassengerDemand", "PositiveResponseBtn", "NegativeResponseBtn", "PassengerCommentObject",
                           "tutorailPanel"};
    for (const char* n : shown) {
        GameObject* g = Named(n);
        ASSERT_NE(g, nullptr) << n;
        g->SetActive(true);
    }
    // The hint stands only while the bus does (it goes as the bus moves off): it keeps off the
    // bus; the rest keeps off the lane ahead too.
    struct Checked {
        const char* name;
        bool lane;
    };
    const Checked checked[] = {{"bg", true},          {"PassengerDemand", true}, {"PositiveResponseBtn", true},
                               {"NegativeResponseBtn", true}, {"PassengerCommentObject", true}, {"Wheel", true},
                               {"tutorailPanel", false}};
    for (int mode : {0, 1, 5}) {
        SCOPED_TRACE("camera mode " + std::to_string(mode));
        chase->cameraMode = mode;
        Advance(1.0f);
        auto clear = KeepClear(*cam, mode);
        ASSERT_GE(clear.lane.size(), 4u) << "the lane ahead is in view";
        EXPECT_EQ(clear.bus.empty(), mode == 1) << "the bus is in view from outside";
        for (const Checked& c : checked) {
            GameObject* g = Named(c.name);
            ASSERT_NE(g, nullptr) << c.name;
            if (!g->activeInHierarchy()) continue;
            Rect r = g->GetComponent<RectTransform>()->ScreenRect();
            std::vector<Rect> keep = clear.bus;
            if (c.lane) keep.insert(keep.end(), clear.lane.begin(), clear.lane.end());
            for (const Rect& k : keep)
                EXPECT_FALSE(Overlap(r, k)) << c.name << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height
                                            << " covers " << k.x << "," << k.y << " " << k.width << "x" << k.height;
        }
    }
}

// The passenger's words and answers take no key from under the driver's thumb, and leave room
// for an instruction at the top.
TEST_F(RoadClear, TalkLeavesEveryControlFree) {
    busway::content::RegisterAllScenes();
    SceneManager::LoadScene("CourtesyModeNew");
    Frame();
    Advance(26.0f);
    std::vector<GameObject*> talk;
    for (const char* n : {"bg", "PositiveResponseBtn", "NegativeResponseBtn", "PassengerCommentObject", "InstructionPanel"}) {
        GameObject* g = Named(n);
        ASSERT_NE(g, nullptr) << n;
        g->SetActive(true);
        if (std::string(n) != "InstructionPanel") talk.push_back(g);
    }
    Frame();
    std::vector<GameObject*> others;
    std::function<void(Transform*)> walk = [&](Transform* t) {
        GameObject* g = t->gameObject();
        if (!g->activeInHierarchy()) return;
        for (GameObject* own : talk)
            if (g == own) return;
        bool control = g->GetComponent<Button>() || g->GetComponent<PointerArea>();
        if ((control && g->name != "Touchpad") || g->name == "InstructionPanel" || g->name == "Wheel") others.push_back(g);
        for (Transform* c : t->children()) walk(c);
    };
    GameObject* canvas = Named("Canvas");
    ASSERT_NE(canvas, nullptr);
    walk(&canvas->transform());
    ASSERT_GT(others.size(), 10u);
    for (GameObject* t : talk)
        for (GameObject* o : others)
            EXPECT_FALSE(Overlap(t->GetComponent<RectTransform>()->ScreenRect(), o->GetComponent<RectTransform>()->ScreenRect()))
                << t->name << " / " << o->name;
}

// The hint tells how to move off, and goes once the bus does.
TEST_F(RoadClear, ReadyToDriveHintGoesAsTheBusMovesOff) {
    busway::content::RegisterAllScenes();
    SceneManager::LoadScene("CourtesyModeNew");
    Frame();
    Advance(26.0f);
    VehicleController* v = VehicleController::activePlayerVehicle.get();
    ASSERT_NE(v, nullptr);
    GameObject* hint = Named("tutorailPanel");
    ASSERT_NE(hint, nullptr);
    hint->SetActive(true);
    Advance(0.5f);
    EXPECT_TRUE(hint->activeSelf()) << "a standing bus keeps it";
    v->HoldInput(VehicleController::Control::Gas, 1.0f, 2.0f);
    Advance(2.0f);
    EXPECT_GT(v->speed, 3.0f);
    EXPECT_FALSE(hint->activeSelf());
}
