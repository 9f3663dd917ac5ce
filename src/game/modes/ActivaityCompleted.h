#pragma once
#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace busway {

// The activity panel: pays a random bonus each time it opens; a rewarded video doubles it.
class ActivaityCompleted : public engine::Component {
public:
    engine::Ref<engine::Text> activityReward, timetxt, total;
    int r = 0;
    int count = 0;

    void OnEnable() override;

    void WatchVideoForDoubleReward();
    void Reward();
};

}  // namespace busway
