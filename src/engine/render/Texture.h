#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

class Texture {
public:
    virtual ~Texture() = default;
    int width = 0, height = 0;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;
    std::string name;
    mutable std::unique_ptr<GpuResource> gpu;
    mutable std::uint32_t gpuVersion = 0;
    std::uint32_t version = 1;
};

// Pixels in memory, row 0 at the bottom. Alpha8 holds coverage only (drawn as white).
class Texture2D : public Texture {
public:
    enum class Format { RGBA32, Alpha8 };
    Format format = Format::RGBA32;
    std::vector<std::uint8_t> pixels;

    Texture2D() = default;
    Texture2D(int w, int h, Format f = Format::RGBA32);
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    void Fill(Color c);
    void Apply() { ++version; }

    // A texture nothing reads back (font atlases, painted signs) is made not readable: once the
    // renderer has uploaded it, its pixels are freed and only its size stays. Drawing, setting
    // or reading pixels of a freed texture does nothing.
    bool readable = true;
    bool released() const { return released_; }
    void ReleasePixels();
    // Pixels for a freed texture again, as they were (the renderer's copy is not touched).
    void RestorePixels(std::vector<std::uint8_t> again);

    static std::shared_ptr<Texture2D> FromPixels(int w, int h, const std::vector<Color>& px);
    static std::shared_ptr<Texture2D> Checker(int size, int cells, Color a, Color b);
    // Horizontal bands (along v), `stripes` pairs of a and b.
    static std::shared_ptr<Texture2D> Stripes(int size, int stripes, Color a, Color b, bool vertical = false);
    // A soft round spot, white with falling alpha: particles, glows.
    static std::shared_ptr<Texture2D> SoftCircle(int size, float hardness = 0.0f);
    // A rounded rectangle mask for buttons and panels (alpha only in the corners).
    static std::shared_ptr<Texture2D> RoundedRect(int size, float radius);
    static std::shared_ptr<Texture2D> White();
    // Loads a PNG (or any format stb_image reads).
    static std::shared_ptr<Texture2D> Load(const std::string& path, std::string& error);

private:
    bool released_ = false;
};

// A camera's target that a UI image can show (the mini-map).
class RenderTexture : public Texture {
public:
    RenderTexture(int w, int h) {
        width = w;
        height = h;
        wrapMode = WrapMode::Clamp;
    }
};

// A region of a texture shown by a UI image; rect is in uv units (0..1, origin lower-left).
struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect rect{0, 0, 1, 1};
    // Border in pixels of the texture for nine-slice drawing (left, bottom, right, top); 0: stretch.
    Vector4 border{0.0f};
    std::string name;
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> t, Rect uv = {0, 0, 1, 1}, Vector4 border = Vector4(0.0f)) {
        auto s = std::make_shared<Sprite>();
        s->texture = std::move(t);
        s->rect = uv;
        s->border = border;
        return s;
    }
};

}  // namespace engine
