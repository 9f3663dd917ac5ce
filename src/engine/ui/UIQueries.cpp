/*
 * Lets scripts find, press and inspect UI elements by path, name or bound operation. Resolve turns
 * the target string into an object, or a reason for failing, and PressButton and ScreenRectOf both
 * start from it. A press goes through the UISystem's own raycast and pointer calls, so a covered
 * or disabled widget fails with a message instead of being triggered directly. Searches by name
 * and the button listing walk every loaded scene, while "@" targets start from the ButtonIndex.
 */
#include "engine/ui/UIQueries.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonIndex.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {
// Differs from the mouse's -1, and is negative because BeginFrame releases pointers with ids from
// 0 up once their finger is no longer listed.
constexpr int kScriptPointer = -100;

// Visits parents before children and siblings in order, inactive objects included. The visitor
// cannot stop the walk; it can only ignore the remaining calls.
template <class F>
void EachObject(F f) {
    for (Scene* s : Engine::Get().loadedScenes())
        for (GameObject* root : s->GetRootGameObjects()) {
            std::vector<GameObject*> stack{root};
            while (!stack.empty()) {
                GameObject* g = stack.back();
                stack.pop_back();
                f(g);
                auto& ch = g->transform().children();
                // Pushed in reverse so that the first child is popped first.
                for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
            }
        }
}

std::vector<std::string> Operations(const GameObject* go) {
    std::vector<std::string> ops;
    if (auto* b = go->GetComponent<Button>())
        for (auto& l : b->onClick.listeners) ops.push_back(l.name);
    if (auto* t = go->GetComponent<Toggle>())
        for (auto& l : t->onValueChanged.listeners) ops.push_back(l.name);
    return ops;
}

// The widget counts for its object's operations: only an object's first button and first
// toggle do.
bool CountsFor(const Selectable* s, const GameObject* go) {
    // An object may carry several buttons, but a lookup by type yields one; the others must not
    // make it match an operation.
    if (!go) return false;
    if (dynamic_cast<const Button*>(s)) return go->GetComponent<Button>() == s;
    return go->GetComponent<Toggle>() == s;
}

// Where an object comes in the walk of the loaded scenes: scene, then the sibling index of
// each object from its root down. An ancestor comes before its children.
std::vector<int> HierarchyKey(const GameObject* go) {
    // Built from the object upwards and then reversed: the second child of the third root in the
    // first scene gets {0, 2, 1}. Its parent's key {0, 2} is a prefix of that and so compares
    // smaller.
    std::vector<int> key;
    for (const Transform* t = &go->transform(); t; t = t->parent()) key.push_back(t->GetSiblingIndex());
    auto scenes = Engine::Get().loadedScenes();
    key.push_back(int(std::find(scenes.begin(), scenes.end(), go->scene()) - scenes.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

// One disabled canvas anywhere above hides the object. An object without a RectTransform passes
// even with no canvas at all, which is why Tap still checks that the layout is valid.
bool Shown(const GameObject* go) {
    if (!go->activeInHierarchy()) return false;
    for (const Transform* t = &go->transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) {
            if (!c->enabled()) return false;
        }
    auto* rt = go->GetComponent<RectTransform>();
    return !rt || rt->canvas();
}

Selectable* SelectableOn(const GameObject* go) {
    auto* s = go->GetComponent<Selectable>();
    return s && s->enabled() ? s : nullptr;
}

// Returns an empty string on success. The checks run from the object's own state to what lies over
// it, so the message names the first obstacle.
std::string Tap(GameObject* go) {
    std::string path = PathOf(go);
    if (!Shown(go)) return "button " + path + " is hidden";
    auto* sel = SelectableOn(go);
    if (!sel) return path + " is not a button";
    if (!sel->IsInteractable()) return "button " + path + " is not interactable";
    UILayout l = ComputeLayout(go);
    if (!l.valid) return "button " + path + " is not on a canvas";
    Vector3 c = l.toPixels * Vector3(l.rect.center(), 1.0f);
    Vector2 screen(c.x, Input::screenSize().y - c.y);
    UISystem& ui = UISystem::Get();
    // The same hit test a finger gets: the topmost hit must lead back to this very object,
    // otherwise something else would take the press.
    GameObject* hit = ui.Raycast(screen);
    if (!hit) return "button " + path + " cannot be reached at its centre (off screen or no raycast target)";
    GameObject* target = UISystem::HandlerTarget(hit);
    if (target != go) return "button " + path + " is covered by " + PathOf(target ? target : hit);
    ui.PointerDown(kScriptPointer, screen);
    // Releasing at the same point is what yields the click. PointerUp repeats the raycast, so a
    // down or up handler that covers the object suppresses it.
    ui.PointerUp(kScriptPointer, screen);
    return "";
}
}  // namespace

std::string PathOf(const GameObject* go) {
    std::string p = go->name;
    for (const Transform* t = go->transform().parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
    return p;
}

namespace {
// The object a script names: for "@op" the first shown, interactable button bound to op (else
// the first shown one), otherwise the shown object by path or name. Null and why when none.
GameObject* Resolve(const std::string& target, std::string& why) {
    if (target.empty()) {
        why = "no button named";
        return nullptr;
    }
    if (target[0] == '@') {
        std::string op = target.substr(1);
        // Only the widgets bound to op; usually one or two, so the order is worked out here.
        GameObject *firstShown = nullptr, *chosen = nullptr;
        // The smallest key is kept in a single pass, so the result does not depend on the order in
        // which Bound lists the widgets.
        std::vector<int> shownKey, chosenKey;
        bool any = false;
        for (Selectable* s : ButtonIndex::Bound(op)) {
            GameObject* g = s->gameObject();
            if (!CountsFor(s, g)) continue;
            any = true;
            if (!Shown(g)) continue;
            std::vector<int> key = HierarchyKey(g);
            if (!firstShown || key < shownKey) {
                firstShown = g;
                shownKey = key;
            }
            auto* sel = SelectableOn(g);
            if (sel && sel->IsInteractable() && (!chosen || key < chosenKey)) {
                chosen = g;
                // The key can be moved here because shownKey took its own copy and nothing reads
                // it later in this round.
                chosenKey = std::move(key);
            }
        }
        if (chosen) return chosen;
        if (firstShown) why = "button " + PathOf(firstShown) + " is not interactable";
        else why = any ? "no shown button bound to " + op : "no button bound to " + op;
        // May return an object together with a reason, when the button is shown but not
        // interactable. Callers must therefore test why as well as the pointer.
        return firstShown;
    }
    // A slash switches to comparing full paths; without one, only the object's own name counts.
    bool byPath = target.find('/') != std::string::npos;
    GameObject* found = nullptr;
    GameObject* hidden = nullptr;
    EachObject([&](GameObject* g) {
        if (found) return;
        bool match = byPath ? PathOf(g) == target : g->name == target;
        if (!match) return;
        // A hidden match does not end the search, so a shown object of the same name further on
        // wins. The first hidden one is kept only for the message.
        if (Shown(g)) found = g;
        else if (!hidden) hidden = g;
    });
    if (found) return found;
    why = hidden ? "button " + PathOf(hidden) + " is hidden" : "no object named " + target;
    return nullptr;
}
}  // namespace

std::string PressButton(const std::string& target) {
    std::string why;
    GameObject* go = Resolve(target, why);
    if (!go || !why.empty()) return why;
    return Tap(go);
}

// The box encloses all four transformed corners, so for a rotated element it is larger than the
// element itself, though its centre is still the element's centre.
std::optional<Rect> ScreenRectOf(const std::string& target) {
    std::string why;
    GameObject* go = Resolve(target, why);
    if (!go || !why.empty()) return std::nullopt;
    UILayout l = ComputeLayout(go);
    if (!l.valid) return std::nullopt;
    const Rect r = l.rect;
    Vector2 lo(1e30f), hi(-1e30f);
    for (Vector2 p : {r.min(), r.max(), Vector2(r.x, r.y + r.height), Vector2(r.x + r.width, r.y)}) {
        Vector3 c = l.toPixels * Vector3(p, 1.0f);
        lo = glm::min(lo, Vector2(c.x, c.y));
        hi = glm::max(hi, Vector2(c.x, c.y));
    }
    // Screen space runs downwards from the top-left corner, as touches do.
    const Rect screen(lo.x, Input::screenSize().y - hi.y, hi.x - lo.x, hi.y - lo.y);
    // Only where a finger would reach it now: not under a fade, a panel or an ad.
    GameObject* hit = UISystem::Get().Raycast(screen.center());
    // The hit may be a child graphic, such as a label, so its handler is compared rather than the
    // hit object.
    if (!hit || UISystem::HandlerTarget(hit) != go) return std::nullopt;
    return screen;
}

// A Text on the object itself takes precedence over those below it.
std::optional<std::string> TextOf(GameObject* go) {
    if (!go) return std::nullopt;
    if (auto* t = go->GetComponent<Text>()) return t->text;
    if (auto* t = go->GetComponentInChildren<Text>(true)) return t->text;
    return std::nullopt;
}

// Lists in hierarchy order and looks only at the first Selectable of an object. Hidden takes
// precedence over disabled, so a line carries at most one of the two marks.
std::vector<std::string> ListButtons() {
    std::vector<std::string> out;
    EachObject([&](GameObject* g) {
        auto* s = g->GetComponent<Selectable>();
        if (!s || !(dynamic_cast<Button*>(s) || dynamic_cast<Toggle*>(s))) return;
        std::string line = PathOf(g) + " [";
        auto ops = Operations(g);
        for (size_t i = 0; i < ops.size(); ++i) line += (i ? ", " : "") + ops[i];
        line += "]";
        if (!Shown(g)) line += " (hidden)";
        else if (!s->IsInteractable()) line += " (disabled)";
        out.push_back(line);
    });
    return out;
}

}  // namespace engine
