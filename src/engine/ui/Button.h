#pragma once
#include "engine/ui/Selectable.h"

namespace engine {

// Calls its operations when a press is released over it.
class Button : public Selectable {
public:
    Button() { ButtonIndex::Add(this); }
    ~Button() override { ButtonIndex::Remove(this); }
    ButtonClickedEvent onClick;
    void OnPointerClick(const PointerEventData&) override;
    // What a tap does: press and release on it now.
    void Press();
};

}  // namespace engine
