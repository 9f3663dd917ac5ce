#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class GLRenderer;
class Mesh;

// Draws every enabled camera in depth order (render-texture cameras first), then the UI.
// Headless there is no GL backend: components keep their state and nothing is drawn.
class RenderSystem : public EngineSystem {
public:
    // The one instance; registers itself with the engine on first use.
    static RenderSystem& Get();

    // Called by the platform once a GL context is current (and with false before it goes).
    void AttachContext(bool available);
    bool drawing() const { return gl_ != nullptr; }
    // Run the CPU side (culling, batching, UI geometry) without a backend, for benchmarks.
    bool prepareWhenHeadless = false;
    // Finish each GL pass before the next and time it (benchmarks): slows the frame down.
    bool timePasses = false;

    void Render() override;
    void SceneChanged(Scene& now) override;

    // Draws the current scene into one pixel, so the driver's code for every program and state
    // it uses is made now, behind whatever is on screen, and not on its first real frame.
    void Warm();
    // Draws the current state into the back buffer now (screenshots use it).
    void RenderNow();
    // Gives a mesh to the driver now rather than on its first draw, so one that is not readable
    // frees its arrays at once (a world build hands over each merged cell as it is done).
    // False headless: the mesh keeps its arrays.
    bool Upload(const Mesh& mesh);
    // The back buffer as RGBA rows, top row first. False when nothing is drawn.
    bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba);

    struct Stats {
        int cameras = 0;
        int renderersVisible = 0;
        int renderersCulled = 0;
        int drawCalls = 0;
        long triangles = 0;
        int uiVertices = 0;
        int camerasSkipped = 0;  // covered by another, or a texture not yet due
        int shadowCasters = 0;
        // With timePasses: CPU time of the process (every thread: the main one and the
        // rasteriser's) and of the main thread, and wall time of each pass, in milliseconds.
        struct Pass {
            double cpu = 0, main = 0, wall = 0;
        };
        Pass prepare, shadow, textures, screen, finish, ui;
    };
    const Stats& stats() const { return stats_; }

    ~RenderSystem() override;

private:
    RenderSystem();
    void Prepare(bool draw);
    std::unique_ptr<GLRenderer> gl_;
    Stats stats_;
    bool warming_ = false;
};

// Saves what is on screen as a PNG.
bool SaveScreenshot(const std::string& path, std::string& error);

}  // namespace engine
