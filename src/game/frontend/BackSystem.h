#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace busway {

// Two parallel stacks: ActivePanel[k] was opened from LastPanels[k]; Back undoes the top pair.
class BackSystem : public engine::Component {
public:
    static inline engine::Ref<BackSystem> Instance;

    std::vector<engine::Ref<engine::GameObject>> LastPanels;
    std::vector<engine::Ref<engine::GameObject>> ActivePanel;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Records that `active` was opened from `last`.
    void Push(engine::GameObject* last, engine::GameObject* active);
    void Back();
};

}  // namespace busway
