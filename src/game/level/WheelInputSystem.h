#pragma once
// The option wheel: twelve cabin options on a dial that other components turn and make blink.
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class Image;
}

namespace busway {

enum class wheeloption : int {
    Meal = 0,
    Light = 1,
    Cluster = 2,
    Ac = 3,
    Map = 4,
    Mirror = 5,
    Door = 6,
    Screen = 7,
    Wipper = 8,
    Toe = 9,
    Music = 10,
    Wifi = 11,
};

struct WheelItems {
    engine::Ref<engine::GameObject> Item;   // icon: image, blinking animator, hint at child 1
    engine::Ref<engine::Image> Blinker;     // lamp
    bool currentStatus = false;
    bool availble = false;
    float rotateValue = 0.0f;  // dial angle in degrees that brings this entry to the pointer
};

class WheelInputSystem : public engine::Component {
public:
    std::vector<WheelItems> wheelOptions;  // twelve, in wheeloption order
    engine::Ref<engine::GameObject> Wheel;
    float speed = 180.0f;  // degrees per second
    static inline engine::Ref<WheelInputSystem> Instance;
    static inline engine::Ref<WheelInputSystem> instance2;  // never used

    void Start() override;
    void CurrentOption(wheeloption c);
    engine::Routine rotate(float angle);
    void Active(wheeloption c);
    void Diactivate(wheeloption c);
    void PressWheelBtn(int i);
    void Respawn() {}

    // The dial's angle about its facing axis, 0..360.
    float DialAngle() const;

private:
    engine::Coroutine rotating_ = 0;
};

}  // namespace busway
