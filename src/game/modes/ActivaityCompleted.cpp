/*
 * Pays a random coin bonus when the panel opens and the same amount again from the rewarded
 * video's callback. OnEnable draws the amount into r, saves the new balance and fills the texts;
 * Reward reuses r, so it must stay unchanged in between.
 */
#include "game/modes/ActivaityCompleted.h"

#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "game/level/GameHandler.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

namespace busway {

namespace {

void ShowBonus(ActivaityCompleted& panel, int amount) {
    if (panel.activityReward) panel.activityReward->text = std::to_string(amount);
    if (panel.total) panel.total->text = std::to_string(amount);
}

}  // namespace

void ActivaityCompleted::OnEnable() {
    r = engine::Random::Range(150, 400);
    SaveData::Instance->UserCoins = AddCoins(SaveData::Instance->UserCoins, r);
    SaveLoadManager::SaveGame();
    ShowBonus(*this, r);
    float time = GameHandler::Instance ? GameHandler::Instance->GameTime : 0.0f;
    if (timetxt) timetxt->text = GameHandler::FormatLevelTime(time);
    count += 1;
    Analytics::LogEvent(Analytics::ActivityCompleted(SaveData::Instance->sat2, count));
}

void ActivaityCompleted::WatchVideoForDoubleReward() {
    if (!AdsManager::Instance) return;
    // The callback tests this reference because the panel may be gone when the video ends.
    engine::Ref<ActivaityCompleted> self(this);
    AdsManager::Instance->ShowRewardedVideo([self] {
        if (self) self->Reward();
    });
}

void ActivaityCompleted::Reward() {
    SaveData::Instance->UserCoins = AddCoins(SaveData::Instance->UserCoins, r);
    SaveLoadManager::SaveGame();
    // The first payment is already in the balance, so a draw of 200 adds 200 more and shows 400.
    ShowBonus(*this, 2 * r);
}

}  // namespace busway
