#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace busway {

// The bus check before driving off: ticks the items one by one, starts the engine, then hands
// over to the driving HUD and removes itself.
class VehcileInspectionCheckList : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> Icons;
    std::vector<engine::Ref<engine::Text>> IconName;
    std::vector<engine::Ref<engine::GameObject>> Checkmark;
    engine::Ref<engine::GameObject> tutorailPanel;

    void OnEnable() override;
    engine::Routine CheckAll();
};

}  // namespace busway
