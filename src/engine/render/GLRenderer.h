#pragma once
// Frame data handed from the render system to the GL backend. Private to the renderer.
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

struct SpriteVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

struct FrameLighting {
    Vector3 lightDir{0.3f, -0.8f, 0.5f};  // direction the light travels
    Color lightColor{1, 1, 1, 1};
    Color ambientSky, ambientGround, fogColor, skyTop, skyHorizon, skyGround;
    bool fog = true;
    float fogStart = 50, fogEnd = 300;
};

struct CameraPass {
    Matrix4 view{1.0f}, proj{1.0f}, viewProj{1.0f};
    Vector3 position{0.0f};
    int vx = 0, vy = 0, vw = 1, vh = 1;  // viewport in target pixels
    RenderTexture* target = nullptr;
    Camera::ClearFlags clear = Camera::ClearFlags::Skybox;
    Color background;
    std::vector<Matrix4> matrices;
    struct Batch {
        const Mesh* mesh;
        const Material* material;
        int subMesh, first, count;
    };
    std::vector<Batch> opaque, transparent;
    std::vector<SpriteVertex> sprites;  // lines and particles, three per triangle
    struct SpriteBatch {
        const Texture* texture;
        int first, count;
        bool additive;
    };
    std::vector<SpriteBatch> spriteBatches;
    struct Flare {
        Vector2 pixel;  // in the viewport, origin lower-left
        float size;
        Color color;
        bool ghosts;
    };
    std::vector<Flare> flares;
};

class GLRenderer {
public:
    GLRenderer();
    ~GLRenderer();
    bool Init(std::string& error);
    void BeginFrame(int drawableW, int drawableH);
    void DrawCamera(const CameraPass& pass, const FrameLighting& light);
    void DrawUI(const UIDrawList& list, Vector2 windowSize);
    bool ReadPixels(int& w, int& h, std::vector<std::uint8_t>& rgba);
    int drawCalls = 0;

    struct Impl;

private:
    Impl* impl_;
};

}  // namespace engine
