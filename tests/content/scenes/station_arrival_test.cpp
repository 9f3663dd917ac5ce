#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/prefabs/Bus.h"
#include "content/world/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/sdk/Analytics.h"
#include "game/level/GameHandler.h"
#include "game/passengers/PassengerAI.h"
#include "game/modes/CareerMap.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// A box with its own axes: the bus, a zone, a pillar.
struct Box {
    Vector3 centre{0.0f};
    Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 half{0.0f};
};

bool Overlap(const Box& a, const Box& b) {
    std::vector<Vector3> axes(a.axis, a.axis + 3);
    axes.insert(axes.end(), b.axis, b.axis + 3);
    for (const Vector3& u : a.axis)
        for (const Vector3& v : b.axis)
            if (glm::length(glm::cross(u, v)) > 1e-4f) axes.push_back(glm::normalize(glm::cross(u, v)));
    Vector3 d = b.centre - a.centre;
    for (const Vector3& l : axes) {
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) ra += std::abs(glm::dot(a.axis[i], l)) * a.half[i];
        for (int i = 0; i < 3; ++i) rb += std::abs(glm::dot(b.axis[i], l)) * b.half[i];
        if (std::abs(glm::dot(d, l)) > ra + rb) return false;
    }
    return true;
}

Box BoxOf(const BoxCollider& c) {
    const Transform* t = c.transform();
    Box b;
    b.centre = t->TransformPoint(c.center());
    for (int i = 0; i < 3; ++i) b.axis[i] = t->rotation() * b.axis[i];
    b.half = c.size() * t->lossyScale() * 0.5f;
    return b;
}

Box BoxOf(const MeshRenderer& r) {
    const Transform* t = r.transform();
    const Bounds& m = r.mesh->bounds();
    Box b;
    b.centre = t->TransformPoint(m.center());
    for (int i = 0; i < 3; ++i) b.axis[i] = t->rotation() * b.axis[i];
    b.half = m.extents() * t->lossyScale();
    return b;
}

// The drawn body of a bus in its own frame (x right, y up, z forward).
struct BusShape {
    Vector3 min{1e9f}, max{-1e9f};
};

BusShape ShapeOf(int model) {
    GameObject* bus = busway::content::MakeBus(model, nullptr, Vector3(0.0f), 0.0f, true);
    BusShape s;
    for (MeshRenderer* r : bus->GetComponentsInChildren<MeshRenderer>()) {
        if (!r->mesh || !r->gameObject()->activeInHierarchy()) continue;
        const Bounds& b = r->mesh->bounds();
        for (int k = 0; k < 8; ++k) {
            Vector3 p(k & 1 ? b.max.x : b.min.x, k & 2 ? b.max.y : b.min.y, k & 4 ? b.max.z : b.min.z);
            p = bus->transform().InverseTransformPoint(r->transform()->TransformPoint(p));
            s.min = glm::min(s.min, p);
            s.max = glm::max(s.max, p);
        }
    }
    bus->SetActive(false);
    return s;
}

// Height of the first surface under p (the road, or the raised platform).
float SurfaceUnder(Vector3 p) {
    for (const RaycastHit& h : Physics::RaycastAll(p + Vector3(0, 1.0f, 0), {0, -1, 0}, 3.0f))
        if (!h.rigidbody) return h.point.y;
    return -1.0f;
}

using StationArrival = SceneFixture;

}  // namespace

// Every bus of the garage arriving at every career station: kept to its lane, it touches the
// arrival zone (which holds it where it is) on the road; pulled up at the marker or tight to the
// platform's kerb, it stands on the road beside the platform, clear of its pillars and canopy.
TEST_F(StationArrival, EveryBusPullsUpBesideThePlatformClearOfTheCanopy) {
    busway::content::RegisterAllScenes();
    busway::SaveData::Instance = std::make_shared<busway::SaveData>();
    busway::SaveLoadManager::SaveGame();
    SceneManager::LoadScene("CarrerMode");
    Frame();
    Frame();
    const int stations = busway::TheCareerMap().StationCount();
    std::vector<BusShape> shapes;
    for (int m = 0; m < busway::content::BusModelCount(); ++m) shapes.push_back(ShapeOf(m));

    for (int s = 0; s < stations; ++s) {
        SCOPED_TRACE("station " + std::to_string(s));
        GameObject* st = GameObject::Find("GameHandler/Station/Station" + std::to_string(s));
        ASSERT_TRUE(st);
        GameObject* dest = nullptr;
        for (Transform* ch : st->transform().children())
            if (ch->gameObject()->name == "DestinationPoint") dest = ch->gameObject();
        ASSERT_TRUE(dest);
        ASSERT_GT(dest->transform().childCount(), 0);
        auto* zoneCollider = dest->transform().GetChild(0)->gameObject()->GetComponent<BoxCollider>();
        ASSERT_TRUE(zoneCollider);
        dest->SetActive(true);
        // What the station stands over the road above the bus's wheels: its name pylon.
        std::vector<std::pair<std::string, Box>> overhead;
        for (MeshRenderer* r : st->GetComponentsInChildren<MeshRenderer>()) {
            if (!r->mesh || r->GetComponentInParent<busway::PassengerAI>()) continue;
            Box b = BoxOf(*r);
            if (b.centre.y - b.half.y > 0.3f) overhead.push_back({r->gameObject()->name, b});
        }
        ASSERT_FALSE(overhead.empty());
        Box zone = BoxOf(*zoneCollider);
        Vector3 right = zone.axis[0], fwd = zone.axis[2];

        // The driving lane beside the zone, from the route the station's jobs arrive by.
        auto route = busway::content::CareerRoutePath((s + 1) % stations, s);
        ASSERT_FALSE(route.empty());
        Vector3 lane = route.front();
        for (const Vector3& p : route)
            if (glm::length(p - zone.centre - Vector3(0, p.y - zone.centre.y, 0)) <
                glm::length(lane - zone.centre - Vector3(0, lane.y - zone.centre.y, 0)))
                lane = p;
        float laneX = glm::dot(lane - zone.centre, right);
        // The platform's edge: the first raised surface to the right of the lane.
        float kerbX = laneX;
        while (kerbX < laneX + 12.0f && SurfaceUnder(zone.centre + right * kerbX) < 0.15f) kerbX += 0.05f;
        ASSERT_LT(kerbX, laneX + 12.0f) << "a platform beside the bay";

        for (int m = 0; m < int(shapes.size()); ++m) {
            const BusShape& b = shapes[size_t(m)];
            Vector3 half = (b.max - b.min) * 0.5f;
            SCOPED_TRACE("bus " + std::to_string(m) + " (" + busway::content::BusModelName(m) + ")");
            EXPECT_GE(kerbX - half.x, 0.0f) << "at the marker the bus stands off the platform";
            EXPECT_LT(kerbX - half.x, 1.0f) << "at the marker the bus stands by the kerb";
            struct Case {
                const char* name;
                float x, z;  // the bus's middle in the zone's frame
                bool caught;  // the bus touches the zone there
            };
            std::vector<Case> cases = {
                {"kept to its lane, reaching the zone", laneX, -zone.half.z - half.z + 0.1f, true},
                {"at the marker", 0.0f, 0.0f, true},
                {"tight to the kerb", kerbX - 0.1f - half.x, 0.0f, false},
            };
            // Pulling in along the kerb, up to 30 m before the zone.
            for (float back = 0.0f; back <= 30.0f; back += 3.0f)
                cases.push_back({"tight to the kerb on the way in", kerbX - 0.1f - half.x, -zone.half.z - half.z - back, false});
            for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                Box bus;
                bus.axis[0] = right;
                bus.axis[2] = fwd;
                bus.half = half;
                bus.centre = zone.centre + right * c.x + fwd * c.z;
                bus.centre.y = 0.05f + half.y;
                if (c.caught) {
                    EXPECT_TRUE(Overlap(bus, zone));
                }
                for (float u = -1.0f; u <= 1.0f; u += 0.1f)
                    for (float v = -1.0f; v <= 1.0f; v += 0.1f) {
                        Vector3 p = bus.centre + right * (u * half.x) + fwd * (v * half.z);
                        float y = SurfaceUnder(p);
                        if (y > 0.15f) {
                            ADD_FAILURE() << "over a raised surface (" << y << " m) at " << p.x << " " << p.z;
                            u = v = 2.0f;
                        }
                    }
                for (Collider* c2 : Physics::OverlapSphere(bus.centre, glm::length(half) + 1.0f)) {
                    auto* box = dynamic_cast<BoxCollider*>(c2);
                    if (!box || c2->attachedRigidbody()) continue;
                    EXPECT_FALSE(Overlap(bus, BoxOf(*box))) << "through " << c2->gameObject()->name;
                }
                for (const auto& [name, b] : overhead) EXPECT_FALSE(Overlap(bus, b)) << "through the station's " << name;
            }
        }
        dest->SetActive(false);
    }
}
