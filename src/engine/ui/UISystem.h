#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class Canvas;
class PointerHandler;

// Pointer routing for the UI: the mouse and every finger separately. A pointer goes down on
// the topmost shown raycast target; the nearest object above it with pointer handlers gets
// down, drag and up, and a click when the pointer comes up over it again.
class UISystem : public EngineSystem {
public:
    static UISystem& Get();  // registers with the engine on first use

    void BeginFrame() override;
    void SceneChanged(Scene& now) override;

    // The topmost shown raycast target under a window pixel (origin top-left), or null.
    GameObject* Raycast(Vector2 screen) const;
    // The object whose handlers a hit on `hit` goes to.
    static GameObject* HandlerTarget(GameObject* hit);

    // The pointer paths the devices take; also used to tap for scripts.
    void PointerDown(int pointerId, Vector2 screen);
    void PointerMove(int pointerId, Vector2 screen);
    void PointerUp(int pointerId, Vector2 screen);
    bool pointerDown(int pointerId) const { return pointers_.count(pointerId) != 0; }
    GameObject* pressedObject(int pointerId) const;

    // The one selected handler (a field being edited); a pointer going down anywhere off its
    // object deselects it.
    void Select(PointerHandler* h);
    void Deselect(PointerHandler* h);  // only if it is the selected one; no OnDeselect call
    PointerHandler* selected() const;

    // Root canvases in draw order.
    std::vector<Canvas*> RootCanvases() const;
    void BuildDrawList(UIDrawList& out) const;

private:
    UISystem();
    struct Pointer {
        Ref<GameObject> target;
        Vector2 pressPosition, position;
    };
    std::map<int, Pointer> pointers_;
    bool mouseHeld_ = false;
    Ref<PointerHandler> selected_;
};

}  // namespace engine
