#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

// CPU particles drawn as camera-facing soft spots. Simulated on scaled time in world space.
class ParticleSystem : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};  // colour at the end of life (alpha fades out by default)
    float startLifetime = 2.0f;
    float startSpeed = 5.0f;
    float startSize = 0.4f;
    float endSize = 0.8f;
    float gravityModifier = 0.0f;  // times 9.81 downwards
    float emissionRate = 10.0f;    // particles a second
    float coneAngle = 25.0f;       // degrees around the object's +Y
    int maxParticles = 1000;
    bool loop = true;
    float duration = 5.0f;  // emission length when not looping
    bool playOnAwake = true;
    bool additive = false;
    std::shared_ptr<Texture> texture;  // default: a soft circle

    struct Particle {
        Vector3 position, velocity;
        float age, lifetime;
    };

    void Play();   // starts (or restarts) emission
    void Stop();   // stops emission; live particles finish
    void Clear();  // removes live particles
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

    void Awake() override;
    void Update() override;
    void Simulate(float dt);

private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0, carry_ = 0;
};

// A glow sprite at its object's position (or, on a directional light, at the sun in the sky).
class LensFlare : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    float brightness = 1.0f;
    Color color{1.0f, 0.95f, 0.8f, 1};
    float fadeSpeed = 3.0f;
    bool ghosts = true;  // the rings along the line to the screen centre
};

}  // namespace engine
