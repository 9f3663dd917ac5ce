#include "game/hud/DeactiveItself.h"

#include "game/level/GameHandler.h"

namespace busway {

void DeactiveItself::OnEnable() { StartCoroutine(HideLater()); }

engine::Routine DeactiveItself::HideLater() {
    co_await engine::Seconds{time};
    HideNow();
}

void DeactiveItself::HideNow() {
    // Hiding the panel ends its routine, so the handoff is made here.
    gameObject()->SetActive(false);
    GameHandler* gh = GameHandler::Instance.get();
    if (!gh) return;
    engine::GameObject* next = gh->CourtesyMode ? gh->WheelInput.get() : gh->RoutePanel.get();
    if (next) next->SetActive(true);
}

}  // namespace busway
