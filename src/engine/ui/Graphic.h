#pragma once
#include "engine/core/Component.h"
#include "engine/render/Rect.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class RectTransform;

// Something the UI draws in its rect. Raycast targets take pointer hits.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // Multiplied in by a selectable's colour tint.
    Color tint = Color::white();

    RectTransform* rectTransform() const;
    // Builds the element's triangles in local space for the rect given.
    virtual void Populate(UIMesh& out, const Rect& rect, float pixelsPerUnit) = 0;
    // Pointer hit in local space (default: inside the rect).
    virtual bool HitTest(Vector2 local, const Rect& rect) const { return rect.Contains(local); }

    void Awake() override;
};

}  // namespace engine
