#pragma once
#include "engine/core/Component.h"

namespace busway {

// Keeps the running total of claimed daily rewards under "MY_REWARD_KEY"; listens only while active.
class IntegrationDailyRewards : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnClaimPrizeDailyRewards(int day);

private:
    int token_ = 0;
};

}  // namespace busway
