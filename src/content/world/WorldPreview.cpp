// Look-only scenes over the two worlds from a few fixed viewpoints, with traffic running.
#include "content/world/World.h"
#include "content/common/Kit.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/traffic/TrafficSystem.h"

namespace busway::content {
namespace {
using namespace engine;

void Sun(float pitch = 50.0f, float yaw = -35.0f) {
    auto* sun = GameObject::Create("Sun");
    sun->transform().localRotation = Euler(pitch, yaw, 0);
    sun->AddComponent<Light>();
}

// `eye` and `target` must differ, because their difference is the look direction. WorldLook's fog
// ends at 480 units by default, so the far plane at 500 cuts off what that fog already covers.
void View(Vector3 eye, Vector3 target, float fov = 55.0f) {
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = eye;
    cam->transform().localRotation = LookRotation(target - eye);
    auto* c = cam->AddComponent<Camera>();
    c->fieldOfView = fov;
    c->farClipPlane = 500.0f;
}

// A viewpoint `back` units behind and `up` above a socket, looking along it.
void Behind(const Socket& s, float back, float up, float side = 0.0f, float ahead = 40.0f) {
    // Only the yaw turns the offsets, so local +Z runs along the direction of travel. For a socket
    // at the origin with yaw 0, back 160, up 22, side -6 and ahead 60 put the eye at (-6, 22,
    // -160), looking at (0, 0, 60).
    Quaternion q = Euler(0, s.yaw, 0);
    Vector3 eye = s.position + q * Vector3(side, up, -back);
    View(eye, s.position + q * Vector3(0, 0, ahead));
}

// A caption naming the view, in the game's own panel style.
void Caption(const std::string& text) {
    auto* canvas = MakeCanvas("Canvas");
    auto* panel = Panel("CaptionPanel", &canvas->transform(), {0.5f, 1.0f}, {760, 110}, {0, -40});
    Label("Caption", &panel->transform(), text, 52, TextAnchor::MiddleCenter, Color::white(), true);
}

void Traffic(BuiltWorld& w, Vector3 centre) {
    // The two meshes and the glass are static, made on the first call and shared by later cars,
    // while the body gets a new material per call. The instance id picks the paint: id 10 gives 10
    // % 4 = 2, the third colour.
    w.traffic->decorate = [](GameObject* car) {
        static const Color paints[] = {Color::FromHex(0xd64545), Color::FromHex(0x3f7cc4), Color::FromHex(0xf0f0f0), Color::FromHex(0x4caf7d)};
        static auto body = Mesh::Box({1.8f, 0.8f, 4.2f});
        static auto cabin = Mesh::Box({1.6f, 0.6f, 2.2f});
        static auto glass = Material::Create(palette::glass);
        SolidShared("Body", body, Material::Create(paints[car->GetInstanceID() % 4]), {0, 0.7f, 0}, &car->transform());
        SolidShared("Cabin", cabin, glass, {0, 1.35f, -0.2f}, &car->transform());
    };
    w.traffic->center = centre;
    w.traffic->SetDensity(8);
}

}  // namespace

void RegisterWorldScenes() {
    SceneManager::Register("WorldPreviewStation", [] {
        // The first station of the career map (the captions name the game's own).
        const CareerMap& map = TheCareerMap();
        Caption("Dubai bus station");
        Sun();
        BuiltWorld w = BuildCareerWorld();
        // The result points into `w.sockets`, so it is good only while `w` lives, here until the
        // lambda ends.
        const Socket* s = w.Find(map.stations[0].id + "Arrival");
        Quaternion q = Euler(0, s->yaw, 0);
        View(s->position + q * Vector3(-28, 16, -40), s->position + q * Vector3(0, 0, 30));
    });
    SceneManager::Register("WorldPreviewHighway", [] {
        // The highway from the first station to the second.
        const CareerMap& map = TheCareerMap();
        Caption("Highway to Abu Dhabi");
        Sun();
        BuiltWorld w = BuildCareerWorld();
        const Socket* s = w.Find("toll_Highway" + map.stations[0].id + map.stations[1].id + "_A");
        Behind(*s, 160.0f, 22.0f, -6.0f, 60.0f);
        Traffic(w, s->position);
    });
    SceneManager::Register("WorldPreviewRailway", [] {
        Caption("Level crossing");
        Sun();
        BuiltWorld w = BuildCareerWorld();
        Behind(*w.Find("levelCrossing_0"), 45.0f, 9.0f, 10.0f, 10.0f);
    });
    SceneManager::Register("WorldPreviewCity", [] {
        Caption("The city");
        Sun(55.0f, -30.0f);
        BuiltWorld w = BuildCityWorld();
        // The junction grid reaches 250 units from the origin, so the eye hangs over a corner of
        // it. The middle is about 392 units away, inside the default fog end.
        View({-250, 170, -250}, {0, 0, 0}, 50.0f);
        Traffic(w, Vector3(0.0f));
    });
    SceneManager::Register("WorldPreviewStreet", [] {
        Caption("City street");
        Sun(40.0f, -50.0f);
        BuiltWorld w = BuildCityWorld();
        const Socket* s = w.OfKind("busStop")[0];
        // Keeps the stop nearest the origin, the middle of the grid; the strict comparison leaves
        // the earlier one on a tie. The list is temporary, but its pointers lead into `w.sockets`
        // and outlast it.
        for (const Socket* b : w.OfKind("busStop"))
            if (glm::length(b->position) < glm::length(s->position)) s = b;  // an inner street
        Behind(*s, 30.0f, 4.0f, -1.0f, 30.0f);
        Traffic(w, s->position);
    });
}

}  // namespace busway::content
