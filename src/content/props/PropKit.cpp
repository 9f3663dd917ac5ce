/*
 * Assembles the small shared pieces that prop files build from: boxes, posts, booths, marker
 * rings, walker bodies and routes, crossing cameras, zebra stripes and road-wide triggers. The
 * building functions take a parent transform and place their parts in its local space, so a piece
 * follows the prop it hangs under. Boxes and cylinders are placed by their centres, hence the
 * half-height offsets wherever something has to stand on the ground.
 */
#include "content/props/PropKit.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

namespace busway::content::props {
using namespace engine;
using road::Mat;
using road::Zone;

GameObject* Root(const char* name, Transform* parent, const Placement& at) {
    return Empty(name, parent, at.position, {0, at.yaw, 0});
}

GameObject* Box(const std::string& name, Transform* parent, Vector3 size, Color c, Vector3 pos, Vector3 euler) {
    return SolidShared(name, Mesh::SharedBox(size), Mat(c), pos, parent, euler);
}

GameObject* MarkerRing(const std::string& name, Transform* parent, Vector3 pos, float radius, Color c) {
    GameObject* m = Empty(name, parent, pos);
    auto mat = Material::Create(Color{c.r, c.g, c.b, 0.85f}, Material::Shader::Additive);
    mat->doubleSided = true;
    // The band is 0.35 wide, so radius must be larger than that to leave a hole. The 0.06 lift
    // keeps it clear of the ground it lies on.
    SolidShared("Ring", road::RingMesh(radius - 0.35f, radius, 40), mat, {0, 0.06f, 0}, T(m));
    auto* ps = m->AddComponent<ParticleSystem>();
    ps->startColor = {c.r, c.g, c.b, 0.9f};
    // Same hue as startColor with zero alpha, so sparks fade out rather than change colour.
    ps->endColor = {c.r, c.g, c.b, 0.0f};
    ps->startLifetime = 1.6f;
    ps->startSpeed = 1.6f;
    ps->startSize = 0.35f;
    ps->endSize = 0.1f;
    ps->emissionRate = 14.0f;
    ps->coneAngle = 8.0f;
    ps->additive = true;
    ps->maxParticles = 64;
    return m;
}

GameObject* Post(Transform* parent, Vector3 foot, float height, float radius) {
    return SolidShared("Post", Mesh::SharedCylinder(radius, height, 10), Mat(kPoleGrey), foot + Vector3(0, height * 0.5f, 0),
                       parent);
}

GameObject* Booth(const std::string& name, Transform* parent, Vector3 pos, Color roof, Vector3 size) {
    GameObject* b = Empty(name, parent, pos);
    Transform* t = T(b);
    Box("Walls", t, size, palette::wall, {0, size.y * 0.5f, 0});
    // The pane is centred 0.02 outside the -X wall so that it shows: with size.x 1.6 it spans x
    // -0.85 to -0.79 across the wall face at -0.8.
    Box("Window", t, {0.06f, size.y * 0.35f, size.z * 0.6f}, palette::glass, {-size.x * 0.5f - 0.02f, size.y * 0.6f, 0});
    Box("Roof", t, {size.x + 0.4f, 0.2f, size.z + 0.4f}, roof, {0, size.y + 0.1f, 0});
    return b;
}

// The origin of g has to be at the walker's feet, because the collider is raised by half its
// height.
void MakeWalkerBody(GameObject* g, Vector3 size) {
    g->tag = "Kid";
    auto* rb = g->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetKinematic(true);
    g->AddComponent<BoxCollider>(Vector3(0, size.y * 0.5f, 0), size);
}

GameObject* Route(const std::string& name, Transform* parent, Vector3 from, Vector3 to, int count) {
    GameObject* r = Empty(name, parent);
    for (int i = 0; i < count; ++i) {
        // count is the number of points, both ends included: 3 gives fractions 0, 0.5 and 1. A
        // single point lands on `to`, which also avoids dividing by zero, and a count of 0 leaves
        // an empty group.
        float f = count > 1 ? float(i) / float(count - 1) : 1.0f;
        Empty("P" + std::to_string(i), T(r), from + (to - from) * f);
    }
    return r;
}

SceneCameraParts SceneCamera(Transform* parent, Vector3 zone) {
    // The zone's height is ignored. A zone at (3.75, 2, -12) puts the eye at (-5.25, 7, -28),
    // looking at the parent's origin, so the crossing must be built around that origin.
    Vector3 eye(zone.x - 9.0f, 7.0f, zone.z - 16.0f), look(0, 0.8f, 0);
    Quaternion facing = LookRotation(look - eye);
    GameObject* cam = Empty("cam", parent, eye);
    cam->transform().localRotation = facing;
    auto* c = cam->AddComponent<Camera>();
    c->fieldOfView = 50.0f;
    c->depth = 5;
    cam->SetActive(false);
    GameObject* start = Empty("camStart", parent, eye);
    start->transform().localRotation = facing;
    // Five units forward along the view direction. All three objects share one rotation, so only
    // the position differs between start and end.
    GameObject* end = Empty("camEnd", parent, eye + facing * Vector3(0, 0, 5.0f));
    end->transform().localRotation = facing;
    return {cam, start, end};
}

void Zebra(Transform* parent, float side, float z, float depth) {
    GameObject* zebra = Empty("Zebra", parent, {0, 0.075f, z});  // painted on the road surface (5 cm up)
    // One stripe per unit of width: side 7.5 gives 15 stripes centred at x -7 to 7, each 0.5 wide
    // with gaps of 0.5.
    int stripes = int(side * 2.0f / 1.0f);
    for (int i = 0; i < stripes; ++i)
        Box("Stripe", T(zebra), {0.5f, 0.02f, depth}, palette::marking, {-side + 0.5f + i * 1.0f, 0, 0});
}

GameObject* RoadZone(const std::string& name, Transform* parent, const Placement& at, float length) {
    // Raising the centre by 2 makes the 4-high box start at the placement's own height. It reaches
    // half of length before and behind the placement.
    GameObject* z = Zone(name, parent, at.position + Vector3(0, 2, 0), {at.roadHalfWidth * 2.0f, 4, length});
    z->transform().localRotation = Euler(0, at.yaw, 0);
    return z;
}

}  // namespace busway::content::props
