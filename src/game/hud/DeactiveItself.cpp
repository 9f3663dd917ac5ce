#include "game/hud/DeactiveItself.h"

#include "game/level/GameHandler.h"

namespace busway {

void DeactiveItself::OnEnable() { StartCoroutine(HideLater()); }

engine::Routine DeactiveItself::HideLater() {
    co_await engine::Seconds{time};
    gameObject()->SetActive(false);
    GameHandler* gh = GameHandler::Instance.get();
    if (!gh) co_return;
    engine::GameObject* next = gh->CourtesyMode ? gh->WheelInput.get() : gh->RoutePanel.get();
    if (next) next->SetActive(true);
}

}  // namespace busway
