/*
 * Keeps render components listed while they are enabled and does the maths for cameras, mesh
 * bounds, lines and particles. Enabling a component calls the render system, then adds it to its
 * type's registry, which Camera::main() and allCameras() read back. The camera's point and ray
 * conversions share viewMatrix() and projectionMatrix(), so they agree with each other. A particle
 * system runs each frame from Update() through Simulate() to Emit(), with the particle list and a
 * fractional carry kept between frames.
 */
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Registry.h"
#include "engine/render/RenderSystem.h"

namespace engine {

#define BUSWAY_REGISTERED(T)                                  \
    void T::OnEnable() {                                      \
        RenderSystem::Get();                                  \
        Registry<T>::Add(this);                               \
    }                                                         \
    void T::OnDisable() { Registry<T>::Remove(this); }

BUSWAY_REGISTERED(Camera)
BUSWAY_REGISTERED(MeshRenderer)
BUSWAY_REGISTERED(Light)
BUSWAY_REGISTERED(LineRenderer)
BUSWAY_REGISTERED(LensFlare)
BUSWAY_REGISTERED(BlobShadow)
#undef BUSWAY_REGISTERED

void ParticleSystem::OnEnable() {
    RenderSystem::Get();
    Registry<ParticleSystem>::Add(this);
}
void ParticleSystem::OnDisable() { Registry<ParticleSystem>::Remove(this); }

void RenderSettings::Reset() {
    ambientSkyColor = {0.62f, 0.70f, 0.80f, 1};
    ambientGroundColor = {0.36f, 0.33f, 0.30f, 1};
    ambientIntensity = 1.0f;
    fog = true;
    fogColor = {0.78f, 0.86f, 0.93f, 1};
    fogStartDistance = 60.0f;
    fogEndDistance = 400.0f;
    skyTopColor = {0.33f, 0.56f, 0.86f, 1};
    skyHorizonColor = {0.80f, 0.88f, 0.95f, 1};
    skyGroundColor = {0.55f, 0.58f, 0.55f, 1};
    shadowStrength = 0.6f;
    shadowDistance = 60.0f;
}

// --- Camera ---

std::vector<Camera*> Camera::allCameras() {
    // Sorts a copy, so the registry keeps its own order. Equal depths fall back to the instance
    // ID: IDs 12 and 7 at depth 0 come out as 7, 12 whichever was enabled first.
    auto v = Registry<Camera>::items();
    std::stable_sort(v.begin(), v.end(), [](Camera* a, Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return v;
}

// "First" means the lowest instance ID, not the order of enabling. Null when no camera is enabled.
Camera* Camera::main() {
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    for (Camera* c : Registry<Camera>::items()) {
        if (!first || c->GetInstanceID() < first->GetInstanceID()) first = c;
        if (c->CompareTag("MainCamera") && (!tagged || c->GetInstanceID() < tagged->GetInstanceID())) tagged = c;
    }
    return tagged ? tagged : first;
}

Vector2 Camera::pixelSize() const {
    Vector2 full = targetTexture ? Vector2(float(targetTexture->width), float(targetTexture->height)) : Input::screenSize();
    return {full.x * rect.width, full.y * rect.height};
}

float Camera::aspect() const {
    Vector2 s = pixelSize();
    return s.y > 0 ? s.x / s.y : 1.0f;
}

Matrix4 Camera::viewMatrix() const {
    const Transform& t = gameObject()->transform();
    // Built from position and rotation alone, so a scaled object does not stretch its view.
    Matrix4 world = glm::translate(Matrix4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The world is left-handed; mirroring Z gives the right-handed view space GL expects.
    return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(world);
}

Matrix4 Camera::projectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(fieldOfView * Mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    Vector4 c = projectionMatrix() * viewMatrix() * Vector4(p, 1.0f);
    Vector3 local = Vector3(viewMatrix() * Vector4(p, 1.0f));
    // A point in the camera's own plane has w near 0, which would divide to infinity. Behind the
    // camera w is negative and x and y come out mirrored, so check that z is positive before using
    // them.
    float w = std::fabs(c.w) > 1e-6f ? c.w : 1e-6f;
    return {(c.x / w) * 0.5f + 0.5f, (c.y / w) * 0.5f + 0.5f, -local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const {
    Vector3 v = WorldToViewportPoint(p);
    Vector2 screen = Input::screenSize();
    float x = (rect.x + v.x * rect.width) * screen.x;
    float y = (rect.y + v.y * rect.height) * screen.y;
    return {x, screen.y - y, v.z};
}

void Camera::ScreenPointToRay(Vector2 s, Vector3& origin, Vector3& direction) const {
    Vector2 screen = Input::screenSize();
    // Undoes WorldToScreenPoint(): pixel to viewport fraction, with y flipped. The rect must have
    // width and height.
    float vx = (s.x / screen.x - rect.x) / rect.width;
    float vy = ((screen.y - s.y) / screen.y - rect.y) / rect.height;
    Matrix4 inv = glm::inverse(projectionMatrix() * viewMatrix());
    // The pixel is unprojected at the near and the far plane. The ray therefore starts on the near
    // plane, not at the camera, and also holds for orthographic views.
    Vector4 a = inv * Vector4(vx * 2 - 1, vy * 2 - 1, -1, 1);
    Vector4 b = inv * Vector4(vx * 2 - 1, vy * 2 - 1, 1, 1);
    origin = Vector3(a) / a.w;
    direction = glm::normalize(Vector3(b) / b.w - origin);
}

// --- MeshRenderer ---

Material* MeshRenderer::material() {
    if (materials.empty()) materials.push_back(std::make_shared<Material>());
    return materials[0].get();
}

Bounds MeshRenderer::worldBounds() const {
    Bounds b;
    if (!mesh) {
        b.min = b.max = gameObject()->transform().position();
        return b;
    }
    Matrix4 m = gameObject()->transform().localToWorldMatrix();
    Vector3 c = Vector3(m * Vector4(mesh->bounds().center(), 1.0f));
    Vector3 e = mesh->bounds().extents();
    // Absolute matrix entries times the half extents give the box around the turned box: a unit
    // half extent turned 45 degrees about Y reaches 0.71 + 0.71 = 1.41 along X.
    Vector3 r(0.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i] += std::fabs(m[j][i]) * e[j];
    b.min = c - r;
    b.max = c + r;
    return b;
}

// --- LineRenderer ---

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions_;
    std::vector<Vector3> out;
    Matrix4 m = gameObject()->transform().localToWorldMatrix();
    for (auto& p : positions_) out.push_back(Vector3(m * Vector4(p, 1.0f)));
    return out;
}

// --- ParticleSystem ---

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Playing again while still emitting does not restart the duration; after Stop() it does.
    if (!playing_ || !emitting_) time_ = 0;
    playing_ = true;
    emitting_ = true;
}

// Live particles finish their lives; Simulate() clears playing_ once the last is gone.
void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() {
    particles_.clear();
    carry_ = 0;
}

void ParticleSystem::Emit(int count) {
    const Transform& t = gameObject()->transform();
    Vector3 origin = t.position();
    Quaternion rot = t.rotation();
    // At maxParticles the rest of the burst is dropped, not owed to a later frame.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        float a = Random::Range(0.0f, coneAngle) * Mathf::Deg2Rad;
        float b = Random::Range(0.0f, 2 * Mathf::PI);
        // A direction within coneAngle of the object's own +Y. Positions are in world space, so
        // particles already out do not follow a moving emitter.
        Vector3 dir(std::sin(a) * std::cos(b), std::cos(a), std::sin(a) * std::sin(b));
        float speed = startSpeed * Random::Range(0.85f, 1.15f);
        particles_.push_back({origin, rot * dir * speed, 0.0f, startLifetime * Random::Range(0.8f, 1.0f)});
    }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::Simulate(float dt) {
    if (!playing_ || dt <= 0) return;
    Vector3 g(0, -9.81f * gravityModifier, 0);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    // Before emitting, so the dead make room under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting_) {
        time_ += dt;
        if (!loop && time_ >= duration) emitting_ = false;
        carry_ += emissionRate * dt;
        // Whole particles leave and the fraction waits: 20 a second at 0.016 s adds 0.32 a step,
        // so the fourth step reaches 1.28, emits one and keeps 0.28.
        int n = int(carry_);
        carry_ -= float(n);
        Emit(n);
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
    // The end colour is tinted by the start colour, while its alpha is taken as it stands: red 0.5
    // to 0.8 ends at 0.4.
    return Color::Lerp(startColor, {endColor.r * startColor.r, endColor.g * startColor.g, endColor.b * startColor.b, endColor.a}, t);
}

float ParticleSystem::SizeAt(const Particle& p) const {
    float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
    return Mathf::Lerp(startSize, endSize, t);
}

}  // namespace engine
