#pragma once
#include "engine/ui/Selectable.h"

namespace engine {

// An on/off switch; its graphic (the check mark) is shown while on.
class Toggle : public Selectable {
public:
    Toggle() { ButtonIndex::Add(this); }
    ~Toggle() override { ButtonIndex::Remove(this); }
    Graphic* graphic = nullptr;  // the check mark
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);  // notifies when it changes
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(const PointerEventData&) override;
    void Start() override;

private:
    bool isOn_ = true;
};

}  // namespace engine
