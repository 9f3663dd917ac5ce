/*
 * Assembles a complete bus from the catalogue entry chosen by index, either as a display piece for
 * the garage or as the drivable player vehicle. The two differ mainly in the root object: an empty
 * one for the garage, or one from CreateVehicle with a tuned blueprint. Body, doors, lamps, cabin
 * and wheel models are then hung under that root in the same way for both. The drivable bus also
 * has its wheel colliders linked to the models and, once all parts exist, the saved look applied.
 */
#include "content/prefabs/Bus.h"

#include <array>

#include "content/common/Kit.h"
#include "content/prefabs/BusCabin.h"
#include "content/prefabs/bus/BusModel.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleFactory.h"
#include "engine/vehicle/WheelCollider.h"

namespace busway::content {
using namespace engine;
using namespace bus;

GameObject* MakeBus(int index, Transform* parent, Vector3 pos, float yaw, bool forGarage) {
    const Model& md = ModelAt(index);
    // Indexed directly by md.kind with no range check, so the order must follow the Kind
    // enumeration and a new kind needs a name here.
    static const std::array<const char*, 5> names = {"CityBus", "ArticulatedBus", "Coach", "DoubleDecker", "SchoolBus"};
    const std::string name = names[size_t(md.kind)];
    GameObject* root = nullptr;
    const float R = md.wheelR;
    if (forGarage) {
        root = Empty(name, parent);
        root->transform().SetPosition(pos);
        root->transform().SetRotation(Euler(0, yaw, 0));
    } else {
        VehicleBlueprint bp = VehicleBlueprint::Bus();
        bp.name = name;
        bp.mass = md.mass;
        bp.bodySize = {md.W, md.H - md.clearance, md.L};
        // The box runs from the ground clearance to the roof. With H = 3.0 and clearance = 0.4 it
        // is 2.6 high and centred at 1.7, so it spans 0.4 to 3.0.
        bp.bodyCenter = {0, md.clearance + (md.H - md.clearance) * 0.5f, 0};
        bp.centerOfMass = {0, 0.9f, (md.frontAxle + md.rearAxle) * 0.5f};
        bp.wheelRadius = R;
        bp.frontAxleZ = md.frontAxle;
        bp.rearAxleZ = md.rearAxle;
        bp.halfTrack = md.halfTrack;
        // The last term is how far four springs sink under gravity when stiffness is counted per
        // unit of mass. A stiffness of 25 gives 9.81 / 100, about 0.098, so the wheels attach at R
        // + 0.102.
        bp.wheelAttachY = R + 0.2f - 9.81f / (4.0f * bp.suspensionStiffness);
        // The blueprint's own tune is copied before being replaced, and runs first inside the new
        // one. Scaling must follow it, or base could overwrite the scaled torque and brake values.
        auto base = bp.tune;
        float k = md.torqueScale;
        bp.tune = [base, k](VehicleController& v) {
            if (base) base(v);
            v.maxEngineTorque *= k;
            v.brakeForce *= k;
        };
        root = CreateVehicle(bp, pos, Euler(0, yaw, 0), parent);
        root->tag = "Player";
        root->GetComponent<VehicleController>()->isPlayer = true;
    }
    Transform* t = &root->transform();

    // Created anew for each bus and handed to the body, doors and cabin alike, so those parts
    // share one paint.
    auto paint = Material::Create(md.paint);
    paint->mainTexture = Texture2D::White();
    paint->name = "BusPaint";
    auto glass = Material::Create(Color(0.16f, 0.25f, 0.32f, md.kind == Kind::Coach ? 0.85f : 0.62f), Material::Shader::Transparent);
    glass->name = "BusGlass";

    // BuildShell and BuildInterior both add to the same b, so both must finish before a mesh is
    // taken from it. The seats gathered here are used later by BuildPoints.
    Built b;
    BuildShell(md, b);
    std::vector<Vector3> seats;
    BuildInterior(md, b, seats);
    GameObject* body = SolidShared("Body", b.paint.mesh(), paint, {0, 0, 0}, t);
    // Changes the mesh held by the body's renderer, so the body object has to be created first.
    ProjectUVs(*body->GetComponent<MeshRenderer>()->mesh, md);
    SolidShared("Trim", b.trim.mesh(), VertexMaterial(), {0, 0, 0}, t);
    SolidShared("Windows", b.glass.mesh(), glass, {0, 0, 0}, t);
    // A coach's side windows are tinted dark; its windscreen, like every bus's, is not.
    auto screens = Material::Create(Color(0.16f, 0.25f, 0.32f, 0.62f), Material::Shader::Transparent);
    screens->name = "BusWindscreen";
    if (!b.screens.empty()) SolidShared("Windscreens", b.screens.mesh(), screens, {0, 0, 0}, t);

    GameObject* front = SwingDoor("FrontDoorAnim", t, md, md.front, paint, glass, !forGarage);
    front->tag = "Door";
    SwingDoor("DoorAnim", t, md, md.second, paint, glass, false);
    for (size_t i = 0; i < md.moreDoors.size(); ++i) StaticDoor(t, md, md.moreDoors[i], paint, glass, int(i));

    Indicator("LeftIndicator", t, md, -1);
    Indicator("RightIndicator", t, md, 1);
    Lamps(t, md);
    BuildPoints(root, md, seats, paint);
    CabinShape cs;
    // The cabin's front lies behind the hood: a length of 12 with a hood of 1.5 gives zFront =
    // 4.5.
    cs.W = md.W, cs.H = md.H, cs.zFront = md.L * 0.5f - md.hood, cs.driverFloor = DriverFloor(md);
    // Every model must list at least one front pane, since front() on an empty list is undefined.
    cs.glassBottom = md.frontGlass.front().bottom, cs.glassTop = md.frontGlass.front().top;
    cs.dash = Color::Lerp(kDark, md.seat, 0.35f), cs.accent = md.stripe;
    MakeBusCabin(t, cs, paint, VertexMaterial());

    // Wheels: the simulated ones pose their models; the extra axles only look the part.
    GameObject* models = Empty("WheelModels", t);
    struct Spot {
        const char* collider;
        const char* model;
        float x, z;
    } spots[] = {{"FL", "WheelFL", -md.halfTrack, md.frontAxle},
                 {"FR", "WheelFR", md.halfTrack, md.frontAxle},
                 {"RL", "WheelRL", -md.halfTrack, md.rearAxle},
                 {"RR", "WheelRR", md.halfTrack, md.rearAxle}};
    for (const Spot& s : spots) {
        // The centre is placed at height R, so the tyre touches y = 0 of the bus. The collider is
        // found by its path under the root, such as "Wheels/FL", and a wheel without one simply
        // stays unlinked.
        GameObject* w = WheelModel(s.model, &models->transform(), {s.x, R, s.z}, R);
        if (!forGarage)
            if (Transform* wc = t->Find(std::string("Wheels/") + s.collider))
                wc->gameObject()->GetComponent<WheelCollider>()->wheelModel = w;
    }
    // Gives each extra axle a left and a right wheel, named like "WheelExtraL0" and
    // "WheelExtraR0". No collider is assigned to them.
    for (size_t i = 0; i < md.extraAxles.size(); ++i)
        for (int side = -1; side <= 1; side += 2)
            WheelModel(std::string("WheelExtra") + (side < 0 ? "L" : "R") + std::to_string(i), &models->transform(),
                       {side * md.halfTrack, R, md.extraAxles[i]}, R);
    // The level's bus is the one dressed in the garage: same paint or wrap, same rims.
    if (!forGarage) ApplySavedBusLook(root, index);
    return root;
}

}  // namespace busway::content
