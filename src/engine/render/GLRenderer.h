#pragma once
// Frame data handed from the render system to the GL backend. Private to the renderer.
#include <cstdint>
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

// Depth of the sun's shadow casters, drawn before the cameras that receive it.
struct ShadowPass {
    int size = 0;  // map texels a side; 0: no shadow map this frame
    Matrix4 viewProj{1.0f};
    Vector3 centre{0.0f};
    float radius = 1, texel = 0, strength = 0.5f;
    int taps = 1;
    std::vector<Matrix4> matrices;
    struct Batch {
        const Mesh* mesh;
        int first, count;
        bool twoSided;  // both faces cast (a double-sided material); else only those facing the sun
    };
    std::vector<Batch> batches;
    // Batches before firstMoving are casters standing still; stillKey names the map's square and
    // those casters (0: none to keep), so their depth is drawn again only when it changes.
    int firstMoving = 0;
    std::uint64_t stillKey = 0;
    void Clear() {
        size = 0;
        firstMoving = 0;
        stillKey = 0;
        matrices.clear();
        batches.clear();
    }
};

struct CameraPass {
    Matrix4 view{1.0f}, proj{1.0f}, viewProj{1.0f};
    Vector3 position{0.0f};
    int vx = 0, vy = 0, vw = 1, vh = 1;  // viewport in target pixels
    RenderTexture* target = nullptr;
    Camera::ClearFlags clear = Camera::ClearFlags::Skybox;
    Color background;
    bool receiveShadows = false;
    std::vector<Matrix4> matrices;
    struct Batch {
        const Mesh* mesh;
        const Material* material;
        int subMesh, first, count;
        float distance;  // of its nearest instance's centre from the camera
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
    void Clear() {
        matrices.clear();
        opaque.clear();
        transparent.clear();
        sprites.clear();
        spriteBatches.clear();
        flares.clear();
    }
};

class GLRenderer {
public:
    GLRenderer();
    ~GLRenderer();
    bool Init(std::string& error);
    enum class Smoothing { None, PostPass, Multisample };
    // The screen's cameras draw into a picture of sceneW x sceneH (the render scale), smoothed
    // as asked; FinishScene puts it on the screen, before the UI draws crisp over it.
    void BeginFrame(int drawableW, int drawableH, int sceneW, int sceneH, Smoothing smoothing);
    void FinishScene();
    bool multisampleAvailable() const;
    void DrawShadows(const ShadowPass& pass);
    void DrawCamera(const CameraPass& pass, const FrameLighting& light);
    void DrawUI(const UIDrawList& list, Vector2 windowSize);
    void Upload(const Mesh& mesh);
    bool ReadPixels(int& w, int& h, std::vector<std::uint8_t>& rgba);
    void Finish();
    int drawCalls = 0;
    long triangles = 0;
    // Every pass draws into one pixel: the driver still compiles the code for each program,
    // state and target drawn (llvmpipe does it on their first draw), for the fill of nothing.
    bool warming = false;

    struct Impl;

private:
    Impl* impl_;
};

}  // namespace engine
