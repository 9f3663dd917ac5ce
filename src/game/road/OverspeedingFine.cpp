/*
 * Stops the bus when it enters the zone and settles the check while it stays inside. A bus flagged
 * by speedLimitExceded in GameHandler is fined only after slowing below 3, while an unflagged one
 * passes without that wait. Both outcomes set fined, which nothing here resets, so the zone
 * settles once; with activity set, the level's activity is completed a second later.
 */
#include "game/road/OverspeedingFine.h"

#include "game/audio/SoundManager.h"
#include "game/level/GameHandler.h"
#include "game/road/BusTag.h"
#include "game/road/ZoneKit.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

namespace busway {

void OverspeedingFine::OnTriggerEnter(engine::Collider& other) {
    if (road::IsBusBody(other)) zones::StopBus();
}

void OverspeedingFine::OnTriggerStay(engine::Collider& other) {
    if (!road::IsBusBody(other)) return;
    GameHandler* gh = GameHandler::Instance.get();
    if (!gh) return;
    if (gh->speedLimitExceded) {
        // Until the speed drops below 3 nothing is marked, so the test repeats on the following
        // stay calls.
        if (road::PlayerSpeed() < 3.0f && !fined) {
            GiveFine();
            if (SoundManager::Instance) SoundManager::Instance->PlaySingleSFX(SoundType::CurrencyItemPurchase);
            fined = true;
        }
    } else if (!fined) {
        OnlyChecking();
        fined = true;
    }
}

void OverspeedingFine::GiveFine() {
    SaveData::Instance->UserCoins = AddCoins(SaveData::Instance->UserCoins, -(long long)fine);
    SaveLoadManager::SaveGame();
    if (auto* gh = GameHandler::Instance.get()) gh->GiveInstruction("YOU GOT 200 FINE FOR OVERSPEEFING", true);
    if (ClosingBarrier) ClosingBarrier->SetActive(false);
    if (activity) Invoke(&OverspeedingFine::ActivtityCompleted, 1.0f);
}

void OverspeedingFine::OnlyChecking() {
    if (auto* gh = GameHandler::Instance.get()) gh->GiveInstruction("BUS CHECKING IS DONE ALL OK PLEASE GO!", true);
    if (ClosingBarrier) ClosingBarrier->SetActive(false);
    if (activity) Invoke(&OverspeedingFine::ActivtityCompleted, 1.0f);
}

void OverspeedingFine::ActivtityCompleted() {
    if (auto* gh = GameHandler::Instance.get()) gh->ActivityCompleted();
    // These objects are hidden only on this delayed path; with activity false they stay as they
    // are.
    for (auto& o : deactive)
        if (o) o->SetActive(false);
}

}  // namespace busway
