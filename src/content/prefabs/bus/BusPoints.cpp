// The points the cabin and the passengers use: routes, seats, cameras and the opening scene.
#include "content/prefabs/bus/BusModel.h"

#include <cmath>

#include "content/common/Kit.h"
#include "content/prefabs/People.h"
#include "engine/render/Camera.h"

namespace busway::content::bus {
using namespace engine;
using build::MeshBuild;

namespace {

GameObject* Point(const std::string& name, Transform* parent, Vector3 at, float yaw = 0) {
    return Empty(name, parent, at, {0, yaw, 0});
}

void Chevron(MeshBuild& b, Vector3 at, float yaw) {
    for (int s = -1; s <= 1; s += 2) {
        float a = yaw + s * 40.0f;
        float r = a * Mathf::Deg2Rad;
        Vector3 off(-std::sin(r) * 0.22f, 0, -std::cos(r) * 0.22f);
        b.Box(at + off, {0.12f, 0.02f, 0.5f}, Color::white(), {0, a, 0});
    }
}

float Yaw(Vector3 from, Vector3 to) {
    Vector3 d = to - from;
    return std::atan2(d.x, d.z) * Mathf::Rad2Deg;
}

}  // namespace

void BuildPoints(GameObject* root, const Model& md, const std::vector<Vector3>& seats, std::shared_ptr<Material> paint) {
    Transform* t = &root->transform();
    const float hw = md.W * 0.5f, fz = md.front.z, sz = md.second.z;
    const float fl = md.floorY + 0.03f;
    std::vector<Vector3> in = {{hw + 2.0f, 0.02f, fz + 0.4f}, {hw + 0.55f, 0.02f, fz}, {hw - 0.35f, fl, fz},
                               {0, fl, fz - 0.7f}, {0, fl, fz - 2.2f}};
    std::vector<Vector3> out = {{hw + 2.5f, 0.02f, sz - 0.6f}, {hw + 0.55f, 0.02f, sz}, {hw - 0.35f, fl, sz},
                                {0, fl, sz}, {0, fl, sz + 1.4f}};
    GameObject* route = Empty("PassengerRoute", t);
    for (size_t i = 0; i < in.size(); ++i) Point("Point" + std::to_string(i), &route->transform(), in[i]);
    GameObject* exitRoute = Empty("PassengerRouteExit", t);
    for (size_t i = 0; i < out.size(); ++i) Point("Point" + std::to_string(i), &exitRoute->transform(), out[i]);

    GameObject* move = Empty("movePos", t);
    Point("Target0", &move->transform(), in[3]);
    Point("Target1", &move->transform(), in[4]);
    GameObject* sit = Empty("sittingPos", t);
    for (size_t i = 0; i < seats.size(); ++i) Point("Seat" + std::to_string(i), &sit->transform(), seats[i]);

    // Seated figures, shown by the cabin as passengers sit: the first group fills the front half.
    GameObject* seated = Empty("SittingPassengers", t);
    for (int g = 0; g < 2; ++g) {
        GameObject* group = Empty("Seated" + std::to_string(g), &seated->transform());
        for (size_t i = size_t(g); i < seats.size(); i += 2)
            if ((i * 7 + 3) % 5 < 3) MakeSeatedPassenger(int(i), &group->transform(), seats[i], 0);
        group->SetActive(false);
    }

    // Arrows on the ground from the kerb into the door.
    static auto green = GlowMaterial(palette::good);
    MeshBuild arrows;
    for (int i = 0; i < 3; ++i) {
        Vector3 a = in[size_t(i)], b = in[size_t(i + 1)];
        for (float f : {0.3f, 0.7f}) Chevron(arrows, a + (b - a) * f + Vector3(0, 0.03f, 0), Yaw(a, b));
    }
    GameObject* arrowCanvas = Empty("ArrowCanvas", t);
    SolidShared("Arrows", arrows.mesh(), green, {0, 0, 0}, &arrowCanvas->transform());
    arrowCanvas->SetActive(false);

    // Passenger camera: outside, looking back at the front door.
    // Aimed ahead of the door so that it shows left of the option wheel.
    Vector3 camAt(hw + 5.0f, 2.7f, fz + 4.2f), look(hw, 1.1f, fz + 1.6f);
    GameObject* pcam = Empty("PassengerCam", t, camAt);
    pcam->transform().localRotation = LookRotation(look - camAt);
    pcam->AddComponent<Camera>()->fieldOfView = 55;
    pcam->SetActive(false);

    float zFront = md.L * 0.5f - md.hood;
    Vector3 eye(-hw + 0.7f, md.floorY + 1.65f, zFront - 1.0f);
    GameObject* scam = Empty("SteeringWheelCam", t, eye, {8, 0, 0});
    scam->AddComponent<Camera>()->fieldOfView = 65;
    scam->SetActive(false);
    Empty("tracker", t, {0, 0, 0});

    // The opening scene: the driver strolls from the depot to the front door and on to the seat.
    GameObject* cut = Empty("StartingCutScene", t);
    Vector3 start(hw + 9.0f, 0, fz + 7.0f);
    GameObject* driver = MakeDriver(&cut->transform(), start, Yaw(start, in[1]));
    (void)driver;
    GameObject* wps = Empty("waypoints", &cut->transform());
    const float hip = kDriverHipHeight;
    std::vector<Vector3> path = {{hw + 5.0f, hip, fz + 3.0f}, {hw + 1.7f, hip, fz}, {hw - 0.4f, fl + hip, fz},
                                 {-hw + 0.7f, fl + hip, zFront - 0.95f}};
    for (size_t i = 0; i < path.size(); ++i) Point("Waypoint" + std::to_string(i), &wps->transform(), path[i]);
    // Viewpoints for the intro camera round the bus; the first looks at the driver's start.
    GameObject* views = Empty("cameraPositions", &cut->transform());
    std::vector<std::pair<Vector3, Vector3>> vp = {{{hw + 12.0f, 2.2f, fz + 12.0f}, start + Vector3(0, 1.2f, 0)},
                                                  {{hw + 7.0f, 2.0f, fz + 1.5f}, {hw, 1.4f, fz}},
                                                  {{-hw - 9.0f, 4.0f, md.L * 0.5f + 8.0f}, {0, 1.5f, 0}},
                                                  {{0, 3.2f, -md.L * 0.5f - 11.0f}, {0, 1.5f, 0}}};
    for (size_t i = 0; i < vp.size(); ++i) {
        Point("Position" + std::to_string(i), &views->transform(), vp[i].first);
        Point("Target" + std::to_string(i), &views->transform(), vp[i].second);
    }
    cut->SetActive(false);
    (void)paint;
}

}  // namespace busway::content::bus
