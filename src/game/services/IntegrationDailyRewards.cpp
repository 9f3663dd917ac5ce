/*
 * Adds each claimed daily reward to a stored total. OnEnable subscribes to the claims and
 * OnDisable cancels that, so the two must stay paired or one claim could be added twice.
 */
#include "game/services/IntegrationDailyRewards.h"

#include "engine/core/Debug.h"
#include "engine/sdk/DailyRewards.h"
#include "engine/sdk/SettingsStore.h"

namespace busway {

using engine::sdk::DailyRewards;
using engine::sdk::SettingsStore;

void IntegrationDailyRewards::OnEnable() {
    engine::Ref<IntegrationDailyRewards> self = this;
    token_ = DailyRewards::Instance().Subscribe([self](int day) {
        if (IntegrationDailyRewards* c = self.get()) c->OnClaimPrizeDailyRewards(day);
    });
}

void IntegrationDailyRewards::OnDisable() {
    if (token_) DailyRewards::Instance().Unsubscribe(token_);
    // Cleared so that a second OnDisable does not cancel the same token again.
    token_ = 0;
}

void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
    DailyRewards::Reward reward = DailyRewards::Instance().GetReward(day);
    engine::Debug::Log(reward.unit);
    engine::Debug::Log(std::to_string(reward.reward));
    // A missing key counts as 0, so the first reward of 50 stores 50 and a following 20 stores 70.
    int total = SettingsStore::GetInt("MY_REWARD_KEY", 0);
    SettingsStore::SetInt("MY_REWARD_KEY", total + reward.reward);
    SettingsStore::Save();
}

}  // namespace busway
