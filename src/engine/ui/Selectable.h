#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/ButtonIndex.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A named operation a widget calls, e.g. "MainMenuManager.PlayGame" or "GameHandler.SwitchCam(2)".
struct Operation {
    std::string name;
    std::function<void()> fn;
};

// Listeners of a widget event; each has the operation's name so scripts and bots can find it.
template <class... A>
class UIEvent {
public:
    struct Listener {
        std::string name;
        std::function<void(A...)> fn;
    };
    // Names change only through these, so the button index can regroup.
    void AddListener(std::string name, std::function<void(A...)> fn) {
        listeners.push_back({std::move(name), std::move(fn)});
        ButtonIndex::BindingsChanged();
    }
    void AddListener(std::function<void(A...)> fn) { AddListener("", std::move(fn)); }
    void RemoveAllListeners() {
        listeners.clear();
        ButtonIndex::BindingsChanged();
    }
    bool Has(const std::string& name) const {
        for (auto& l : listeners)
            if (l.name == name) return true;
        return false;
    }
    void Invoke(A... a) const {
        auto copy = listeners;  // a listener may rebind the event
        for (auto& l : copy)
            if (l.fn) l.fn(a...);
    }
    std::vector<Listener> listeners;
};

class ButtonClickedEvent : public UIEvent<> {
public:
    using UIEvent<>::AddListener;
    void AddListener(Operation op) { UIEvent<>::AddListener(std::move(op.name), std::move(op.fn)); }
};

// What a pointer (the mouse or one finger) did.
struct PointerEventData {
    int pointerId = -1;       // -1 the mouse, else the finger id
    Vector2 position{0.0f};   // window pixels, origin top-left
    Vector2 pressPosition{0.0f};
    Vector2 delta{0.0f};
};

// A component that answers pointers on its object (or on the graphics below it).
class PointerHandler : public Component {
public:
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    // The UI system's selection moved away from it (a pointer went down on something else).
    virtual void OnDeselect() {}
    // False: it still blocks the pointer but does nothing.
    virtual bool acceptsPointer() const { return true; }
};

// Base of the interactive widgets: the interactable flag and the colour tint of its graphic.
class Selectable : public PointerHandler {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;  // default: the Graphic on the same object
    struct ColorBlock {
        Color normalColor{1, 1, 1, 1};
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1.0f;
    };
    ColorBlock colors;

    bool isPressed() const { return presses_ > 0; }
    // interactable, and shown.
    bool IsInteractable() const;
    bool acceptsPointer() const override { return IsInteractable(); }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    int presses_ = 0;
};

}  // namespace engine
