#pragma once
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// Surface look of a renderer. Colours multiply the texture and the mesh's vertex colours.
class Material {
public:
    enum class Shader {
        Lit,          // hemisphere ambient + directional light, fog
        Unlit,        // colour and texture only, fog
        Transparent,  // lit, alpha-blended, drawn after opaque things far to near
        Additive,     // unlit glow, added on top
    };
    Shader shader = Shader::Lit;
    Color color = Color::white();
    std::shared_ptr<Texture> mainTexture;
    Vector2 mainTextureOffset{0.0f};
    Vector2 mainTextureScale{1.0f};
    Color emission = Color::black();  // added after lighting (lamps, screens)
    bool doubleSided = false;
    int renderQueue = 0;              // higher draws later within its pass
    std::string name;

    Material() = default;
    explicit Material(Color c, Shader s = Shader::Lit) : shader(s), color(c) {}
    static std::shared_ptr<Material> Create(Color c, Shader s = Shader::Lit) { return std::make_shared<Material>(c, s); }
    bool transparent() const { return shader == Shader::Transparent || shader == Shader::Additive || color.a < 0.999f; }
};

}  // namespace engine
