// The bus doors.
#include "content/prefabs/bus/BusModel.h"


#include "content/common/Kit.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"

namespace busway::content::bus {
using namespace engine;
using build::MeshBuild;

// Builds two-leaf doors on the right side of the bus, each with an Animator whose "Open" and
// "Closed" clips turn the leaves about hinges at the outer edges of the doorway. The controller is
// made anew for each door, since its clips hold that door's own leaves and collider. StaticDoor
// reuses the same tree with the animation switched off.
GameObject* SwingDoor(const std::string& name, Transform* parent, const Model& md, const DoorPlace& d,
                      std::shared_ptr<Material> paint, std::shared_ptr<Material> glass, bool withCollider) {
    const float hw = md.W * 0.5f;
    const float top = md.bands.front().top, bottom = md.clearance + 0.02f, h = top - bottom;
    GameObject* door = Empty(name, parent, {hw + 0.02f, 0, d.z});
    Transform* leaves[2];
    for (int i = 0; i < 2; ++i) {
        float dir = i == 0 ? -1.0f : 1.0f;  // leaf 0 hinges at the front edge and reaches back
        float hingeZ = i == 0 ? d.width * 0.5f : -d.width * 0.5f;
        GameObject* hinge = Empty(i == 0 ? "LeafFront" : "LeafRear", &door->transform(), {0, 0, hingeZ});
        // Each leaf stops 2 cm short of the middle, so a 1.2 m door has two 0.58 m leaves with a 4
        // cm slit.
        float lw = d.width * 0.5f - 0.02f;
        MeshBuild frame;
        frame.Box({0, bottom + h * 0.5f, dir * 0.04f}, {0.05f, h, 0.08f});
        frame.Box({0, bottom + h * 0.5f, dir * (lw - 0.03f)}, {0.05f, h, 0.06f});
        frame.Box({0, bottom + 0.04f, dir * lw * 0.5f}, {0.05f, 0.08f, lw});
        frame.Box({0, top - 0.04f, dir * lw * 0.5f}, {0.05f, 0.08f, lw});
        frame.Box({0, bottom + h * 0.45f, dir * lw * 0.5f}, {0.05f, 0.06f, lw});
        SolidShared("Frame", frame.mesh(), paint, {0, 0, 0}, &hinge->transform());
        MeshBuild pane;
        // Half as thick as the frame, so its faces lie inside it, and its edges run 3 cm under the
        // top and bottom rails.
        pane.Box({0.0f, bottom + h * 0.5f, dir * lw * 0.5f}, {0.025f, h - 0.1f, lw - 0.06f});
        SolidShared("Glass", pane.mesh(), glass, {0, 0, 0}, &hinge->transform());
        leaves[i] = &hinge->transform();
    }
    const float T = 0.9f;
    auto ctl = DoorSwingClip(leaves[0], -85.0f, T);
    // Leaf 1 reaches the opposite way from its hinge, so it needs the opposite angle for both
    // leaves to swing to the same side.
    Quaternion closedR = leaves[1]->localRotation, openR = closedR * Euler(0, 85.0f, 0);
    ctl->states.at("Open").clip->AddRotation(leaves[1], {{0, closedR}, {T, openR}});
    ctl->states.at("Closed").clip->AddRotation(leaves[1], {{0, openR}, {T, closedR}});
    if (withCollider) {
        const float low = 0.18f;  // clear of the road with the springs fully compressed
        // One box on the door root, not on the leaves, so it does not turn with them and can only
        // be switched on and off.
        auto* box = door->AddComponent<BoxCollider>(Vector3(0.08f, (low + top) * 0.5f, 0), Vector3(0.3f, top - low, d.width));
        // The clips keep this callback, so it holds a weak reference and does nothing once the
        // collider is gone.
        Ref<BoxCollider> weak(box);
        auto set = [weak](bool on) {
            if (BoxCollider* c = weak.get())
                if (c->enabled() != on) c->SetEnabled(on);
        };
        // The way is freed at 0.54 s, when the leaves are 60 % through their time, but blocked
        // again as soon as closing starts.
        ctl->states.at("Open").clip->AddBool(set, {{0, true}, {T * 0.6f, false}});
        ctl->states.at("Closed").clip->AddBool(set, {{0, true}});
    }
    door->AddComponent<Animator>()->controller = ctl;
    return door;
}

void StaticDoor(Transform* parent, const Model& md, const DoorPlace& d, std::shared_ptr<Material> paint,
                std::shared_ptr<Material> glass, int i) {
    // The first two doors take the lower numbers, so i = 0 gives "Door2". With the Animator
    // disabled the leaves stay closed as built.
    GameObject* door = SwingDoor("Door" + std::to_string(i + 2), parent, md, d, paint, glass, false);
    door->GetComponent<Animator>()->SetEnabled(false);
}

}  // namespace busway::content::bus
