/*
 * Polls SaveLoadManager each frame and raises the banner at the first sign of unsaved progress.
 * The shown flag belongs to the file, not the component, so a new instance does not repeat the
 * warning. A timer in Update hides the panel again.
 */
#include "game/state/SaveWarning.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/state/SaveLoadManager.h"

namespace busway {
namespace {
bool g_told = false;
}

void SaveWarning::Awake() {
    if (Instance && Instance.get() != this) {
        duplicate_ = true;
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    if (Panel) Panel->SetActive(false);
}

void SaveWarning::Update() {
    if (duplicate_) return;
    float now = float(engine::Time::unscaledTime);
    // A negative hideAt_ means no hide is pending; shown at 12 s with shownFor 5, the panel goes
    // at 17.
    if (hideAt_ >= 0 && now >= hideAt_) {
        hideAt_ = -1;
        if (Panel) Panel->SetActive(false);
    }
    if (g_told || !SaveLoadManager::ProgressUnsaved()) return;
    g_told = true;
    if (Message) Message->text = kMessage;
    if (Panel) Panel->SetActive(true);
    hideAt_ = now + shownFor;
}

bool SaveWarning::told() { return g_told; }
void SaveWarning::ResetForTests() { g_told = false; }

}  // namespace busway
