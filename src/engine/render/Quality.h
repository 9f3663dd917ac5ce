#pragma once
#include <string>

namespace engine {

// How much the renderer spends on a frame. Kept across scenes (unlike RenderSettings).
// Low: blob shadows, no edge smoothing, a shorter draw distance. Medium: a shadow map with
// light filtering, smoothed edges. High: a larger shadow map, finer edged.
struct RenderQuality {
    enum class Level { Low = 0, Medium = 1, High = 2 };
    static inline Level level = Level::High;
    // Picked from the measured frame time (and dropped when frames are slow) unless fixed.
    static inline bool automatic = false;
    // Share of the window's pixels the world is drawn at; drops before the quality level does.
    static inline float renderScale = 1.0f;

    static int shadowMapSize() { return level == Level::High ? 1536 : level == Level::Medium ? 1024 : 0; }
    static bool shadowMaps() { return level != Level::Low; }
    static bool blobShadows() { return level == Level::Low; }
    static bool smoothEdges() { return level != Level::Low; }
    // Shadow map taps per pixel, each a filtered 2x2: at high the map's finer texels make the
    // edge finer (four taps cost a software rasteriser a fifth of the frame).
    static int shadowTaps() { return 1; }
    // Far clip of world cameras is cut to this share of what they ask for.
    static float drawDistanceScale() { return level == Level::Low ? 0.6f : 1.0f; }

    // Fed each frame's real length while automatic: a slow stretch first lowers the render
    // scale, then the level. Stalls (loading) and the frames just after a scene change are left out.
    static void Observe(float frameSeconds);
    static void SceneChanged();

    static const char* Name(Level l) { return l == Level::Low ? "low" : l == Level::Medium ? "medium" : "high"; }
    static bool Parse(const std::string& s, Level& out) {
        if (s == "low") out = Level::Low;
        else if (s == "medium") out = Level::Medium;
        else if (s == "high") out = Level::High;
        else return false;
        return true;
    }
};

}  // namespace engine
