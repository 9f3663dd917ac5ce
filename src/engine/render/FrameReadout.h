#pragma once
#include "engine/core/Component.h"

namespace engine {

class Text;

// The frame-time readout over the game (F3 toggles it): frame time and rate over the last
// quarter second, the worst frame, draw calls, triangles and the render quality.
class FrameReadout : public Component {
public:
    bool shown = false;
    // One readout for the whole run, kept across scenes.
    static FrameReadout* Install(bool shown);
    void Start() override;
    void Update() override;

private:
    void Show(bool on);
    Text* text_ = nullptr;
    float sum_ = 0, worst_ = 0;
    int frames_ = 0;
};

}  // namespace engine
