/*
 * Fits an orthographic light view and projection around a focus point, snapped to the shadow map's
 * texel grid.
 */
#include "engine/render/ShadowMap.h"

#include <cmath>

namespace engine {

ShadowFrame FitShadow(Vector3 lightDir, Vector3 focus, float radius, int mapSize, float depth) {
    ShadowFrame f;
    Vector3 d = glm::normalize(lightDir);
    // A light within about 8 degrees of vertical is nearly parallel to Y, which would make lookAt
    // degenerate, so Z serves as up.
    Vector3 up = std::fabs(d.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    // Rotation only: the texel grid is fixed in the world for a given sun.
    f.view = glm::lookAt(Vector3(0.0f), d, up);
    f.texel = 2.0f * radius / float(mapSize);
    Vector3 c = Vector3(f.view * Vector4(focus, 1.0f));
    // Rounds to the nearest texel: radius 32 on a 1024 map gives 0.0625, so 10.04 becomes 161
    // texels, or 10.0625.
    c.x = std::floor(c.x / f.texel + 0.5f) * f.texel;
    c.y = std::floor(c.y / f.texel + 0.5f) * f.texel;
    f.proj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - depth, -c.z + depth);
    f.viewProj = f.proj * f.view;
    f.centre = Vector3(glm::inverse(f.view) * Vector4(c, 1.0f));
    f.radius = radius;
    return f;
}

}  // namespace engine
