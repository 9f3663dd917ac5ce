// What the driver sees from the seat of every bus, checked by casting sight lines from the eye
// through the bus's own triangles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/prefabs/Bus.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/CabinGauges.h"
#include "support/SceneFixture.h"

using namespace engine;
using namespace busway::content;

namespace {

struct Tri {
    Vector3 a, b, c;
    std::string owner;
};

// The first triangle the segment from `from` to `to` passes through (short of `to` itself).
const Tri* Blocker(const std::vector<Tri>& tris, Vector3 from, Vector3 to) {
    const Vector3 d = to - from;
    const float len = glm::length(d);
    const Vector3 dir = d / len;
    for (const Tri& t : tris) {
        Vector3 e1 = t.b - t.a, e2 = t.c - t.a, p = glm::cross(dir, e2);
        float det = glm::dot(e1, p);
        if (std::fabs(det) < 1e-9f) continue;
        Vector3 s = from - t.a;
        float u = glm::dot(s, p) / det;
        if (u < 0 || u > 1) continue;
        Vector3 q = glm::cross(s, e1);
        float v = glm::dot(dir, q) / det;
        if (v < 0 || u + v > 1) continue;
        float at = glm::dot(e2, q) / det;
        if (at > 1e-3f && at < len - 2e-3f) return &t;
    }
    return nullptr;
}

// The point of triangle abc nearest p (after Ericson, Real-Time Collision Detection 5.1.5).
Vector3 Nearest(const Tri& t, Vector3 p) {
    const Vector3 ab = t.b - t.a, ac = t.c - t.a, ap = p - t.a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return t.a;
    const Vector3 bp = p - t.b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return t.b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return t.a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - t.c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return t.c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return t.a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return t.b + (t.c - t.b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = 1.0f / (va + vb + vc);
    return t.a + ab * (vb * denom) + ac * (vc * denom);
}

class BusCabinView : public SceneFixture, public ::testing::WithParamInterface<int> {
protected:
    GameObject* bus = nullptr;
    Vector3 eye{0.0f};
    std::vector<Tri> solid;  // what hides the view: every opaque triangle shown as the bus is made

    void SetUp() override {
        SceneFixture::SetUp();
        bus = MakeBus(GetParam(), nullptr, {0, 0, 0}, 0);
        Frame();
        eye = bus->transform().Find("Cabin/CabinView")->position();
        for (MeshRenderer* r : bus->GetComponentsInChildren<MeshRenderer>()) {
            auto m = r->sharedMaterial();
            if (!r->mesh || (m && m->shader == Material::Shader::Transparent)) continue;
            // The needles are looked for, not looked through.
            if (r->gameObject()->name.find("NeedleMesh") != std::string::npos) continue;
            Matrix4 w = r->transform()->localToWorldMatrix();
            const Mesh& mesh = *r->mesh;
            for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                auto at = [&](size_t k) { return Vector3(w * Vector4(mesh.vertices[mesh.indices[i + k]], 1.0f)); };
                solid.push_back({at(0), at(1), at(2), r->gameObject()->name});
            }
        }
        ASSERT_GT(solid.size(), 1000u);
    }
};

TEST_P(BusCabinView, NothingOfTheBusComesWithinTheNearPlaneOfTheEye) {
    // Nearer than the camera's near plane a part is cut open on screen, whichever way it lies.
    const float nearPlane = Camera().nearClipPlane;
    for (const Tri& t : solid) {
        float d = glm::distance(Nearest(t, eye), eye);
        ASSERT_GE(d, nearPlane) << t.owner << " reaches within " << d << " m of the eye";
    }
}

TEST_P(BusCabinView, TheRoadAheadShowsThroughTheWindscreen) {
    // The lane straight ahead from a few metres out, and the kerb side of it.
    for (float ahead : {10.0f, 20.0f, 40.0f})
        for (float side : {0.0f, 2.5f}) {
            Vector3 road(eye.x + side, 0.02f, eye.z + ahead);
            const Tri* t = Blocker(solid, eye, road);
            EXPECT_EQ(t, nullptr) << "road " << ahead << " m ahead, " << side << " m right, hidden by " << (t ? t->owner : "");
        }
}

TEST_P(BusCabinView, NeedlesStayInSightOverTheirWholeDial) {
    struct Dial {
        const char* needle;
        float from, to;  // the sweep, degrees
    } dials[] = {
        {"Cabin/Gauges/SpeedNeedle", busway::CabinGauges::SpeedAngle(0, 1), busway::CabinGauges::SpeedAngle(1, 1)},
        {"Cabin/Gauges/FuelNeedle", busway::CabinGauges::FuelAngle(0, 1), busway::CabinGauges::FuelAngle(1, 1)},
    };
    for (const Dial& d : dials) {
        Transform* pivot = bus->transform().Find(d.needle);
        ASSERT_NE(pivot, nullptr) << d.needle;
        const Mesh& mesh = *pivot->GetChild(0)->gameObject()->GetComponent<MeshRenderer>()->mesh;
        Vector3 tip(0.0f);
        for (const Vector3& v : mesh.vertices)
            if (v.y > tip.y) tip = Vector3(0, v.y, v.z);
        for (int i = 0; i <= 8; ++i) {
            float a = d.from + (d.to - d.from) * float(i) / 8.0f;
            pivot->localRotation = Euler(0, 0, a);
            // The tip, and the mark it points at on the dial's face just behind it.
            for (float back : {0.0f, 0.012f}) {
                Vector3 at = pivot->GetChild(0)->TransformPoint(tip + Vector3(0, 0, back));
                const Tri* t = Blocker(solid, eye, at);
                EXPECT_EQ(t, nullptr) << d.needle << " at " << a << " degrees, " << (back > 0 ? "its mark" : "its tip")
                                      << " hidden by " << (t ? t->owner : "");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllModels, BusCabinView, ::testing::Range(0, 5));

}  // namespace
