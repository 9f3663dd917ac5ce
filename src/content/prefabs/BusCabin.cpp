#include "content/prefabs/BusCabin.h"

#include <cmath>
#include <string>

#include "content/common/Kit.h"
#include "content/prefabs/bus/MeshBuild.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace busway::content {

using namespace engine;
using build::MeshBuild;

namespace {

const Color kBlack = Color::FromHex(0x141416);
const Color kFace = Color::FromHex(0x0e1a24);
const Color kTick = Color::FromHex(0xe8eef2);
const Color kNeedle = Color::FromHex(0xff5a1f);
const Color kMirror = Color::FromHex(0x9fb4c4);
const glm::ivec2 kMirrorPixels{72, 120};

// A flat glass facing -Z (towards the driver), uv 0..1 across and up.
std::shared_ptr<Mesh> MirrorQuad(float w, float h) {
    auto q = std::make_shared<Mesh>();
    q->vertices = {{-w / 2, -h / 2, 0}, {-w / 2, h / 2, 0}, {w / 2, h / 2, 0}, {w / 2, -h / 2, 0}};
    q->normals.assign(4, Vector3(0, 0, -1));
    q->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    q->indices = {0, 1, 2, 0, 2, 3};
    q->MarkChanged();
    return q;
}

}  // namespace

// Sky over a grey road, softly lit: the glass when its camera is not running.
std::shared_ptr<Texture2D> MirrorStill() {
    static auto tex = [] {
        std::vector<Color> px;
        const int w = 4, h = 32;
        for (int y = 0; y < h; ++y) {
            float v = float(y) / float(h - 1);
            Color c = v > 0.45f ? Color::Lerp(Color::FromHex(0xb9cbd8), Color::FromHex(0x7f9fbc), (v - 0.45f) / 0.55f)
                                : Color::Lerp(Color::FromHex(0x4a5058), Color::FromHex(0x8a9096), v / 0.45f);
            for (int x = 0; x < w; ++x) px.push_back(c);
        }
        auto t = Texture2D::FromPixels(w, h, px);
        t->name = "MirrorStill";
        return t;
    }();
    return tex;
}

namespace {

// A needle from its pivot up the dial's face (local +Y); its pivot turns about local Z.
GameObject* Needle(const std::string& name, Transform* parent, Vector3 at, float length, std::shared_ptr<Material> m) {
    GameObject* pivot = Empty(name, parent, at);
    MeshBuild b;
    b.Box({0, length * 0.45f, -0.004f}, {0.008f, length, 0.004f}, kNeedle);
    b.Cylinder({0, 0, -0.006f}, 0.012f, 0.006f, kBlack, {90, 0, 0}, 10);
    SolidShared(name + "Mesh", b.mesh(), m, {0, 0, 0}, &pivot->transform());
    return pivot;
}

// A round dial in the local XY plane, facing -Z, with `ticks` marks from angle a0 to a1.
void Dial(MeshBuild& b, Vector3 c, float r, int ticks, float a0, float a1, Color rim) {
    b.Cylinder(c + Vector3(0, 0, 0.01f), r, 0.02f, kFace, {90, 0, 0}, 20);
    b.Cylinder(c + Vector3(0, 0, 0.016f), r + 0.01f, 0.02f, rim, {90, 0, 0}, 20);
    for (int i = 0; i < ticks; ++i) {
        float a = a0 + (a1 - a0) * float(i) / float(ticks - 1);
        float rad = a * Mathf::Deg2Rad;
        Vector3 at = c + Vector3(-std::sin(rad) * r * 0.82f, std::cos(rad) * r * 0.82f, -0.002f);
        b.Box(at, {0.006f, r * 0.22f, 0.004f}, kTick, {0, 0, a});
    }
}

}  // namespace

GameObject* MakeBusCabin(Transform* bus, const CabinShape& s, std::shared_ptr<Material> paint,
                         std::shared_ptr<Material> vertexColoured) {
    const float hw = s.W * 0.5f, zf = s.zFront;
    // The driver sits left; eye height above the seat floor, about a metre behind the glass, so
    // the corner pillar stays out at the edge of the view.
    const Vector3 eye(-hw + 0.8f, s.driverFloor + 1.5f, zf - 0.95f);
    GameObject* cabin = Empty("Cabin", bus);
    Transform* t = &cabin->transform();
    // Looking a little down so the road, not the roof, fills the windscreen.
    Empty("CabinView", t, eye, {8, 0, 0});

    // A low shelf under the windscreen keeps the road in view; the instruments stand in a pod
    // in front of the driver, just under the eye line.
    const float shelfTop = s.glassBottom + 0.04f;
    MeshBuild dash;
    dash.Box({0, shelfTop - 0.2f, zf - 0.24f}, {s.W - 0.12f, 0.4f, 0.44f}, s.dash);
    dash.Box({0, shelfTop - 0.02f, zf - 0.47f}, {s.W - 0.12f, 0.05f, 0.04f}, s.accent);
    dash.Box({0, (shelfTop - 0.4f + s.driverFloor) * 0.5f, zf - 0.12f}, {s.W - 0.12f, shelfTop - 0.4f - s.driverFloor, 0.2f}, s.dash);
    // Low in the view, just over the wheel's rim, so the road shows above them.
    const Vector3 gaugeAt(eye.x, eye.y - 0.31f, eye.z + 0.7f);
    const float podTop = gaugeAt.y + 0.09f;
    // The dials lean back to face the eye; the pod's face stands behind their tops, not through them.
    dash.Box({eye.x, (shelfTop + podTop) * 0.5f, gaugeAt.z + 0.14f}, {0.54f, podTop - shelfTop, 0.12f}, s.dash);
    dash.Box({eye.x, podTop + 0.01f, gaugeAt.z + 0.04f}, {0.56f, 0.02f, 0.16f}, s.dash);
    dash.Box({eye.x, podTop + 0.01f, gaugeAt.z - 0.04f}, {0.56f, 0.02f, 0.015f}, s.accent);
    // A switch panel to the right.
    for (int i = 0; i < 6; ++i)
        dash.Box({eye.x + 0.55f + 0.08f * float(i), shelfTop + 0.015f, zf - 0.3f}, {0.05f, 0.02f, 0.04f},
                 i % 3 == 0 ? kNeedle : kTick);
    SolidShared("Dashboard", dash.mesh(), vertexColoured, {0, 0, 0}, t);

    // Instruments, tilted to face the eye.
    Vector3 toEye = eye - gaugeAt;
    float tilt = std::atan2(toEye.y, -toEye.z) * Mathf::Rad2Deg;
    GameObject* gauges = Empty("Gauges", t, gaugeAt, {tilt, 0, 0});
    MeshBuild faces;
    faces.Box({0, 0, 0.03f}, {0.52f, 0.18f, 0.02f}, kBlack);
    Dial(faces, {-0.12f, 0, 0}, 0.08f, 7, 120.0f, -120.0f, s.accent);
    Dial(faces, {0.13f, 0, 0}, 0.06f, 5, 45.0f, -45.0f, s.accent);
    faces.Box({0.13f - 0.042f, -0.03f, -0.002f}, {0.012f, 0.012f, 0.004f}, kNeedle);  // empty mark
    SolidShared("Dials", faces.mesh(), vertexColoured, {0, 0, 0}, &gauges->transform());
    Needle("SpeedNeedle", &gauges->transform(), {-0.12f, 0, -0.012f}, 0.066f, vertexColoured);
    Needle("FuelNeedle", &gauges->transform(), {0.13f, 0, -0.012f}, 0.048f, vertexColoured);

    // Steering wheel, a bus's flat one, on its column; the wheel turns about its own axis.
    const Vector3 wheelAt(eye.x, eye.y - 0.52f, eye.z + 0.47f);
    GameObject* mount = Empty("WheelMount", t, wheelAt, {50, 0, 0});
    MeshBuild column;
    column.Box({0, 0, 0.25f}, {0.07f, 0.07f, 0.5f}, kBlack);
    SolidShared("Column", column.mesh(), vertexColoured, {0, 0, 0}, &mount->transform());
    GameObject* wheel = Empty("SteeringWheel", &mount->transform());
    MeshBuild w;
    const float R = 0.24f;
    const int seg = 20;
    for (int i = 0; i < seg; ++i) {
        float a = 360.0f * float(i) / float(seg), rad = a * Mathf::Deg2Rad;
        w.Box({-std::sin(rad) * R, std::cos(rad) * R, 0}, {2 * R * std::sin(Mathf::PI / seg) + 0.01f, 0.035f, 0.035f}, kBlack, {0, 0, a});
    }
    for (float a : {90.0f, -90.0f, 180.0f}) {
        float rad = a * Mathf::Deg2Rad;
        w.Box({-std::sin(rad) * R * 0.5f, std::cos(rad) * R * 0.5f, 0.005f}, {0.03f, R, 0.015f}, s.accent, {0, 0, a});
    }
    w.Cylinder({0, 0, 0.0f}, 0.06f, 0.04f, s.dash, {90, 0, 0}, 14);
    w.Box({0, R, -0.01f}, {0.04f, 0.04f, 0.04f}, kNeedle);  // top mark shows the turn
    SolidShared("WheelRim", w.mesh(), vertexColoured, {0, 0, 0}, &wheel->transform());

    // Windscreen frame, painted like the body.
    MeshBuild frame;
    const float zF = zf - 0.04f;
    for (int sd = -1; sd <= 1; sd += 2)
        frame.Box({sd * (hw - 0.05f), (s.glassBottom + s.glassTop) * 0.5f, zF}, {0.08f, s.glassTop - s.glassBottom + 0.1f, 0.08f});
    frame.Box({0, s.glassTop + 0.04f, zF}, {s.W - 0.06f, 0.12f, 0.1f});
    frame.Box({0, s.glassBottom - 0.02f, zF}, {s.W - 0.06f, 0.06f, 0.1f});
    // Sun visor above the driver.
    frame.Box({eye.x, s.glassTop - 0.06f, zf - 0.2f}, {0.7f, 0.03f, 0.3f}, Color(0.8f, 0.8f, 0.8f, 1), {-12, 0, 0});
    SolidShared("WindscreenFrame", frame.mesh(), paint, {0, 0, 0}, t);

    // Mirrors on arms out in front of the corners, where the driver sees them through the glass.
    // Each glass shows what a small camera beside the body sees behind, a few times a second.
    GameObject* mirrors = Empty("Mirrors", t);
    MeshBuild housing;
    for (int sd = -1; sd <= 1; sd += 2) {
        // Hung in front of the glass, each where the HUD leaves the windscreen clear.
        Vector3 m = sd < 0 ? Vector3(eye.x - 0.46f, eye.y + 0.21f, zf + 0.55f) : Vector3(eye.x + 1.18f, eye.y + 0.09f, zf + 0.9f);
        Vector3 root(sd * (hw - 0.05f), s.glassTop + 0.1f, zf + 0.05f);
        Vector3 d = m - root;
        Vector3 mid = (m + root) * 0.5f;
        float len = glm::length(d);
        float pitch = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg;
        float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
        housing.Box(mid, {0.024f, 0.024f, len}, kBlack, {pitch, yaw, 0});
        float face = sd < 0 ? 15.0f : -30.0f;  // turned towards the driver
        housing.Box(m, {0.26f, 0.42f, 0.07f}, Color::white(), {0, face, 0});

        const char* side = sd < 0 ? "Left" : "Right";
        auto picture = std::make_shared<RenderTexture>(kMirrorPixels.x, kMirrorPixels.y);
        picture->name = std::string("Mirror") + side;
        auto glassMat = Material::Create(Color::white(), Material::Shader::Unlit);
        glassMat->name = picture->name;
        glassMat->mainTexture = MirrorStill();
        glassMat->doubleSided = true;
        // A mirror shows the camera's picture the other way round.
        glassMat->mainTextureScale = {-1, 1};
        glassMat->mainTextureOffset = {1, 0};
        Vector3 back = Euler(0, face, 0) * Vector3(0, 0, -0.04f);
        SolidShared(std::string("MirrorGlass") + side, MirrorQuad(0.21f, 0.36f), glassMat, m + back, &mirrors->transform(),
                    {0, face, 0});

        // Out beside the body at the mirror's height, looking back along the side, a little out.
        GameObject* camGo = Empty(std::string("MirrorCamera") + side, &mirrors->transform(),
                                  {sd * (hw + 0.35f), m.y, zf + 0.3f}, {4, 180.0f - sd * 8.0f, 0});
        auto* cam = camGo->AddComponent<Camera>();
        cam->fieldOfView = 30;
        cam->nearClipPlane = 0.5f;
        cam->farClipPlane = 150;
        cam->depth = -2;
        cam->targetTexture = picture;
        cam->updateInterval = 0.2f;  // five pictures a second: a mirror is glanced at
        cam->SetEnabled(false);      // on only while the driver looks from the seat
    }
    SolidShared("MirrorHousings", housing.mesh(), paint, {0, 0, 0}, &mirrors->transform());
    return cabin;
}

}  // namespace busway::content
