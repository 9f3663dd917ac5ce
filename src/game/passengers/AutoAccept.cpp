#include "game/passengers/AutoAccept.h"

#include "engine/anim/Animator.h"
#include "game/level/GameHandler.h"

namespace busway {

void AutoAccept::OnEnable() { Invoke(&AutoAccept::AutoAcceptList, 5.0f); }

// A list closed by hand before its time is not accepted a second time when it shows again.
void AutoAccept::OnDisable() { CancelInvoke(&AutoAccept::AutoAcceptList); }

void AutoAccept::AutoAcceptList() {
    if (GameHandler::Instance) GameHandler::Instance->ClosePassengerList();
    if (auto* anim = GetComponent<engine::Animator>()) anim->SetEnabled(true);
}

}  // namespace busway
