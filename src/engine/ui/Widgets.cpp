/*
 * Turns pointer events into button clicks, toggle flips, slider and scrollbar values and
 * press-area callbacks, and plays a scale pulse on UI objects. Selectable counts presses and turns
 * its state into a tint in LateUpdate. Sliders and scrollbars share one path: a window pixel
 * becomes a 0..1 fraction, SetValue limits and stores the value, UpdateVisuals moves the anchors,
 * and onValueChanged fires if the stored value differs. The WithoutNotify setters skip that event.
 * PointerArea follows one pointer from down until up or disable, while UIAnimation scales relative
 * to the size captured in Awake.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIAnimation.h"

namespace engine {

// --- Selectable ---

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

void Selectable::OnPointerDown(const PointerEventData&) { ++presses_; }
// Stops at zero because OnDisable may have cleared the count while a pointer was still down, and
// its up can arrive afterwards.
void Selectable::OnPointerUp(const PointerEventData&) { presses_ = std::max(0, presses_ - 1); }
void Selectable::OnDisable() { presses_ = 0; }

void Selectable::LateUpdate() {
    Graphic* g = targetGraphic ? targetGraphic : GetComponent<Graphic>();
    if (!g) return;
    // Disabled wins over pressed, so a widget switched off under a finger shows the disabled
    // colour at once.
    Color c = !IsInteractable() ? colors.disabledColor : isPressed() ? colors.pressedColor : colors.normalColor;
    float m = colors.colorMultiplier;
    // Channels are capped at 1 after multiplying: 0.8 with a multiplier of 1.5 gives 1, not 1.2.
    g->tint = {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)};
}

// --- Button ---

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

// Runs the handlers in the order a real tap does, so the press count is back where it started
// before onClick runs.
void Button::Press() {
    if (!IsInteractable()) return;
    PointerEventData e;
    OnPointerDown(e);
    OnPointerUp(e);
    OnPointerClick(e);
}

// --- Toggle ---

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    if (graphic) graphic->SetEnabled(on);
}

void Toggle::SetIsOn(bool on) {
    bool changed = on != isOn_;
    // The graphic is refreshed even when the value stays the same; only the event depends on a
    // change.
    SetIsOnWithoutNotify(on);
    if (changed) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Start() { SetIsOnWithoutNotify(isOn_); }

// --- Slider ---

namespace {
// Position of a window pixel along an element, 0..1 across its rect.
bool Along(const Component* c, Vector2 screen, bool vertical, bool reverse, float& t) {
    auto* rt = c->GetComponent<RectTransform>();
    UILayout l = ComputeLayout(c->gameObject());
    if (!l.valid) return false;
    Vector2 local;
    if (!rt) {
        // Without a RectTransform the pixel goes back through the inverse layout matrix; the 1 in
        // the third place makes the matrix's translation count.
        Vector3 p = glm::inverse(l.toPixels) * Vector3(screen.x, 0, 1.0f);
        local = Vector2(p);
    }
    if (rt && !rt->ScreenPointToLocal(screen, local)) return false;
    // The tiny minimum size keeps a collapsed rect from dividing by zero.
    float v = vertical ? (local.y - l.rect.y) / std::max(1e-6f, l.rect.height) : (local.x - l.rect.x) / std::max(1e-6f, l.rect.width);
    t = Mathf::Clamp01(reverse ? 1 - v : v);
    return true;
}

void PlaceAlong(RectTransform* r, bool vertical, bool reverse, float lo, float hi) {
    if (!r) return;
    // Mirrors the span and swaps its ends so lo stays the lower one: 0..0.3 becomes 0.7..1.
    if (reverse) {
        float a = 1 - hi, b = 1 - lo;
        lo = a;
        hi = b;
    }
    if (vertical) {
        r->anchorMin.y = lo;
        r->anchorMax.y = hi;
    } else {
        r->anchorMin.x = lo;
        r->anchorMax.x = hi;
    }
}
}  // namespace

float Slider::normalizedValue() const { return maxValue == minValue ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value_); }

void Slider::SetValueWithoutNotify(float v) {
    // Ordering the bounds first keeps std::clamp valid when minValue is above maxValue, a setup
    // that makes the slider run backwards.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    value_ = v;
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float before = value_;
    SetValueWithoutNotify(v);
    // Compares the stored value, so a drag that clamps or rounds to the same number stays silent.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float t = normalizedValue();
    PlaceAlong(fillRect, vertical, reverse, 0, t);
    PlaceAlong(handleRect, vertical, reverse, t, t);
}

void Slider::FromPointer(Vector2 screen) {
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float t;
    if (Along(this, screen, vertical, reverse, t)) SetValue(Mathf::LerpUnclamped(minValue, maxValue, t));
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) FromPointer(e.position);
}
void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) FromPointer(e.position);
}
void Slider::Start() { UpdateVisuals(); }

// --- Scrollbar ---

void Scrollbar::SetValueWithoutNotify(float v) {
    v = Mathf::Clamp01(v);
    // Snaps to evenly spaced stops including both ends: with 5 steps, 0.6 becomes round(2.4) / 4 =
    // 0.5.
    if (numberOfSteps > 1) v = std::round(v * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
    value_ = v;
    UpdateVisuals();
}

void Scrollbar::SetValue(float v) {
    float before = value_;
    SetValueWithoutNotify(v);
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Scrollbar::UpdateVisuals() {
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // The handle covers s of the track and value_ moves it through the rest: size 0.2 at value 0.5
    // spans 0.4 to 0.6.
    float s = Mathf::Clamp01(size), lo = value_ * (1 - s);
    PlaceAlong(handleRect, vertical, reverse, lo, lo + s);
}

void Scrollbar::FromPointer(Vector2 screen) {
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float t;
    float s = Mathf::Clamp01(size);
    // Inverts UpdateVisuals so the handle centres on the pointer: size 0.2 at t 0.5 gives (0.5 -
    // 0.1) / 0.8 = 0.5. A full-size handle has no travel, so the value is 0.
    if (Along(this, screen, vertical, reverse, t)) SetValue(s >= 1 ? 0 : (t - s * 0.5f) / (1 - s));
}

void Scrollbar::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) FromPointer(e.position);
}
void Scrollbar::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) FromPointer(e.position);
}
void Scrollbar::Start() { UpdateVisuals(); }

// --- PointerArea ---

void PointerArea::OnPointerDown(const PointerEventData& e) {
    if (pointer_ != kNone) return;  // one finger at a time
    pointer_ = e.pointerId;
    if (onPointerDown) onPointerDown(e.position);
}

void PointerArea::OnDrag(const PointerEventData& e) {
    if (e.pointerId == pointer_ && onDrag) onDrag(e.position);
}

void PointerArea::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    // Released before the callback, so a callback that disables this area does not make OnDisable
    // report a second up.
    pointer_ = kNone;
    if (onPointerUp) onPointerUp();
}

void PointerArea::OnDisable() {
    // A hidden pedal lets go.
    if (pointer_ == kNone) return;
    pointer_ = kNone;
    if (onPointerUp) onPointerUp();
}

// --- UIAnimation ---

void UIAnimation::Awake() { rest_ = transform()->localScale; }

void UIAnimation::Play() {
    t_ = 0;
    playing_ = true;
    ++plays_;
}

void UIAnimation::OnEnable() {
    if (playOnEnable) Play();
}

void UIAnimation::OnDisable() {
    // Stopping midway would leave the object enlarged or shrunk, so the rest scale is put back
    // here.
    playing_ = false;
    transform()->localScale = rest_;
}

void UIAnimation::Update() {
    if (!playing_) return;
    // Unscaled time keeps the pulse running while game time is slowed or paused.
    t_ += Time::unscaledDeltaTime;
    if (t_ >= duration) {
        playing_ = false;
        transform()->localScale = rest_;
        return;
    }
    // Half a sine wave: the scale starts at rest, peaks at 1 + punch halfway through and returns
    // to rest. A punch of 0.2 peaks at 1.2 times the rest scale.
    float k = 1.0f + punch * std::sin(Mathf::PI * t_ / std::max(1e-4f, duration));
    transform()->localScale = rest_ * k;
}

}  // namespace engine
