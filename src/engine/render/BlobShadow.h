#pragma once
#include "engine/core/Component.h"

namespace engine {

// A soft dark patch on the ground under a car or a person, drawn in place of a real shadow
// at low render quality. It lies under the lowest point of the object's meshes.
class BlobShadow : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    Vector2 size{0.0f, 0.0f};  // across and along the object, world units; 0: fitted to its meshes
    float opacity = 0.5f;
    // The patch's middle on the ground in the object's own frame, found from its meshes when
    // first drawn.
    Vector3 centre{0.0f};
    bool fitted = false;
};

}  // namespace engine
