/*
 * Registers three scenes that show the whole row of bus models from different viewpoints. They
 * share one builder, and the number passed to it only picks the camera position. The builder sets
 * up fog, camera, sun and ground, then makes each bus in the catalogue, and finally adds the
 * people. Looks, rims, doors and passengers are applied after a bus is made, because they are
 * found by name among its children.
 */
#include "content/prefabs/bus/BusPreview.h"

#include "content/common/Kit.h"
#include "content/prefabs/Bus.h"
#include "content/prefabs/People.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace busway::content {
namespace {
using namespace engine;

// `view` indexes the two camera tables unchecked, so it must be 0, 1 or 2.
void Build(int view) {
    RenderSettings::fogStartDistance = 60;
    RenderSettings::fogEndDistance = 260;
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 50;
    cam->farClipPlane = 400;
    // Overview, a close look at the first bus's door side, and the rear of the row.
    const Vector3 eyes[] = {{12, 6.0f, 24}, {9, 3.2f, 6}, {-40, 6, -22}};
    // Each aim belongs to the eye at the same position, so a new view needs an entry in both
    // tables.
    const Vector3 aims[] = {{-13, 3.5f, 5}, {0, 1.6f, -3}, {-16, 1.5f, 6}};
    camGo->transform().localPosition = eyes[view];
    camGo->transform().LookAt(aims[view]);

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().localRotation = Euler(35, 215, 0);
    sun->AddComponent<Light>()->intensity = 1.05f;

    auto grass = Texture2D::Checker(64, 8, palette::grass, palette::grassDark);
    GameObject* ground = Solid("Ground", Mesh::Plane({400, 400}, 4, {50, 50}), Color::white(), {0, 0, 0});
    ground->GetComponent<MeshRenderer>()->material()->mainTexture = grass;
    // Raised by 0.01 so that the apron does not flicker against the ground plane.
    Solid("Apron", Mesh::Plane({60, 60}), palette::asphalt, {-14, 0.01f, 6});

    // Buses side by side, noses towards the camera's left, doors facing it.
    for (int i = 0; i < BusModelCount(); ++i) {
        GameObject* bus = MakeBus(i, nullptr, {-7.5f * float(i), 0, 5.5f * float(i) - 6.0f}, 0, true);
        // The wrap flag is on, so the paint colour given here does not show.
        if (i == 1) ApplyBusLook(bus, {PaintColor(5), true, 0, 1});
        if (i == 3) ApplyRims(bus, 3);
        if (i == 4) ApplyRims(bus, 5);
        // Buses with an even index stand with the front door open, the others with it shut.
        if (Transform* door = bus->transform().Find("FrontDoorAnim"))
            if (i % 2 == 0) door->gameObject()->GetComponent<Animator>()->SetTrigger("Open");
        if (Transform* seated = bus->transform().Find("SittingPassengers/Seated0")) seated->gameObject()->SetActive(true);
        // BuildPoints leaves the arrows and seated figures hidden, so they have to be switched on
        // here.
        if (Transform* arrows = bus->transform().Find("ArrowCanvas")) arrows->gameObject()->SetActive(i == 0);
    }
    for (int i = 0; i < 6; ++i) {
        GameObject* p = MakePassenger(i, nullptr, {5.0f - float(i) * 3.6f, 0, 2.0f + float(i) * 3.2f + float(i % 2) * 1.5f}, -90 + i * 35);
        p->GetComponent<Animator>()->SetTrigger(i % 2 ? "Walk" : "Idle");
    }
    GameObject* driver = MakeDriver(nullptr, {6.0f, 0, 9.0f}, 30);
    driver->GetComponent<Animator>()->SetBool("IsWaving", true);
}

}  // namespace

void RegisterBusPreviewScene() {
    SceneManager::Register("BusPreview", [] { Build(0); });
    SceneManager::Register("BusPreviewDoor", [] { Build(1); });
    SceneManager::Register("BusPreviewRear", [] { Build(2); });
}

}  // namespace busway::content
