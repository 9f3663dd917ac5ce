#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

// A strip of points drawn as a flat band facing the camera (route paths, guides).
class LineRenderer : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    float startWidth = 0.2f, endWidth = 0.2f;
    Color startColor = Color::white(), endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;
    std::shared_ptr<Material> material;  // optional texture; unlit

    int positionCount() const { return int(positions_.size()); }
    void SetPositionCount(int n) { positions_.resize(size_t(std::max(0, n)), Vector3(0.0f)); }
    void SetPosition(int i, Vector3 p) {
        if (i >= 0 && i < positionCount()) positions_[size_t(i)] = p;
    }
    Vector3 GetPosition(int i) const { return positions_.at(size_t(i)); }
    void SetPositions(const std::vector<Vector3>& p) { positions_ = p; }
    const std::vector<Vector3>& positions() const { return positions_; }
    // Both ends at once.
    void SetWidth(float w) { startWidth = endWidth = w; }
    float width() const { return startWidth; }
    void SetColor(Color c) { startColor = endColor = c; }
    Color color() const { return startColor; }
    // World-space points.
    std::vector<Vector3> WorldPositions() const;

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
