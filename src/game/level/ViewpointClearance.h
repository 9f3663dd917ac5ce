#pragma once
// Keeps the intro camera's glide out of fixed scenery. The viewpoints are authored round the
// bus, but where the bus stands is only known once the level has placed it: a station canopy,
// a pillar or a wall may stand on a viewpoint or across the glide between two. When the intro
// starts, each viewpoint is pulled in along a cast from what it looks at, and each leg of the
// glide is shortened to stop short of what it would pass through.
#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace busway {

class CinematicCamera;

class ViewpointClearance : public engine::Component {
public:
    float margin = 0.4f;  // kept between the camera and any scenery

    // Runs before the intro camera's own start (added before it on the same object).
    void Start() override;
    // The intro camera's viewpoints, cleared for the scene as it stands now.
    static void Clear(CinematicCamera& intro, float margin);
};

}  // namespace busway
