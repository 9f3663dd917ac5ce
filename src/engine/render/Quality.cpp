#include "engine/render/Quality.h"

#include <algorithm>
#include <array>

#include "engine/core/Debug.h"

namespace engine {
namespace {

constexpr int kWindow = 90;          // frames judged together (1.5 s at 60 fps)
constexpr float kSlow = 1.0f / 45;   // a window whose median is slower than this steps down
constexpr float kFast = 1.0f / 80;   // ... faster than this, three in a row, gives scale back
constexpr float kStall = 0.25f;      // longer frames are loading, not drawing
constexpr float kScaleStep = 0.125f, kMinScale = 0.75f;

struct Watch {
    std::array<float, kWindow> frames{};
    int n = 0;
    int settle = 30;  // frames to leave out first
    int fastWindows = 0;
};
Watch g_watch;

}  // namespace

void RenderQuality::SceneChanged() {
    g_watch.n = 0;
    g_watch.settle = 30;
    g_watch.fastWindows = 0;
}

void RenderQuality::Observe(float dt) {
    if (!automatic) return;
    Watch& w = g_watch;
    if (w.settle > 0) {
        --w.settle;
        return;
    }
    if (dt <= 0 || dt > kStall) return;
    w.frames[size_t(w.n++)] = dt;
    if (w.n < kWindow) return;
    w.n = 0;
    std::nth_element(w.frames.begin(), w.frames.begin() + kWindow / 2, w.frames.end());
    float median = w.frames[kWindow / 2];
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
        w.settle = 30;
    } else if (median < kFast && renderScale < 1.0f && ++w.fastWindows >= 3) {
        // Only the scale comes back: a level given up is not tried again (no see-saw).
        renderScale = std::min(1.0f, renderScale + kScaleStep);
        w.fastWindows = 0;
    }
}

}  // namespace engine
