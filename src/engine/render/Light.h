#pragma once
#include "engine/core/Component.h"

namespace engine {

// A directional light shining along its transform's +Z (the sun).
class Light : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    enum class Type { Directional, Point };
    Type type = Type::Directional;
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1.0f;
    float range = 10.0f;  // point lights
    bool shadows = true;
};

// Scene-wide look: ambient, fog and the sky gradient. Reset to the defaults when a scene loads.
struct RenderSettings {
    static inline Color ambientSkyColor{0.62f, 0.70f, 0.80f, 1};
    static inline Color ambientGroundColor{0.36f, 0.33f, 0.30f, 1};
    static inline float ambientIntensity = 1.0f;
    static inline bool fog = true;
    static inline Color fogColor{0.78f, 0.86f, 0.93f, 1};
    static inline float fogStartDistance = 60.0f;
    static inline float fogEndDistance = 400.0f;
    static inline Color skyTopColor{0.33f, 0.56f, 0.86f, 1};
    static inline Color skyHorizonColor{0.80f, 0.88f, 0.95f, 1};
    static inline Color skyGroundColor{0.55f, 0.58f, 0.55f, 1};
    static inline float shadowStrength = 0.6f;
    static inline float shadowDistance = 60.0f;
    static void Reset();
};

}  // namespace engine
