#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

// A perspective view looking down its transform's +Z. Cameras draw in depth order while their
// object is shown; one with a target texture draws into it instead of the screen.
class Camera : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    int depth = 0;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    bool clearSky = true;  // sky gradient; false: backgroundColor
    ClearFlags clearFlags = ClearFlags::Skybox;
    Rect rect{0, 0, 1, 1};  // viewport, normalised, origin lower-left
    bool orthographic = false;
    float orthographicSize = 5;  // half height in world units
    int cullingMask = ~0;        // layers drawn
    std::shared_ptr<RenderTexture> targetTexture;
    // A camera drawing into a texture redraws it at most this often (unscaled seconds); the
    // texture keeps its last picture between. 0: every frame.
    float updateInterval = 0;
    double lastDrawn = -1e9;  // kept by the renderer

    // The enabled camera tagged "MainCamera", else the first enabled one.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    float aspect() const;  // of its viewport
    Matrix4 viewMatrix() const;
    Matrix4 projectionMatrix() const;
    // World point to screen pixels (origin top-left, like Input); z is the distance ahead.
    Vector3 WorldToScreenPoint(const Vector3& p) const;
    // Normalised viewport point (0..1, origin lower-left); z the distance ahead.
    Vector3 WorldToViewportPoint(const Vector3& p) const;
    // Ray through a screen pixel (origin top-left): origin and direction.
    void ScreenPointToRay(Vector2 screen, Vector3& origin, Vector3& direction) const;
    // Size in pixels of what this camera draws into.
    Vector2 pixelSize() const;
};

}  // namespace engine
