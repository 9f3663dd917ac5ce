#pragma once
#include "engine/core/Component.h"

namespace engine {

// The press animation of a UI element: a short scale punch, replayed every time the object is
// switched on (and on Play). Runs on unscaled time, so it plays on a paused game's panels.
class UIAnimation : public Component {
public:
    float duration = 0.3f;
    float punch = 0.15f;  // extra scale at the peak
    bool playOnEnable = true;

    void Play();
    bool isPlaying() const { return playing_; }
    int timesPlayed() const { return plays_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Vector3 rest_{1.0f};
    float t_ = 0;
    bool playing_ = false;
    int plays_ = 0;
};

}  // namespace engine
