#pragma once
#include <functional>

#include "engine/ui/Selectable.h"

namespace engine {

// A press area for pedals and touch pads: one finger each, many areas at once. Hit even
// without a graphic (its rect is the target).
class PointerArea : public PointerHandler {
public:
    std::function<void(Vector2 screenPos)> onPointerDown;
    std::function<void(Vector2 screenPos)> onDrag;
    std::function<void()> onPointerUp;

    bool pressed() const { return pointer_ != kNone; }
    int pointerId() const { return pointer_; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;

private:
    static constexpr int kNone = -1000;
    int pointer_ = kNone;
};

}  // namespace engine
