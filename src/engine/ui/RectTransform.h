#pragma once
#include "engine/core/Component.h"
#include "engine/render/Rect.h"

namespace engine {

class Canvas;

// The rect of a UI element, from its parent's rect: anchors (normalised in the parent), pivot
// (normalised in itself), the pivot's offset from the anchors and the size beyond the anchors.
// The object's Transform adds rotation (about Z) and scale around the pivot. Units are
// reference-canvas units, y up.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};

    // Fills the parent, inset by the margins (left, bottom, right, top).
    void Stretch(Vector4 margins = Vector4(0.0f));
    // Anchored at one point of the parent (and pivoted there too), with a size and offset.
    void Anchor(Vector2 anchorAndPivot, Vector2 size, Vector2 position = Vector2(0.0f));

    // The rect in its own space (origin at the pivot).
    Rect rect() const;
    // Window pixels, origin top-left (as Input reports them).
    Rect ScreenRect() const;       // bounding box
    Vector2 ScreenCenter() const;  // centre of the rect
    // A window pixel (origin top-left) in this element's local space; false when off any canvas.
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
    Canvas* canvas() const;
};

// Layout of an object in the UI tree: local rect and the matrix to canvas pixels (origin
// lower-left). Objects without a RectTransform fill their parent.
struct UILayout {
    Rect rect;
    glm::mat3 toPixels{1.0f};
    bool valid = false;
};
UILayout ComputeLayout(const GameObject* go);
UILayout ChildLayout(const UILayout& parent, const GameObject* child);
UILayout RootLayoutOf(const Canvas* canvas);

}  // namespace engine
