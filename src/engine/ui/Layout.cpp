/*
 * Places UI elements: it turns a chain of objects under a canvas into local rects and matrices to
 * screen pixels. ComputeLayout climbs from an object to its outermost enabled canvas, builds the
 * root layout from the canvas scale, then applies ChildLayout once per level back down. The
 * RectTransform queries rebuild that chain on every call and cache nothing. Matrices work in
 * pixels with y up, so results in window coordinates have y flipped against the screen height.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Blends the width and height ratios as logarithms, so doubling one and halving the other cancel
// out at a match of 0.5. With a 1920x1080 reference on a 3840x1080 screen, the logs are 1 and 0,
// the blend is 0.5 and the factor about 1.41. A screen or reference side of zero or less gives 1,
// which keeps the division and log2 defined.
float Canvas::scaleFactor() const {
    Vector2 s = Input::screenSize();
    if (s.x <= 0 || s.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    float lw = std::log2(s.x / referenceResolution.x), lh = std::log2(s.y / referenceResolution.y);
    return std::exp2(Mathf::LerpUnclamped(lw, lh, Mathf::Clamp01(matchWidthOrHeight)));
}

Vector2 Canvas::size() const { return Input::screenSize() / scaleFactor(); }

void Canvas::Awake() { UISystem::Get(); }
void Canvas::OnEnable() { Registry<Canvas>::Add(this); }
void Canvas::OnDisable() { Registry<Canvas>::Remove(this); }

// Margins of left 10 and right 30 in a parent 100 wide give a sizeDelta of -40, so a width of 60,
// and an offset of -10. The centre pivot lands at 40 and the rect spans 10 to 70.
void RectTransform::Stretch(Vector4 m) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(m.x + m.z), -(m.y + m.w)};
    anchoredPosition = {(m.x - m.z) * 0.5f, (m.y - m.w) * 0.5f};
}

void RectTransform::Anchor(Vector2 a, Vector2 size, Vector2 position) {
    anchorMin = anchorMax = pivot = a;
    sizeDelta = size;
    anchoredPosition = position;
}

namespace {
// Rotation about Z and scale of the object's transform, in the plane.
glm::mat3 RotScale(const Transform& t) {
    // The columns are the images of the scaled x and y axes; dropping their z flattens any tilt
    // out of the plane.
    Vector3 x = t.localRotation * Vector3(t.localScale.x, 0, 0);
    Vector3 y = t.localRotation * Vector3(0, t.localScale.y, 0);
    glm::mat3 m(1.0f);
    m[0] = {x.x, x.y, 0};
    m[1] = {y.x, y.y, 0};
    return m;
}

glm::mat3 Translate(Vector2 p) {
    glm::mat3 m(1.0f);
    m[2] = {p.x, p.y, 1};
    return m;
}

Canvas* OwnCanvas(const GameObject* go) {
    auto* c = go->GetComponent<Canvas>();
    return c && c->enabled() ? c : nullptr;
}
}  // namespace

UILayout ChildLayout(const UILayout& parent, const GameObject* child) {
    UILayout out;
    out.valid = parent.valid;
    Rect P = parent.rect;
    Vector2 pivotPos;
    if (auto* rt = child->GetComponent<RectTransform>()) {
        Vector2 aMin = P.min() + P.size() * rt->anchorMin;
        Vector2 aMax = P.min() + P.size() * rt->anchorMax;
        Vector2 size = (aMax - aMin) + rt->sizeDelta;
        pivotPos = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
        // The pivot is the local origin, so a rect's min is usually negative; children therefore
        // start from P.min() and not from zero.
        out.rect = Rect(-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y);
    } else {
        pivotPos = P.center();
        out.rect = Rect(-P.width * 0.5f, -P.height * 0.5f, P.width, P.height);
    }
    // Read right to left: rotate and scale about the pivot, move the pivot to its place in the
    // parent, then apply the parent's matrix. Swapping the first two would swing the element
    // around the parent's origin.
    out.toPixels = parent.toPixels * Translate(pivotPos) * RotScale(child->transform());
    return out;
}

static UILayout RootLayout(const Canvas* c) {
    UILayout l;
    Vector2 s = c->size();
    l.rect = Rect(0, 0, s.x, s.y);
    float f = c->scaleFactor();
    l.toPixels = glm::mat3(1.0f);
    l.toPixels[0][0] = f;
    l.toPixels[1][1] = f;
    l.valid = true;
    return l;
}

UILayout ComputeLayout(const GameObject* go) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = &go->transform(); t; t = t->parent()) chain.push_back(t->gameObject());
    // The outermost canvas is the root; nested canvases lay out as plain elements.
    int root = -1;
    // The chain runs from the object up, so scanning from its end meets the outermost canvas
    // first. Objects above that canvas have no effect on the layout.
    for (int i = int(chain.size()) - 1; i >= 0; --i)
        if (OwnCanvas(chain[size_t(i)])) {
            root = i;
            break;
        }
    if (root < 0) return {};
    UILayout l = RootLayout(OwnCanvas(chain[size_t(root)]));
    for (int i = root - 1; i >= 0; --i) l = ChildLayout(l, chain[size_t(i)]);
    return l;
}

UILayout RootLayoutOf(const Canvas* c) { return RootLayout(c); }

Rect RectTransform::rect() const { return ComputeLayout(gameObject()).rect; }

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &gameObject()->transform(); t; t = t->parent())
        if (auto* c = OwnCanvas(t->gameObject())) found = c;
    return found;
}

Rect RectTransform::ScreenRect() const {
    UILayout l = ComputeLayout(gameObject());
    if (!l.valid) return {};
    Vector2 lo(1e30f), hi(-1e30f);
    // All four corners are needed because a rotated rect can have its extremes at any of them.
    for (Vector2 c : {l.rect.min(), l.rect.max(), Vector2(l.rect.x, l.rect.max().y), Vector2(l.rect.max().x, l.rect.y)}) {
        Vector3 p = l.toPixels * Vector3(c, 1.0f);
        lo = glm::min(lo, Vector2(p));
        hi = glm::max(hi, Vector2(p));
    }
    float h = Input::screenSize().y;
    // The upper edge becomes the top: on a screen 1080 high, a box from y 100 to 300 starts at 780
    // and is 200 high.
    return Rect(lo.x, h - hi.y, hi.x - lo.x, hi.y - lo.y);
}

Vector2 RectTransform::ScreenCenter() const {
    UILayout l = ComputeLayout(gameObject());
    Vector3 p = l.toPixels * Vector3(l.rect.center(), 1.0f);
    return {p.x, Input::screenSize().y - p.y};
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
    UILayout l = ComputeLayout(gameObject());
    if (!l.valid) return false;
    Vector3 p = glm::inverse(l.toPixels) * Vector3(screen.x, Input::screenSize().y - screen.y, 1.0f);
    local = Vector2(p);
    return true;
}

}  // namespace engine
