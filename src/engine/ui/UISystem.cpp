/*
 * Runs the UI's input and drawing. BeginFrame turns touches and the mouse into PointerDown,
 * PointerMove and PointerUp; a press finds its target by Raycast and HandlerTarget, and pointers_
 * keeps that target until the release. Raycast and BuildDrawList walk the same sorted canvases in
 * the same order, so what is drawn last is also what is hit first. The selection is a single
 * handler that a press on another object clears.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <set>

#include "engine/input/Input.h"
#include "engine/render/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Created on first use, when the constructor adds it to the engine's systems; Canvas::Awake calls
// this so that a canvas is enough to start the UI.
UISystem& UISystem::Get() {
    static UISystem s;
    return s;
}

UISystem::UISystem() { Engine::Get().AddSystem(this, 100); }

namespace {
// Scene, then sibling indices from the root: sorts objects in hierarchy order.
std::vector<int> HierarchyKey(const GameObject* go) {
    std::vector<int> key;
    const Transform* t = &go->transform();
    for (; t->parent(); t = t->parent()) key.push_back(t->GetSiblingIndex());
    // The loop stops at the root without adding its index; that comes from its place in the
    // scene's root list. A root found in no scene keeps 0 for both scene and index.
    const GameObject* root = t->gameObject();
    int scene = 0, index = 0;
    auto scenes = Engine::Get().loadedScenes();
    for (size_t s = 0; s < scenes.size(); ++s) {
        auto& roots = scenes[s]->GetRootGameObjects();
        auto it = std::find(roots.begin(), roots.end(), root);
        if (it != roots.end()) {
            scene = int(s);
            index = int(it - roots.begin());
        }
    }
    key.push_back(index);
    key.push_back(scene);
    std::reverse(key.begin(), key.end());
    return key;
}

bool HasCanvasAbove(const GameObject* go) {
    for (const Transform* t = go->transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return true;
    return false;
}

// Hands each layout down to the children, so no object has to climb its ancestors again. An
// inactive object ends its whole branch.
template <class F>
void Walk(GameObject* go, const UILayout& l, F& visit) {
    if (!go->activeInHierarchy()) return;
    visit(go, l);
    for (Transform* c : go->transform().children()) Walk(c->gameObject(), ChildLayout(l, c->gameObject()), visit);
}
}  // namespace

std::vector<Canvas*> UISystem::RootCanvases() const {
    std::vector<std::pair<std::vector<int>, Canvas*>> list;
    for (Canvas* c : Registry<Canvas>::items())
        if (c->isActiveAndEnabled() && !HasCanvasAbove(c->gameObject())) {
            auto key = HierarchyKey(c->gameObject());
            // Put in front, the sorting order outweighs the hierarchy: {0, 1, 0} in the second
            // scene is drawn before {5, 0, 0} in the first.
            key.insert(key.begin(), c->sortingOrder);
            list.push_back({std::move(key), c});
        }
    std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<Canvas*> out;
    for (auto& [_, c] : list) out.push_back(c);
    return out;
}

GameObject* UISystem::Raycast(Vector2 screen) const {
    // Flipped once to y up, the space of toPixels; each object then takes the point into its own
    // local space, where rotation and scale no longer matter.
    Vector2 px(screen.x, Input::screenSize().y - screen.y);
    GameObject* best = nullptr;
    auto visit = [&](GameObject* go, const UILayout& l) {
        bool candidate = false;
        glm::mat3 inv = glm::inverse(l.toPixels);
        Vector2 local = Vector2(inv * Vector3(px, 1.0f));
        // One matching component is enough. Graphics decide through their own HitTest, while a
        // PointerArea counts by its rect and so needs no graphic.
        for (auto& c : go->components()) {
            if (!c->enabled()) continue;
            if (auto* g = dynamic_cast<Graphic*>(c.get())) {
                if (g->raycastTarget && g->HitTest(local, l.rect)) candidate = true;
            } else if (dynamic_cast<PointerArea*>(c.get())) {
                if (l.rect.Contains(local)) candidate = true;
            }
        }
        if (candidate) best = go;  // later in draw order is on top
    };
    for (Canvas* c : RootCanvases()) Walk(c->gameObject(), RootLayoutOf(c), visit);
    return best;
}

// Climbs from the hit object to the nearest one with an enabled handler, so a press on a button's
// label reaches the button. The climb ends at the first canvas, after that object's own components
// are checked; handlers above a nested canvas are not reached.
GameObject* UISystem::HandlerTarget(GameObject* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->gameObject()->components())
            if (c->enabled() && dynamic_cast<PointerHandler*>(c.get())) return t->gameObject();
        if (t->gameObject()->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

namespace {
template <class F>
void EachHandler(GameObject* go, F f) {
    if (!go || !go->activeInHierarchy()) return;
    // Collected before any call, so a handler that adds a component does not disturb the loop over
    // the component list. acceptsPointer is asked just before each call, so one handler can switch
    // off the next.
    std::vector<PointerHandler*> hs;
    for (auto& c : go->components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->enabled()) hs.push_back(h);
    for (PointerHandler* h : hs)
        if (h->acceptsPointer()) f(*h);
}
}  // namespace

void UISystem::PointerDown(int id, Vector2 screen) {
    GameObject* target = HandlerTarget(Raycast(screen));
    if (PointerHandler* sel = selected_.get(); sel && sel->gameObject() != target) {
        // Cleared before the callback, so OnDeselect already sees nothing selected. A press on
        // empty space, with a null target, deselects too.
        selected_.reset();
        sel->OnDeselect();
    }
    // Recorded even with a null target: a pointer pressed on nothing stays known, and sliding it
    // onto a button does not press that button.
    pointers_[id] = {target, screen, screen};
    PointerEventData e{id, screen, screen, {0, 0}};
    EachHandler(target, [&](PointerHandler& h) { h.OnPointerDown(e); });
}

// Drags go to the object that was pressed, even when the pointer has left its rect. Unknown
// pointers and moves of zero length are ignored.
void UISystem::PointerMove(int id, Vector2 screen) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Vector2 delta = screen - it->second.position;
    if (delta == Vector2(0.0f)) return;
    it->second.position = screen;
    PointerEventData e{id, screen, it->second.pressPosition, delta};
    EachHandler(it->second.target.get(), [&](PointerHandler& h) { h.OnDrag(e); });
}

void UISystem::PointerUp(int id, Vector2 screen) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer p = it->second;
    // Copied and erased before the handlers run, so pressedObject is already null for this id and
    // a handler may start a new press with it.
    pointers_.erase(it);
    PointerEventData e{id, screen, p.pressPosition, screen - p.position};
    GameObject* target = p.target.get();
    EachHandler(target, [&](PointerHandler& h) { h.OnPointerUp(e); });
    // The release goes to the pressed object wherever the pointer is, but a click needs the
    // pointer still over it. The raycast follows OnPointerUp, so changes made there count.
    if (target && HandlerTarget(Raycast(screen)) == target) EachHandler(target, [&](PointerHandler& h) { h.OnPointerClick(e); });
}

// The new selection is in place before the old one hears of it; selecting the same handler again
// calls nothing.
void UISystem::Select(PointerHandler* h) {
    PointerHandler* old = selected_.get();
    selected_ = h;
    if (old && old != h) old->OnDeselect();
}

PointerHandler* UISystem::selected() const { return selected_.get(); }

// Clears the selection without calling OnDeselect, and only if h is the one selected.
void UISystem::Deselect(PointerHandler* h) {
    if (h && selected_.get() == h) selected_.reset();
}

GameObject* UISystem::pressedObject(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : it->second.target.get();
}

void UISystem::BeginFrame() {
    static std::set<int> ended;  // fingers whose end was handled while still listed
    std::set<int> seen;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        int id = t.fingerId;
        seen.insert(id);
        bool ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (!pointers_.count(id)) {
            if (ending) {
                if (ended.count(id)) continue;
                // The finger was first seen when already ending, so both events are sent now and
                // the tap is not lost.
                PointerDown(id, t.position);  // a tap within one frame
                PointerUp(id, t.position);
                ended.insert(id);
                continue;
            }
            // After its end was handled, a listed finger is ignored until it reports Began, which
            // marks a new press with the same id.
            if (ended.count(id) && t.phase != TouchPhase::Began) continue;
            ended.erase(id);
            PointerDown(id, t.position);
            continue;
        }
        // The move comes before the release, so handlers get a last drag to the final position.
        PointerMove(id, t.position);
        if (ending) {
            PointerUp(id, t.position);
            ended.insert(id);
        }
    }
    // Gathered first because PointerUp erases from the map being looped over. Fingers that
    // vanished without an end are released at their last position; negative ids, the mouse and
    // scripts, are left out.
    std::vector<int> gone;
    for (auto& [id, p] : pointers_)
        if (id >= 0 && !seen.count(id)) gone.push_back(id);
    for (int id : gone) PointerUp(id, pointers_[id].position);
    // An id is forgotten once its finger is no longer listed, so its next use starts afresh.
    std::erase_if(ended, [&](int id) { return !seen.count(id); });

    Vector2 mp = Input::mousePosition();
    bool held = Input::GetMouseButton(0), down = Input::GetMouseButtonDown(0);
    // A button that is down but no longer held was pressed and released within one frame; it gets
    // both events at once.
    if (!mouseHeld_ && (held || down)) {
        PointerDown(-1, mp);
        mouseHeld_ = true;
        if (!held) {
            PointerUp(-1, mp);
            mouseHeld_ = false;
        }
    } else if (mouseHeld_) {
        PointerMove(-1, mp);
        if (!held) {
            PointerUp(-1, mp);
            mouseHeld_ = false;
        }
    }
}

// Keeping the entries stops a finger still held from counting as a new press on the next scene;
// its later moves and release reach no handler.
void UISystem::SceneChanged(Scene&) {
    // Held pointers stay held, but what they pressed is gone.
    for (auto& [_, p] : pointers_) p.target.reset();
}

void UISystem::BuildDrawList(UIDrawList& out) const {
    out.Clear();
    UIMesh mesh;
    for (Canvas* c : RootCanvases()) {
        float ppu = c->scaleFactor();
        auto visit = [&](GameObject* go, const UILayout& l) {
            for (auto& comp : go->components()) {
                auto* g = dynamic_cast<Graphic*>(comp.get());
                if (!g || !g->enabled()) continue;
                // One mesh serves all graphics to reuse its storage, so vertices and texture must
                // be cleared before each Populate.
                mesh.Clear();
                g->Populate(mesh, l.rect, ppu);
                out.Append(mesh, l.toPixels, g->tint);
            }
        };
        Walk(c->gameObject(), RootLayoutOf(c), visit);
    }
}

}  // namespace engine
