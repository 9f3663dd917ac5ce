#include "engine/render/Quality.h"

#include <algorithm>
#include <array>

#include "engine/core/Debug.h"

namespace engine {
namespace {

constexpr int kWindow = 90;          // frames judged together at most (1.5 s at 60 fps) ...
constexpr float kWindowTime = 1.5f;  // ... or this long, so slow frames are judged as soon
constexpr int kMinWindow = 8;
constexpr float kSettle = 0.5f;      // seconds left out after a change or a scene load
constexpr float kSlow = 1.0f / 45;   // a window whose median is slower than this steps down
constexpr float kFast = 1.0f / 80;   // ... faster than this, three in a row, gives scale back
constexpr float kStall = 0.25f;      // longer frames are loading, not drawing
constexpr float kScaleStep = 0.125f, kMinScale = 0.75f;

struct Watch {
    std::array<float, kWindow> frames{};
    int n = 0;
    float sum = 0;
    float settle = kSettle;
    int fastWindows = 0;
};
Watch g_watch;

}  // namespace

void RenderQuality::SceneChanged() {
    g_watch.n = 0;
    g_watch.sum = 0;
    g_watch.settle = kSettle;
    g_watch.fastWindows = 0;
}

void RenderQuality::Observe(float dt) {
    if (!automatic) return;
    Watch& w = g_watch;
    if (w.settle > 0) {
        w.settle -= std::clamp(dt, 0.0f, kStall);
        return;
    }
    if (dt <= 0 || dt > kStall) return;
    w.frames[size_t(w.n++)] = dt;
    w.sum += dt;
    if (w.n < kWindow && (w.sum < kWindowTime || w.n < kMinWindow)) return;
    int n = w.n;
    w.n = 0;
    w.sum = 0;
    std::nth_element(w.frames.begin(), w.frames.begin() + n / 2, w.frames.begin() + n);
    float median = w.frames[size_t(n / 2)];
    if (median > kSlow) {
        w.fastWindows = 0;
        if (renderScale > kMinScale + 1e-3f) {
            renderScale = std::max(kMinScale, renderScale - kScaleStep);
        } else if (level != Level::Low) {
            level = Level(int(level) - 1);
            renderScale = 1.0f;
        } else {
            return;
        }
        Debug::Log(std::string("render quality: ") + Name(level) + " at " + std::to_string(int(renderScale * 100)) +
                   "% (frames took " + std::to_string(int(median * 1000)) + " ms)");
        w.settle = kSettle;
    } else if (median < kFast && renderScale < 1.0f && ++w.fastWindows >= 3) {
        // Only the scale comes back: a level given up is not tried again (no see-saw).
        renderScale = std::min(1.0f, renderScale + kScaleStep);
        w.fastWindows = 0;
    }
}

}  // namespace engine
