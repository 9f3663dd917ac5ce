/*
 * Plays a timed check list when the object is enabled and then removes it. OnEnable starts the
 * CheckAll coroutine and the engine; CheckAll closes the current bus's front door, turns the items
 * green one at a time, and opens the gameplay and tutorial panels before destroying its own
 * object. The level handler, bus door and panels are optional, and a missing one just skips its
 * step.
 */
#include "game/road/VehcileInspectionCheckList.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/level/GameHandler.h"
#include "game/level/myController.h"

namespace busway {

namespace {
void Generate(SoundType t) {
    if (SoundManager::Instance) SoundManager::Instance->PlayandGenerateSound(t);
}
}  // namespace

void VehcileInspectionCheckList::OnEnable() {
    StartCoroutine(CheckAll());
    if (auto* gh = GameHandler::Instance.get()) gh->StartEngine();
}

engine::Routine VehcileInspectionCheckList::CheckAll() {
    co_await engine::Seconds{1.0f};
    Generate(SoundType::EngineRev);
    if (auto* gh = GameHandler::Instance.get(); gh && gh->currentBusController)
        if (auto& door = gh->currentBusController->FrontDoorAnim) door->SetTrigger("Close");
    const engine::Color green{0, 1, 0, 1};
    // Icons alone sets the number of steps; a shorter IconName or Checkmark list leaves those
    // parts out, and extra entries in them are never reached.
    for (size_t i = 0; i < Icons.size(); ++i) {
        if (Icons[i]) Icons[i]->color = green;
        if (i < IconName.size() && IconName[i]) IconName[i]->color = green;
        if (i < Checkmark.size() && Checkmark[i]) Checkmark[i]->SetActive(true);
        Generate(SoundType::CountDown);
        co_await engine::Seconds{0.5f};
    }
    // With four icons the whole run takes about 1 + 4 × 0.5 + 1 = 4 seconds.
    co_await engine::Seconds{1.0f};
    if (auto* gh = GameHandler::Instance.get(); gh && gh->GameplayPanel) gh->GameplayPanel->SetActive(true);
    if (tutorailPanel) tutorailPanel->SetActive(true);
    engine::Destroy(gameObject());
}

}  // namespace busway
