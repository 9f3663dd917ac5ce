#pragma once
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue set by dragging along its rect.
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Direction direction = Direction::LeftToRight;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    RectTransform* fillRect = nullptr;    // its anchorMax follows the value
    RectTransform* handleRect = nullptr;  // its anchors sit at the value
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;

    void OnPointerDown(const PointerEventData&) override;
    void OnDrag(const PointerEventData&) override;
    void Start() override;

protected:
    void UpdateVisuals();
    void FromPointer(Vector2 screen);
    float value_ = 0;
};

// A scroll position 0..1 with a handle; the gear lever uses 0 and 1.
class Scrollbar : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Direction direction = Direction::BottomToTop;
    float size = 0.2f;  // handle size, 0..1 of the track
    int numberOfSteps = 0;
    RectTransform* handleRect = nullptr;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);

    void OnPointerDown(const PointerEventData&) override;
    void OnDrag(const PointerEventData&) override;
    void Start() override;

private:
    void UpdateVisuals();
    void FromPointer(Vector2 screen);
    float value_ = 0;
};

}  // namespace engine
