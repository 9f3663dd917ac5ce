#pragma once
// Reads a mouse or touch drag into a shared smoothed direction for the showcase cameras, and
// widens its camera's field of view while dragging.
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
}

namespace busway {

enum class InputTypes { Editor = 0, Touch = 1 };

class InputController : public engine::Component {
public:
    static inline engine::Vector2 Dir{0.0f};
    float H_Res = 1920.0f;
    bool Enable_Input = true;
    InputTypes E_inputType = InputTypes::Editor;
    float Min_Input_Treshhold = 0.1f;
    float Scenctivity = 5.0f;
    float DeScenctivity = 5.0f;
    engine::Vector3 Ini_Pos{0.0f};
    engine::Touch m_Touch{};
    float Delta_X = 0.0f, Delta_Y = 0.0f;
    engine::Vector2 m_Dir{0.0f};
    static inline bool move = false;
    engine::Vector2 DeltaPos{0.0f};
    engine::Ref<engine::Camera> mainCamera;
    float Ray_length = 100.0f;
    int LayerMask_Interactable = ~0;
    engine::Ref<engine::GameObject> raycatHit_Obj;

    void OnEnable() override;
    void Update() override;
    void On_PointerDown(engine::Vector2 pos);
    void On_PointerDragging(engine::Vector2 pos);
    void On_PointerUp();

private:
    void Decay();
};

}  // namespace busway
