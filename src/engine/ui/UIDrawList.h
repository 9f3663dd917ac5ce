#pragma once
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

struct UIVertex {
    Vector2 position;  // element-local units while built; canvas pixels (origin lower-left) once drawn
    Vector2 uv;
    Color color;
};

// Triangles of one element, in its local rect space.
struct UIMesh {
    Texture* texture = nullptr;  // null: plain colour
    std::vector<UIVertex> vertices;  // three per triangle
    void Tri(UIVertex a, UIVertex b, UIVertex c) { vertices.insert(vertices.end(), {a, b, c}); }
    // Corners lower-left, upper-left, upper-right, lower-right.
    void Quad(Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, Color c) {
        UIVertex a{p0, uv0, c}, b{{p0.x, p1.y}, {uv0.x, uv1.y}, c}, d{p1, uv1, c}, e{{p1.x, p0.y}, {uv1.x, uv0.y}, c};
        Tri(a, b, d);
        Tri(a, d, e);
    }
    void Clear() {
        vertices.clear();
        texture = nullptr;
    }
};

// The whole UI of a frame, in draw order, batched by texture.
struct UIDrawList {
    struct Batch {
        Texture* texture;
        int first, count;
    };
    std::vector<UIVertex> vertices;
    std::vector<Batch> batches;
    void Clear() {
        vertices.clear();
        batches.clear();
    }
    void Append(const UIMesh& m, const glm::mat3& toPixels, Color tint);
};

}  // namespace engine
