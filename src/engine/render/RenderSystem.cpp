/*
 * Turns the live scene into one frame for GLRenderer. Prepare takes a snapshot of the mesh
 * renderers, picks the cameras that draw, batches the sun's shadow casters, then fills and draws
 * one CameraPass per camera and ends with the UI. The snapshot is shared by the shadow and camera
 * steps, and lines, particles and blobs are appended to the pass as camera-ready triangles. The
 * working lists are static and reused, so Prepare must not be entered again while it runs. Without
 * a GL context the same gathering can run undrawn, which still fills the scene counts.
 */
#include "engine/render/RenderSystem.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <unordered_map>

#include "engine/app/Platform.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Quality.h"
#include "engine/render/Registry.h"
#include "engine/render/ShadowMap.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// A point q is on the inner side when dot(n, q) + d is zero or more.
struct Plane {
    Vector3 n;
    float d;
};

// Frustum planes from a view-projection matrix (GL clip space), normals inwards.
void FrustumPlanes(const Matrix4& m, Plane out[6]) {
    // glm stores columns, so m[column][row] is read across to get a row. A clip point is inside
    // when -w <= x <= w, and likewise for y and z; row 3 plus row 0 is therefore the plane w + x
    // >= 0, the left side.
    Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    Vector4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    Vector4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        // Dividing all four numbers by the normal's length keeps the plane and makes d a distance
        // in world units.
        float len = glm::length(Vector3(p[i]));
        out[i] = {Vector3(p[i]) / len, p[i].w / len};
    }
}

// Takes a box as centre and half size. It is rejected when it lies wholly behind one plane, so a
// big box near a corner of the frustum can pass though it is out of view: that costs a draw but
// loses nothing visible.
bool Visible(const Plane planes[6], const Vector3& c, const Vector3& e) {
    for (int i = 0; i < 6; ++i) {
        const Plane& p = planes[i];
        // How far the box reaches along the normal. With n = (0.6, 0.8, 0) and e = (1, 2, 5) it is
        // 0.6 + 1.6 = 2.2, so the box is out once its centre is more than 2.2 behind the plane.
        float r = std::fabs(p.n.x) * e.x + std::fabs(p.n.y) * e.y + std::fabs(p.n.z) * e.z;
        if (glm::dot(p.n, c) + p.d < -r) return false;
    }
    return true;
}

// A renderer as it stood at the start of this Prepare, its box already in world space. The pointer
// is not owned and the list is rebuilt on the next call.
struct Cached {
    MeshRenderer* r;
    Matrix4 world;
    Vector3 center, extents;
    int layer;
    std::uint64_t stamp;  // of its transform: unchanged while it stands still
};

// One submesh to draw for one camera. The matrix index refers to the pass's list as it was before
// batching reorders it.
struct DrawKey {
    const Material* material;
    const Mesh* mesh;
    int subMesh;
    int matrix;
    float distance;
};

// The directional light with the lowest instance ID is the sun. Registry order would not do, since
// Remove moves the last item into the gap and the sun could change when some other light goes.
FrameLighting Lighting(Light** sunOut) {
    FrameLighting L;
    Light* sun = nullptr;
    for (Light* l : Registry<Light>::items())
        if (l->type == Light::Type::Directional && (!sun || l->GetInstanceID() < sun->GetInstanceID())) sun = l;
    if (sun) {
        L.lightDir = glm::normalize(sun->transform()->forward());
        L.lightColor = {sun->color.r * sun->intensity, sun->color.g * sun->intensity, sun->color.b * sun->intensity, 1};
    } else {
        // With no sun the colour is black, but the direction is still a proper unit vector. The
        // null sun also turns the shadow map off in Prepare.
        L.lightDir = glm::normalize(Vector3(0.3f, -0.8f, 0.5f));
        L.lightColor = {0, 0, 0, 1};
    }
    float a = RenderSettings::ambientIntensity;
    auto scale = [a](Color c) { return Color{c.r * a, c.g * a, c.b * a, 1}; };
    L.ambientSky = scale(RenderSettings::ambientSkyColor);
    L.ambientGround = scale(RenderSettings::ambientGroundColor);
    L.fog = RenderSettings::fog;
    L.fogColor = RenderSettings::fogColor;
    L.fogStart = RenderSettings::fogStartDistance;
    L.fogEnd = RenderSettings::fogEndDistance;
    L.skyTop = RenderSettings::skyTopColor;
    L.skyHorizon = RenderSettings::skyHorizonColor;
    L.skyGround = RenderSettings::skyGroundColor;
    *sunOut = sun;
    return L;
}

// Builds a ribbon turned towards the camera, two triangles a segment, with width and colour
// running from start to end by length covered rather than by point number.
void AddLine(CameraPass& pass, LineRenderer* lr) {
    auto pts = lr->WorldPositions();
    // Repeating the first point adds the closing segment. Two points are left alone: closing them
    // would draw the same segment twice.
    if (lr->loop && pts.size() > 2) pts.push_back(pts.front());
    if (pts.size() < 2) return;
    const Texture* tex = lr->material ? lr->material->mainTexture.get() : nullptr;
    int first = int(pass.sprites.size());
    float total = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) total += glm::length(pts[i + 1] - pts[i]);
    float along = 0;
    Color tint = lr->material ? lr->material->color : Color::white();
    auto sideAt = [&](size_t i) {
        // An end point has one neighbouring segment to take its direction from. An inner point
        // uses the line between its two neighbours, so both quads that meet there share one edge
        // and leave no gap.
        Vector3 d = i + 1 < pts.size() ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
        if (i > 0 && i + 1 < pts.size()) d = pts[i + 1] - pts[i - 1];
        Vector3 toCam = pass.position - pts[i];
        Vector3 s = glm::cross(d, toCam);
        // A line pointing straight at the camera, or points that coincide, give a cross product
        // near zero. Normalising that would spread NaN into the vertices, so a fixed side is used.
        return glm::length(s) > 1e-6f ? glm::normalize(s) : Vector3(1, 0, 0);
    };
    Vector3 prevSide = sideAt(0);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        float seg = glm::length(pts[i + 1] - pts[i]);
        // Points at 0, 1 and 4 along a straight line have a total of 4, so the first segment runs
        // from 0 to 0.25 and the second from 0.25 to 1. A total of zero skips the division.
        float t0 = total > 0 ? along / total : 0, t1 = total > 0 ? (along + seg) / total : 1;
        Vector3 s1 = sideAt(i + 1);
        float w0 = Mathf::Lerp(lr->startWidth, lr->endWidth, t0) * 0.5f, w1 = Mathf::Lerp(lr->startWidth, lr->endWidth, t1) * 0.5f;
        Color c0 = Color::Lerp(lr->startColor, lr->endColor, t0), c1 = Color::Lerp(lr->startColor, lr->endColor, t1);
        c0 = {c0.r * tint.r, c0.g * tint.g, c0.b * tint.b, c0.a * tint.a};
        c1 = {c1.r * tint.r, c1.g * tint.g, c1.b * tint.b, c1.a * tint.a};
        // The second texture coordinate is length in world units, not a share of the line, so a
        // longer line does not stretch its texture.
        SpriteVertex a{pts[i] - prevSide * w0, {0, along}, c0}, b{pts[i] + prevSide * w0, {1, along}, c0};
        SpriteVertex c{pts[i + 1] + s1 * w1, {1, along + seg}, c1}, d{pts[i + 1] - s1 * w1, {0, along + seg}, c1};
        pass.sprites.insert(pass.sprites.end(), {a, b, c, a, c, d});
        along += seg;
        prevSide = s1;
    }
    pass.spriteBatches.push_back({tex ? tex : Texture2D::White().get(), first, int(pass.sprites.size()) - first, false});
}

// One camera-facing quad per particle and one batch per system. Sorting is within the system;
// systems themselves follow in registry order.
void AddParticles(CameraPass& pass, ParticleSystem* ps) {
    if (ps->particles().empty()) return;
    // The view rotation's inverse is its transpose, so its first two rows are the camera's right
    // and up axes in world space.
    Vector3 right(pass.view[0][0], pass.view[1][0], pass.view[2][0]);
    Vector3 up(pass.view[0][1], pass.view[1][1], pass.view[2][1]);
    int first = int(pass.sprites.size());
    // Far to near within the system, so soft edges blend right.
    std::vector<const ParticleSystem::Particle*> order;
    for (auto& p : ps->particles()) order.push_back(&p);
    // Pointers are sorted, which leaves the system's own particle list in its order.
    std::sort(order.begin(), order.end(), [&](auto* a, auto* b) {
        return glm::length(a->position - pass.position) > glm::length(b->position - pass.position);
    });
    for (auto* p : order) {
        float s = ps->SizeAt(*p) * 0.5f;
        Color c = ps->ColorAt(*p);
        Vector3 r = right * s, u = up * s;
        SpriteVertex a{p->position - r - u, {0, 0}, c}, b{p->position - r + u, {0, 1}, c};
        SpriteVertex d{p->position + r + u, {1, 1}, c}, e{p->position + r - u, {1, 0}, c};
        pass.sprites.insert(pass.sprites.end(), {a, b, d, a, d, e});
    }
    pass.spriteBatches.push_back({ps->texture.get(), first, int(pass.sprites.size()) - first, ps->additive});
}

// Lays a flat dark quad under each registered object, turned with its heading, and puts them all
// in one batch.
void AddBlobs(CameraPass& pass) {
    int first = int(pass.sprites.size());
    for (BlobShadow* b : Registry<BlobShadow>::items()) {
        Transform* t = b->transform();
        if (!b->fitted) {
            // Once: the meshes' box in the object's own frame gives the ground and the patch's size.
            Matrix4 toLocal = glm::inverse(t->localToWorldMatrix());
            // The box starts inside out, so the first corner sets both ends. If no mesh is found
            // lo.x stays above hi.x, and the centre and size below are left as they were.
            Vector3 lo(1e30f), hi(-1e30f);
            for (MeshRenderer* r : b->GetComponentsInChildren<MeshRenderer>()) {
                if (!r->mesh) continue;
                Matrix4 m = toLocal * r->gameObject()->transform().localToWorldMatrix();
                const Bounds& mb = r->mesh->bounds();
                // The three bits of k choose max or min on x, y and z: k = 5 is max x, min y, max
                // z. All eight corners are needed because a rotated child can have its extreme at
                // a different corner.
                for (int k = 0; k < 8; ++k) {
                    Vector3 p((k & 1) ? mb.max.x : mb.min.x, (k & 2) ? mb.max.y : mb.min.y, (k & 4) ? mb.max.z : mb.min.z);
                    Vector3 q = Vector3(m * Vector4(p, 1.0f));
                    lo = glm::min(lo, q);
                    hi = glm::max(hi, q);
                }
            }
            if (lo.x <= hi.x) {
                // The height is the box's lowest point, which puts the patch at the object's feet.
                b->centre = Vector3((lo.x + hi.x) * 0.5f, lo.y, (lo.z + hi.z) * 0.5f);
                // A size already set on both axes is kept. Otherwise a footprint of 2 by 4 gives a
                // patch of 2.7 by 5.4, leaving room for a soft rim.
                if (b->size.x <= 0 || b->size.y <= 0) b->size = Vector2(hi.x - lo.x, hi.z - lo.z) * 1.35f;
            }
            // Set even when nothing was found, so the children are not searched again each frame.
            // A mesh changed later does not alter the patch while this stays true.
            b->fitted = true;
        }
        Vector3 fwd = t->forward();
        fwd.y = 0;
        // An object facing straight up or down has no heading on the ground, so it gets +z instead
        // of a division by zero.
        fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : Vector3(0, 0, 1);
        Vector3 right(fwd.z, 0, -fwd.x);
        // The small lift keeps the patch from fighting with flat ground for the same depth.
        Vector3 c = Vector3(t->localToWorldMatrix() * Vector4(b->centre, 1.0f)) + Vector3(0, 0.04f, 0);
        Vector3 r = right * (b->size.x * 0.5f), f = fwd * (b->size.y * 0.5f);
        Color col{0, 0, 0, b->opacity};
        SpriteVertex a{c - r - f, {0, 0}, col}, bb{c - r + f, {0, 1}, col}, d{c + r + f, {1, 1}, col}, e{c + r - f, {1, 0}, col};
        pass.sprites.insert(pass.sprites.end(), {a, bb, d, a, d, e});
    }
    if (int(pass.sprites.size()) > first) pass.spriteBatches.push_back({nullptr, first, int(pass.sprites.size()) - first, false});
}

}  // namespace

RenderSystem& RenderSystem::Get() {
    static RenderSystem s;
    return s;
}

// Registration happens on the first Get, so the engine does not know this system before then.
RenderSystem::RenderSystem() { Engine::Get().AddSystem(this, 1000); }

RenderSystem::~RenderSystem() = default;

// A failed Init leaves gl_ as it was, so a first failure means running without drawing rather than
// stopping.
void RenderSystem::AttachContext(bool available) {
    if (!available) {
        gl_.reset();
        return;
    }
    auto r = std::make_unique<GLRenderer>();
    std::string err;
    if (!r->Init(err)) {
        Debug::LogError("renderer: " + err);
        return;
    }
    // Handed over after Init has succeeded, which is why the rest of the class takes a non-null
    // gl_ as ready to draw.
    gl_ = std::move(r);
}

void RenderSystem::SceneChanged(Scene&) {
    RenderSettings::Reset();
    RenderQuality::SceneChanged();
    // The frame that built the scene is a long one anyway: its first draw's compiles go there.
    Warm();
}

// Draws a whole frame early. While warming_ is set, texture cameras draw even when not due, their
// timers stay untouched and the count of shadow frames stands still, so the extra frame does not
// disturb those schedules.
void RenderSystem::Warm() {
    if (!gl_) return;
    warming_ = gl_->warming = true;
    Prepare(true);
    // Waits for GL here, so the cost falls in this call and not in the next measured frame.
    gl_->Finish();
    warming_ = gl_->warming = false;
}

void RenderSystem::Render() {
    // Real time, because a paused or slowed game clock would hide how long frames take.
    if (gl_) RenderQuality::Observe(Time::unscaledDeltaTime);
    if (gl_) Prepare(true);
    else if (prepareWhenHeadless) Prepare(false);
}

// An extra frame outside the loop. It is not reported to RenderQuality, which would otherwise
// count the same frame time twice.
void RenderSystem::RenderNow() {
    if (gl_) Prepare(true);
}

bool RenderSystem::Upload(const Mesh& mesh) {
    if (!gl_) return false;
    gl_->Upload(mesh);
    return true;
}

namespace {

// Scratch lists kept from frame to frame, so a frame allocates nothing once warmed up.
struct Scratch {
    std::vector<Cached> cache;
    std::vector<DrawKey> keys;
    // Swapped with the pass's matrices for each camera, so both buffers keep their capacity.
    std::vector<Matrix4> ordered;
    std::vector<Camera*> cams;
    CameraPass pass;
    ShadowPass shadow;
    struct Caster {
        const Mesh* mesh;
        bool twoSided;
        bool standing;
        int cached;
    };
    std::vector<Caster> casters;
    // Since which frame each shadow caster's transform has been what it is now.
    struct Still {
        std::uint64_t stamp = 0;
        std::uint64_t since = 0;
    };
    // Keys are compared and never followed, so an entry may outlast its renderer. A new one at the
    // same address starts afresh when its stamp differs.
    std::unordered_map<const MeshRenderer*, Still> still;
    // Advances once per Prepare that fits a shadow map, warming aside, so stillness is counted in
    // those frames and not in seconds.
    std::uint64_t frame = 0;
};

// A caster still this many frames goes into the kept part of the shadow map: a car stopping
// for a moment is not worth drawing the whole kept part again for, twice.
constexpr std::uint64_t kStandingFrames = 90;

// Folds v into a running hash. The result depends on order, so the casters are sorted before they
// are mixed in.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

Scratch& S() {
    static Scratch s;
    return s;
}

bool FullView(const Camera* c) {
    return c->rect.x <= 0 && c->rect.y <= 0 && c->rect.x + c->rect.width >= 1 && c->rect.y + c->rect.height >= 1;
}

// Such a camera wipes the whole screen, so whatever screen cameras drew before it would never be
// seen.
bool CoversWhatIsBelow(const Camera* c) {
    return !c->targetTexture && FullView(c) &&
           (c->clearFlags == Camera::ClearFlags::Skybox || c->clearFlags == Camera::ClearFlags::SolidColor);
}

// Radius in pixels below which a renderer is not drawn: too small to see.
constexpr float kMinPixelRadius = 0.75f;

}  // namespace

void RenderSystem::Prepare(bool draw) {
    stats_ = {};
    Scratch& sc = S();
    // Pass timing: each lap waits for GL to finish and books the time since the last one.
    bool timing = draw && timePasses;
    // Processor time of this thread alone. std::clock counts the whole process, so the gap between
    // the two is work done on other threads, such as a software rasteriser's.
    auto threadMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
    };
    std::clock_t lapCpu = 0;
    double lapMain = 0;
    auto lapWall = std::chrono::steady_clock::now();
    // Adds to its target, so several cameras can share one total. Waiting for GL stalls the frame,
    // hence the early return when timing is off.
    auto lap = [&](Stats::Pass& into) {
        if (!timing) return;
        gl_->Finish();
        std::clock_t c = std::clock();
        double m = threadMs();
        auto w = std::chrono::steady_clock::now();
        into.cpu += double(c - lapCpu) * 1000.0 / CLOCKS_PER_SEC;
        into.main += m - lapMain;
        into.wall += std::chrono::duration<double, std::milli>(w - lapWall).count();
        lapCpu = c;
        lapMain = m;
        lapWall = w;
    };
    // Finishing first keeps work left over from earlier out of the first lap.
    if (timing) {
        gl_->Finish();
        lapCpu = std::clock();
        lapMain = threadMs();
        lapWall = std::chrono::steady_clock::now();
    }
    Vector2 window = Input::screenSize();
    Vector2 drawable = Platform::drawableSize();
    if (drawable.x <= 0 || drawable.y <= 0) drawable = window;
    // The world may be drawn smaller than the screen and scaled up; the UI always at full size.
    float scale = std::clamp(RenderQuality::renderScale, 0.5f, 1.0f);
    // A 1920 by 1080 screen at scale 0.75 gives 1440 by 810. Neither side falls below one pixel.
    Vector2 scene(std::max(1.0f, std::round(drawable.x * scale)), std::max(1.0f, std::round(drawable.y * scale)));
    if (draw) {
        auto smoothing = !RenderQuality::smoothEdges()                        ? GLRenderer::Smoothing::None
                         : RenderQuality::level == RenderQuality::Level::High ? GLRenderer::Smoothing::Multisample
                                                                              : GLRenderer::Smoothing::PostPass;
        gl_->BeginFrame(int(drawable.x), int(drawable.y), int(scene.x), int(scene.y), smoothing);
    }

    Light* sun = nullptr;
    FrameLighting light = Lighting(&sun);

    auto& cache = sc.cache;
    cache.clear();
    {
        Transform::ReadOnlyPass readOnly;  // each parent's chain is compared once, not once a child
        for (MeshRenderer* r : Registry<MeshRenderer>::items()) {
            // Dropping these here means later steps can count on a mesh with indices and at least
            // one entry in the material list.
            if (!r->mesh || r->materials.empty() || r->mesh->indexCount() == 0) continue;
            const Transform& t = r->gameObject()->transform();
            Cached c{r, t.localToWorldMatrix(), {}, {}, r->gameObject()->layer, t.chainStamp()};
            const Bounds& b = r->mesh->bounds();
            c.center = Vector3(c.world * Vector4(b.center(), 1.0f));
            Vector3 e = b.extents(), ext(0.0f);
            // Each world axis adds up the absolute reach of the three local axes. A cube of half
            // size 1 turned 45 degrees about y reaches 0.71 + 0.71 = 1.41 on x and z and stays 1
            // on y, so the new box holds the turned one.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) ext[i] += std::fabs(c.world[j][i]) * e[j];
            c.extents = ext;
            cache.push_back(c);
        }
    }

    // Which cameras draw: render-texture cameras first (when due), then the screen's in depth
    // order, leaving out those wholly covered by a later one that clears the whole screen.
    double now = Time::unscaledTime;
    auto& cams = sc.cams;
    // Copied, because the list is reordered and shortened below.
    cams = Camera::allCameras();
    std::stable_partition(cams.begin(), cams.end(), [](Camera* c) { return c->targetTexture != nullptr; });
    size_t firstScreen = 0;
    while (firstScreen < cams.size() && cams[firstScreen]->targetTexture) ++firstScreen;
    // Past the end means no covering camera. If the screen cameras are A (covers), B (overlay), C
    // (covers) and D (overlay), this ends on C: A and B are skipped, C and D draw.
    size_t lastCover = cams.size();
    for (size_t i = firstScreen; i < cams.size(); ++i)
        if (CoversWhatIsBelow(cams[i])) lastCover = i;
    Camera* viewer = nullptr;  // the screen camera the shadows are fitted to
    {
        // Packs the kept cameras to the front in place; out never passes i, so no unread entry is
        // overwritten.
        size_t out = 0;
        for (size_t i = 0; i < cams.size(); ++i) {
            Camera* c = cams[i];
            if (c->targetTexture) {
                // A texture keeps its picture: redraw only when due (and always the first time).
                bool due = c->updateInterval <= 0 || now - c->lastDrawn >= c->updateInterval || now < c->lastDrawn;
                if (!due && !warming_) {
                    ++stats_.camerasSkipped;
                    continue;
                }
                // A warming draw leaves the timer alone, so a camera that was due is still due on
                // the next real frame.
                if (!warming_) c->lastDrawn = now;
            } else if (lastCover < cams.size() && i < lastCover) {
                ++stats_.camerasSkipped;
                continue;
            }
            // Later ones replace earlier ones, so the topmost full-screen camera decides where
            // shadows go.
            if (!c->targetTexture && FullView(c)) viewer = c;
            cams[out++] = c;
        }
        cams.resize(out);
    }
    // With a split screen no camera is full, so the last screen camera is used. With texture
    // cameras alone it stays null and no shadow map is made.
    if (!viewer)
        for (Camera* c : cams)
            if (!c->targetTexture) viewer = c;

    // The sun's shadow map, over the ground just ahead of the viewing camera.
    ShadowPass& shadow = sc.shadow;
    // Cleared before the test, so when shadows are off the renderer gets an empty pass and not
    // last frame's casters.
    shadow.Clear();
    if (viewer && sun && sun->shadows && RenderQuality::shadowMaps() && RenderSettings::shadowStrength > 0) {
        // A shadow distance of 40 gives a radius of 20 centred 14 ahead: before snapping it
        // reaches 34 in front of the camera and 6 behind, for casters and ground just out of view.
        float radius = RenderSettings::shadowDistance * 0.5f;
        Vector3 fwd = viewer->transform()->forward();
        fwd.y = 0;
        fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : Vector3(0, 0, 1);
        Vector3 focus = viewer->transform()->position() + fwd * (radius * 0.7f);
        // The square moves in steps of an eighth of its size (in whole texels within them), so
        // what stands still is drawn into it again only every few metres.
        float step = radius / 8.0f;
        // Rounds to the nearest step. With a radius of 20 the step is 2.5, and x = 6 becomes 2.4
        // steps, rounded to 2, so 5.
        focus = Vector3(std::floor(focus.x / step + 0.5f) * step, std::floor(focus.y / step + 0.5f) * step,
                        std::floor(focus.z / step + 0.5f) * step);
        ShadowFrame f = FitShadow(light.lightDir, focus, radius, RenderQuality::shadowMapSize(), 150.0f);
        shadow.size = RenderQuality::shadowMapSize();
        shadow.viewProj = f.viewProj;
        shadow.centre = f.centre;
        shadow.radius = f.radius;
        shadow.texel = f.texel;
        shadow.strength = RenderSettings::shadowStrength;
        shadow.taps = RenderQuality::shadowTaps();
        Plane planes[6];
        FrustumPlanes(f.viewProj, planes);
        auto& casters = sc.casters;
        casters.clear();
        auto& still = sc.still;
        // Clearing forgets how long things have stood still, so the limit is well above the live
        // count to make it rare.
        if (still.size() > cache.size() * 2 + 1024) still.clear();  // renderers long gone
        if (!warming_) ++sc.frame;
        for (int i = 0; i < int(cache.size()); ++i) {
            const Cached& c = cache[size_t(i)];
            // The first material speaks for the whole mesh, both here and for two-sidedness.
            if (!c.r->castShadows || !(viewer->cullingMask & (1 << c.layer)) || c.r->materials[0]->transparent()) continue;
            if (!Visible(planes, c.center, c.extents)) continue;
            Scratch::Still& st = still[c.r];
            // A changed stamp restarts the count: a caster that last moved on frame 100 is
            // standing from frame 190.
            if (st.stamp != c.stamp) st = {c.stamp, sc.frame};
            bool standing = sc.frame - st.since >= kStandingFrames;
            casters.push_back({c.r->mesh.get(), c.r->materials[0]->doubleSided, standing, i});
        }
        // Standing casters come first, so the kept part is one unbroken run of batches. Equal
        // meshes then sit together to be drawn as instances, and the index settles ties because
        // std::sort does not keep their order.
        std::sort(casters.begin(), casters.end(), [](const Scratch::Caster& a, const Scratch::Caster& b) {
            if (a.standing != b.standing) return a.standing > b.standing;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            if (a.twoSided != b.twoSided) return a.twoSided < b.twoSided;
            return a.cached < b.cached;
        });
        // The kept part is named by the square and everything drawn into it.
        std::uint64_t key = Mix(0, std::uint64_t(shadow.size));
        // The matrix's raw bits go in, so the smallest change of the square gives a new key.
        const auto* words = reinterpret_cast<const std::uint32_t*>(&f.viewProj[0][0]);
        for (int k = 0; k < 16; ++k) key = Mix(key, words[k]);
        bool anyStanding = false, lastStanding = false;
        auto& batches = shadow.batches;
        for (auto& k : casters) {
            if (k.standing) {
                const Cached& c = cache[size_t(k.cached)];
                anyStanding = true;
                // Who it is, where it stands and what it looks like: a move, another mesh or a new
                // mesh version changes the key. Doubling the version frees the lowest bit for the
                // two-sided flag, so version 3 two-sided is 7.
                key = Mix(Mix(Mix(key, std::uint64_t(reinterpret_cast<std::uintptr_t>(c.r))), c.stamp),
                          Mix(std::uint64_t(reinterpret_cast<std::uintptr_t>(k.mesh)), k.mesh->version * 2 + (k.twoSided ? 1 : 0)));
            }
            // Comparing standing as well stops a batch from straddling the kept and moving parts
            // when both use the same mesh.
            if (!batches.empty() && batches.back().mesh == k.mesh && batches.back().twoSided == k.twoSided && lastStanding == k.standing)
                ++batches.back().count;
            else batches.push_back({k.mesh, int(shadow.matrices.size()), 1, k.twoSided});
            lastStanding = k.standing;
            // Ends up just past the last standing batch: three standing and two moving give 3.
            if (k.standing) shadow.firstMoving = int(batches.size());
            // Pushed in batch order, so a batch's matrices are the count entries from its first
            // index on.
            shadow.matrices.push_back(cache[size_t(k.cached)].world);
        }
        // Zero is reserved for having nothing to keep, so a hash that happens to be zero becomes
        // 1.
        shadow.stillKey = anyStanding ? (key ? key : 1) : 0;
        stats_.shadowCasters = int(casters.size());
    }
    lap(stats_.prepare);
    if (draw) gl_->DrawShadows(shadow);
    lap(stats_.shadow);

    CameraPass& pass = sc.pass;
    auto& keys = sc.keys;
    for (Camera* cam : cams) {
        ++stats_.cameras;
        pass.Clear();
        Vector2 full = cam->targetTexture ? Vector2(float(cam->targetTexture->width), float(cam->targetTexture->height)) : scene;
        pass.vx = int(std::lround(cam->rect.x * full.x));
        pass.vy = int(std::lround(cam->rect.y * full.y));
        // Rounding a thin rectangle could give zero, so each side is at least one pixel.
        pass.vw = std::max(1, int(std::lround(cam->rect.width * full.x)));
        pass.vh = std::max(1, int(std::lround(cam->rect.height * full.y)));
        pass.target = cam->targetTexture.get();
        pass.clear = cam->clearFlags;
        if (pass.clear == Camera::ClearFlags::Skybox && !cam->clearSky) pass.clear = Camera::ClearFlags::SolidColor;
        pass.background = cam->backgroundColor;
        // The map is fitted around the screen's viewer, and a texture camera may look somewhere
        // else entirely.
        pass.receiveShadows = !cam->targetTexture;
        pass.view = cam->viewMatrix();
        pass.proj = cam->projectionMatrix();
        float farClip = cam->farClipPlane;
        if (!cam->targetTexture && RenderQuality::drawDistanceScale() < 1.0f && !cam->orthographic) {
            // At low quality a far clip of 500 becomes 300. Twice the near clip is the floor, so
            // the projection keeps a real depth range.
            farClip = std::max(cam->nearClipPlane * 2, farClip * RenderQuality::drawDistanceScale());
            // Rebuilt because the camera's own matrix still has the full range. The culling planes
            // and the flares below follow the shorter one.
            pass.proj = glm::perspective(cam->fieldOfView * Mathf::Deg2Rad, cam->aspect(), cam->nearClipPlane, farClip);
        }
        pass.viewProj = pass.proj * pass.view;
        pass.position = cam->transform()->position();
        Plane planes[6];
        FrustumPlanes(pass.viewProj, planes);
        // Past the end of the fog a thing is drawn in the fog's colour alone: leave it out.
        float fogCut = light.fog ? light.fogEnd : 1e30f;
        // Pixels per unit of size at unit distance (perspective) or at any distance (orthographic).
        float pixelScale = cam->orthographic ? float(pass.vh) / (2.0f * cam->orthographicSize)
                                             : float(pass.vh) / (2.0f * std::tan(cam->fieldOfView * Mathf::Deg2Rad * 0.5f));

        keys.clear();
        for (const Cached& c : cache) {
            if (!(cam->cullingMask & (1 << c.layer)) || !Visible(planes, c.center, c.extents)) {
                ++stats_.renderersCulled;
                continue;
            }
            float dist = glm::length(c.center - pass.position);
            float r = glm::length(c.extents);
            float nearest = std::max(0.0f, dist - r);
            // Treats the box as a ball. In a view 1080 pixels high with a 60 degree field,
            // pixelScale is about 935, so radius 0.1 covers 0.94 pixels at 100 units and is kept,
            // but 0.62 at 150 and is dropped. The lower limit on distance covers a camera inside
            // the ball.
            float pixels = cam->orthographic ? r * pixelScale : r * pixelScale / std::max(nearest, 1e-3f);
            if (nearest > fogCut || pixels < kMinPixelRadius) {
                ++stats_.renderersCulled;
                continue;
            }
            ++stats_.renderersVisible;
            int idx = int(pass.matrices.size());
            pass.matrices.push_back(c.world);
            int n = c.r->mesh->subMeshCount();
            for (int s = 0; s < n; ++s) {
                auto& mats = c.r->materials;
                // Submeshes beyond the list reuse its last material: three submeshes with two
                // materials take 0, 1, 1. A null entry leaves its submesh undrawn.
                const Material* m = mats[size_t(std::min<int>(s, int(mats.size()) - 1))].get();
                if (m) keys.push_back({m, c.r->mesh.get(), s, idx, dist});
            }
        }
        // Opaque grouped by material then mesh; transparent far to near.
        auto mid = std::partition(keys.begin(), keys.end(), [](const DrawKey& k) { return !k.material->transparent(); });
        // The batching loop merges neighbours alone, so equal material, mesh and submesh must be
        // adjacent. Pointer order is arbitrary, but grouping is all it is for.
        std::sort(keys.begin(), mid, [](const DrawKey& a, const DrawKey& b) {
            if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
            if (a.material != b.material) return a.material < b.material;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            return a.subMesh < b.subMesh;
        });
        // The queue outranks distance, so a material can be held in front of or behind others
        // whatever its place.
        std::sort(mid, keys.end(), [](const DrawKey& a, const DrawKey& b) {
            if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
            return a.distance > b.distance;
        });
        // Instances of a batch must sit together: reorder the matrices to the sorted order.
        auto& ordered = sc.ordered;
        ordered.clear();
        for (auto it = keys.begin(); it != keys.end(); ++it) {
            bool opaque = it < mid;
            auto& list = opaque ? pass.opaque : pass.transparent;
            // Transparent draws are never merged; each keeps its own place in the far-to-near
            // order.
            bool same = opaque && !list.empty() && list.back().material == it->material && list.back().mesh == it->mesh &&
                        list.back().subMesh == it->subMesh && it != mid;
            if (same) {
                ++list.back().count;
                // A batch counts as being as near as its nearest instance, for the near-to-far
                // sort below.
                list.back().distance = std::min(list.back().distance, it->distance);
            } else {
                list.push_back({it->mesh, it->material, it->subMesh, int(ordered.size()), 1, it->distance});
            }
            // A renderer with several submeshes has its matrix copied once for each, since each
            // may land in a different batch.
            ordered.push_back(pass.matrices[size_t(it->matrix)]);
        }
        // From here the batches' first indices match pass.matrices. Sorting the batches later is
        // harmless to them, as the matrices stay put.
        pass.matrices.swap(ordered);
        // Opaque batches near to far: what is hidden behind them fails the depth test before it
        // is shaded, which is most of a software rasteriser's work.
        std::stable_sort(pass.opaque.begin(), pass.opaque.end(), [](const CameraPass::Batch& a, const CameraPass::Batch& b) {
            if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
            return a.distance < b.distance;
        });

        // Blobs go in before lines and particles. They stand in for the shadow map, so texture
        // cameras, which receive no shadows, get none.
        if (pass.receiveShadows && RenderQuality::blobShadows()) AddBlobs(pass);
        for (LineRenderer* lr : Registry<LineRenderer>::items())
            if (cam->cullingMask & (1 << lr->gameObject()->layer)) AddLine(pass, lr);
        for (ParticleSystem* ps : Registry<ParticleSystem>::items())
            if (cam->cullingMask & (1 << ps->gameObject()->layer)) AddParticles(pass, ps);
        for (LensFlare* f : Registry<LensFlare>::items()) {
            if (f->brightness <= 0) continue;
            Vector3 at = f->transform()->position();
            // A directional light has no place of its own, so its flare sits against the light's
            // direction at half the far clip: 300 units off when that is 600.
            if (auto* l = f->GetComponent<Light>(); l && l->type == Light::Type::Directional)
                at = pass.position - f->transform()->forward() * (farClip * 0.5f);
            Vector4 clip = pass.viewProj * Vector4(at, 1.0f);
            // At or behind the camera w is zero or negative, and dividing would fail or mirror the
            // flare into view.
            if (clip.w <= 0) continue;
            Vector2 ndc = Vector2(clip) / clip.w;
            // The screen ends at 1, so the margin keeps a flare whose centre is just outside from
            // vanishing at once.
            if (std::fabs(ndc.x) > 1.2f || std::fabs(ndc.y) > 1.2f) continue;
            // Brightness 1 in a view 1080 high gives about 130 pixels, and growth stops at
            // brightness 3. The opacity below is full from 1.25.
            float size = pass.vh * 0.12f * std::min(f->brightness, 3.0f);
            Color c = f->color;
            c.a = std::min(1.0f, 0.8f * f->brightness);
            // Maps -1..1 to pixels counted from the viewport's own corner: x = 0.5 in a width of
            // 1920 lands at 1440.
            pass.flares.push_back({{(ndc.x * 0.5f + 0.5f) * pass.vw, (ndc.y * 0.5f + 0.5f) * pass.vh}, size, c, f->ghosts});
        }
        if (draw) gl_->DrawCamera(pass, light);
        lap(cam->targetTexture ? stats_.textures : stats_.screen);
    }

    if (draw) gl_->FinishScene();
    lap(stats_.finish);
    static UIDrawList ui;
    // Built even when nothing is drawn, so the vertex count is there without a context.
    UISystem::Get().BuildDrawList(ui);
    stats_.uiVertices = int(ui.vertices.size());
    if (draw) {
        // Drawn after the scene is finished and given the window size, so the render scale does
        // not affect it.
        gl_->DrawUI(ui, window);
        lap(stats_.ui);
        // Copied after the UI so that its draws can be included.
        stats_.drawCalls = gl_->drawCalls;
        stats_.triangles = gl_->triangles;
    }
}

bool RenderSystem::ReadPixels(int& w, int& h, std::vector<std::uint8_t>& rgba) {
    if (!gl_) return false;
    return gl_->ReadPixels(w, h, rgba);
}

bool SaveScreenshot(const std::string& path, std::string& error) {
    RenderSystem& rs = RenderSystem::Get();
    if (Platform::headless() || !rs.drawing()) {
        error = "no window in headless mode";
        return false;
    }
    // Draws afresh so the picture shows the scene as it is now.
    rs.RenderNow();
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    if (!rs.ReadPixels(w, h, px)) {
        error = "cannot read the screen back";
        return false;
    }
    // Four bytes a pixel and w * 4 bytes a row, with no padding between rows.
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace engine
