/*
 * Moves toll barriers and booth markers as vehicles come and go. The bus may bring several
 * colliders, so the Occupants member of each class lets its arrival and departure act once rather
 * than per collider. ToolPlaza also stops the bus on arrival and opens for traffic, whereas the
 * two booth classes react to the bus alone.
 */
#include "game/road/ToolPlaza.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/audio/SoundManager.h"
#include "game/level/GameHandler.h"

namespace busway {

using engine::Collider;

void ToolPlaza::OnTriggerEnter(Collider& other) {
    if (!zones::IsBus(other)) return;
    if (inside_.Enter(other)) zones::StopBus();
}

void ToolPlaza::OnTriggerStay(Collider& other) {
    bool bus = zones::IsBus(other);
    if (!bus && !zones::IsTraffic(other)) return;
    if (anim) {
        // Both flags are written on each stay call, so if one vehicle's exit closes the barrier
        // while another is still in the lane, the next stay opens it again.
        anim->SetBool("Open", true);
        anim->SetBool("Close", false);
    }
    if (!bus || oneTime) return;
    // The cue and the message are the whole toll: no coins change hands.
    if (GameHandler* gh = GameHandler::Instance.get()) gh->GiveInstruction("PLEASE SLOW DOWN ON TOOL PLAZA", true);
    if (SoundManager::Instance) SoundManager::Instance->PlaySingleSFX(SoundType::CurrencyItemPurchase);
    oneTime = true;
    for (auto& p : particles) zones::SetActive(p, false);
}

void ToolPlaza::OnTriggerExit(Collider& other) {
    bool bus = zones::IsBus(other);
    if (!bus && !zones::IsTraffic(other)) return;
    if (bus && !inside_.Exit(other)) return;
    if (anim) {
        anim->SetBool("Open", false);
        anim->SetBool("Close", true);
    }
}

void ToolBoth::OnTriggerEnter(Collider& other) {
    if (zones::IsBus(other) && inside_.Enter(other) && stick) stick->SetBool("Open", true);
}

void ToolBoth::OnTriggerExit(Collider& other) {
    if (zones::IsBus(other) && inside_.Exit(other) && stick) stick->SetBool("Open", false);
}

void CityToolBoth::OnTriggerEnter(Collider& other) {
    if (!zones::IsBus(other) || !inside_.Enter(other)) return;
    zones::SetActive(parkingPoint, true);
    // The exit hides the bay marker again but does not bring the sprite back.
    zones::SetActive(sprite, false);
}

void CityToolBoth::OnTriggerExit(Collider& other) {
    if (zones::IsBus(other) && inside_.Exit(other)) zones::SetActive(parkingPoint, false);
}

}  // namespace busway
