#pragma once
#include "engine/core/Component.h"
#include "engine/render/Rect.h"

namespace engine {

// Root of a screen-space UI. Laid out on a 1920x1080 reference canvas scaled to the window,
// matching its height by default. Canvases draw over the 3D view in sortingOrder.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 1.0f;  // 0 width, 1 height, between: a blend

    // Window pixels per reference unit.
    float scaleFactor() const;
    // The canvas in reference units (its width follows the window's aspect).
    Vector2 size() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
