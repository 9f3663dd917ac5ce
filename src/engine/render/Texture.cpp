/*
 * Keeps texture pixels in a byte array, fills it procedurally or from an image file, and lets it
 * be freed and put back. The generators go through SetPixel, which picks the byte layout from the
 * format, while Load copies decoded RGBA bytes straight in. Pixel writes leave version alone;
 * Apply is the call that raises it. Once the pixels are released, reads and writes are turned away
 * until RestorePixels succeeds.
 */
#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include <cmath>

namespace engine {
namespace {
// Clamps before scaling, so out-of-range colours saturate instead of wrapping; 0.5 gives 127.5,
// which rounds to 128.
std::uint8_t Byte(float v) { return std::uint8_t(std::lround(Mathf::Clamp01(v) * 255.0f)); }
}  // namespace

Texture2D::Texture2D(int w, int h, Format f) : format(f) {
    width = w;
    height = h;
    pixels.assign(size_t(w) * size_t(h) * (f == Format::RGBA32 ? 4 : 1), 0);
}

void Texture2D::ReleasePixels() {
    if (readable || released_) return;
    released_ = true;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(pixels);
}

void Texture2D::RestorePixels(std::vector<std::uint8_t> again) {
    // Only a released texture takes pixels back, and the byte count must match its size and
    // format, since the index arithmetic elsewhere relies on that.
    if (!released_ || again.size() != size_t(width) * size_t(height) * (format == Format::RGBA32 ? 4 : 1)) return;
    pixels = std::move(again);
    released_ = false;
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (released_ || x < 0 || y < 0 || x >= width || y >= height) return;
    size_t i = size_t(y) * size_t(width) + size_t(x);
    if (format == Format::Alpha8) {
        pixels[i] = Byte(c.a);
        return;
    }
    pixels[i * 4 + 0] = Byte(c.r);
    pixels[i * 4 + 1] = Byte(c.g);
    pixels[i * 4 + 2] = Byte(c.b);
    pixels[i * 4 + 3] = Byte(c.a);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (released_ || pixels.empty()) return {0, 0, 0, 0};
    // Coordinates outside the texture read the nearest edge pixel, whereas SetPixel ignores them.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    size_t i = size_t(y) * size_t(width) + size_t(x);
    if (format == Format::Alpha8) return {1, 1, 1, pixels[i] / 255.0f};
    return {pixels[i * 4] / 255.0f, pixels[i * 4 + 1] / 255.0f, pixels[i * 4 + 2] / 255.0f, pixels[i * 4 + 3] / 255.0f};
}

void Texture2D::Fill(Color c) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetPixel(x, y, c);
}

std::shared_ptr<Texture2D> Texture2D::FromPixels(int w, int h, const std::vector<Color>& px) {
    auto t = std::make_shared<Texture2D>(w, h);
    // px is in rows from the bottom; at() throws if it holds fewer than w * h colours, and extra
    // ones are ignored.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, px.at(size_t(y) * size_t(w) + size_t(x)));
    return t;
}

std::shared_ptr<Texture2D> Texture2D::Checker(int size, int cells, Color a, Color b) {
    auto t = std::make_shared<Texture2D>(size, size);
    // Both max calls keep the divisors at 1 or more. Size 64 with 8 cells gives 8-pixel cells, so
    // pixel (8, 0) falls in an odd cell and takes b.
    int cell = std::max(1, size / std::max(1, cells));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel(x, y, ((x / cell + y / cell) % 2) ? b : a);
    t->name = "Checker";
    return t;
}

std::shared_ptr<Texture2D> Texture2D::Stripes(int size, int stripes, Color a, Color b, bool vertical) {
    auto t = std::make_shared<Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Multiplying before dividing spreads the rounding over the bands: size 64 with 4
            // stripes gives 8 bands of 8 pixels, and row 8 is the first of b.
            int k = (vertical ? x : y) * stripes * 2 / size;
            t->SetPixel(x, y, k % 2 ? b : a);
        }
    t->name = "Stripes";
    return t;
}

std::shared_ptr<Texture2D> Texture2D::SoftCircle(int size, float hardness) {
    auto t = std::make_shared<Texture2D>(size, size);
    t->wrapMode = WrapMode::Clamp;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            // Opacity falls over the outer 1 - hardness of the radius, then is smoothed. At
            // hardness 0.5, d = 0.75 gives 0.25 / 0.5 = 0.5. The 0.02 floor avoids dividing by
            // zero at hardness 1.
            float a = Mathf::Clamp01((1.0f - d) / std::max(0.02f, 1.0f - hardness));
            t->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
        }
    t->name = "SoftCircle";
    return t;
}

std::shared_ptr<Texture2D> Texture2D::RoundedRect(int size, float radius) {
    auto t = std::make_shared<Texture2D>(size, size);
    t->wrapMode = WrapMode::Clamp;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // Finds the nearest point of the rectangle inset by radius; the distance to it decides
            // coverage, with a one-pixel soft edge. The radius must not exceed half the size,
            // because clamp needs its low bound no higher than its high one.
            float cx = std::clamp(px, radius, size - radius), cy = std::clamp(py, radius, size - radius);
            float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
            t->SetPixel(x, y, {1, 1, 1, Mathf::Clamp01(radius - d + 0.5f)});
        }
    t->name = "RoundedRect";
    return t;
}

std::shared_ptr<Texture2D> Texture2D::White() {
    // Built once and shared by every caller, so a change to it shows everywhere it is used.
    static std::shared_ptr<Texture2D> w = [] {
        auto t = std::make_shared<Texture2D>(2, 2);
        t->Fill(Color::white());
        t->name = "White";
        return t;
    }();
    return w;
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path, std::string& error) {
    int w = 0, h = 0, n = 0;
    // Image files store the top row first while row 0 here is the bottom one. The 4 passed to
    // stbi_load asks for RGBA whatever channels the file has, which the copy below depends on.
    stbi_set_flip_vertically_on_load(1);
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        error = "cannot read image '" + path + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return nullptr;
    }
    auto t = std::make_shared<Texture2D>(w, h);
    t->pixels.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    t->name = path;
    return t;
}

}  // namespace engine
