#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine { class Text; }

namespace busway {

// Tells the player, once a run, that progress is not reaching the save file (a full or read-only
// data folder, or an unreadable save that could not be kept aside). The save goes on retrying at
// every change; the banner only says so. One instance lives for the whole run.
class SaveWarning : public engine::Component {
public:
    static inline engine::Ref<SaveWarning> Instance;
    static constexpr const char* kMessage = "PROGRESS CANNOT BE SAVED";

    engine::GameObject* Panel = nullptr;  // hidden until the warning shows
    engine::Text* Message = nullptr;
    float shownFor = 5.0f;                // seconds on screen (unscaled: a paused game shows it too)

    void Awake() override;
    void Update() override;

    // Whether the warning has been shown in this run (it is shown only once).
    static bool told();
    static void ResetForTests();

private:
    float hideAt_ = -1.0f;
    bool duplicate_ = false;
};

}  // namespace busway
