#pragma once
// What the HUD shows of the player's bus without any game rule behind it: the speedometer,
// the fuel gauge and the turned steering wheel.
#include <memory>

#include "engine/core/Engine.h"

namespace engine {
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace busway::content {

class HudDisplay : public engine::Component {
public:
    engine::Ref<engine::Image> speedFill;
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::Image> fuelFill;
    engine::Ref<engine::GameObject> steeringWheel;
    engine::Ref<engine::Text> driveHint;
    // The door key beside the pedals gives way while the open option wheel shows its own.
    engine::Ref<engine::GameObject> doorKey, wheelGroup;  // the ready-to-drive hint, which names the gear only when it is wrong
    // The passengers' backdrop is as tall as what it holds: words alone, or words and answers.
    engine::Ref<engine::GameObject> talkBackdrop, answerButton;
    float talkHeight = 200.0f, talkWithAnswersHeight = 330.0f;
    float fullScaleSpeed = 140.0f;  // km/h at a full dial
    float hintGoneSpeed = 3.0f;     // km/h: the ready-to-drive hint goes as the bus moves off

    void LateUpdate() override;
};

// The level's loading bar fills with what the loading panel waits for: the level controller's
// start (0.2 s) and its hiding of the panel 2 s later, on game time.
class LoadingBar : public engine::Component {
public:
    engine::Ref<engine::Image> bar;
    float duration = 2.2f;

    void OnEnable() override;
    void Update() override;

private:
    float elapsed_ = 0.0f;
};

// The option wheel's keys stay upright as the dial turns.
class UprightKeys : public engine::Component {
public:
    void LateUpdate() override;
};

// A thin ring, for radial gauges.
std::shared_ptr<engine::Sprite> HudRingSprite();

// A round face, smiling or frowning, for the passenger's mood.
std::shared_ptr<engine::Sprite> HudFaceSprite(bool happy);

}  // namespace busway::content
