#pragma once
#include "engine/math/Math.h"

namespace engine {

// The sun's shadow map over a square of the ground around a focus point (ahead of the camera).
// The square is moved in whole texels of the map, so as the focus moves the texels stay fixed
// on the world and shadow edges do not crawl.
struct ShadowFrame {
    Matrix4 view{1.0f}, proj{1.0f}, viewProj{1.0f};
    Vector3 centre{0.0f};  // of the square, in the world
    float radius = 0;      // half its side
    float texel = 0;       // world size of one texel
};

// lightDir: the direction the light travels. depth: how far above and below the focus casters
// and receivers may be.
ShadowFrame FitShadow(Vector3 lightDir, Vector3 focus, float radius, int mapSize, float depth);

}  // namespace engine
