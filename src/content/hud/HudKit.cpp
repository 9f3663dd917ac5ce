/*
 * Builds the HUD's repeated widgets by adjusting what the common kit's factories make. The
 * builders create an object under the given parent, set its image, text or rectangle, and return a
 * raw pointer so that the caller can go on changing it. They stack on one another: a pedal is a
 * press area wired to a VehiclePedal, and a result row is two sized labels. Decorative images turn
 * raycastTarget off so that they do not take the pointer from the key they lie on.
 */
#include "content/hud/HudKit.h"

#include <string>

#include "content/hud/HudDisplay.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/VehicleControls.h"

namespace busway::content::hud {
using namespace engine;

// Callers use the result at once without a test, so the object must already have a RectTransform.
RectTransform* RT(GameObject* go) { return go->GetComponent<RectTransform>(); }

// Makes an ordinary kit button and then swaps in a circle, drawn whole rather than sliced. The
// label scales with the key: a size of 150 gives a font of 39.
Button* RoundButton(const std::string& name, Transform* parent, const std::string& label, Vector2 anchor, float size,
                    Vector2 offset, const std::string& op, Color c) {
    Button* b = MakeButton(name, parent, label, anchor, {size, size}, offset, op, {}, c);
    auto* img = b->gameObject()->GetComponent<Image>();
    img->sprite = CircleSprite();
    img->type = Image::Type::Simple;
    if (Transform* t = b->transform()->Find("Text")) t->gameObject()->GetComponent<Text>()->fontSize = size * 0.26f;
    return b;
}

Text* SizedLabel(const std::string& name, Transform* parent, const std::string& s, float fontSize, Vector2 anchor,
                 Vector2 size, Vector2 offset, TextAnchor a, Color c, bool bold) {
    Text* t = Label(name, parent, s, fontSize, a, c, bold);
    RT(t->gameObject())->Anchor(anchor, size, offset);
    return t;
}

Image* Disc(const std::string& name, Transform* parent, Vector2 anchor, float size, Vector2 offset, Color c) {
    Image* img = MakeImage(name, parent, anchor, {size, size}, offset, c);
    img->sprite = CircleSprite();
    img->raycastTarget = false;
    return img;
}

// One inset serves all four sides. The band fills around the circle from the bottom, so an amount
// of 0.25 covers a quarter turn.
Image* RadialFill(const std::string& name, Transform* parent, float inset, Color c, float amount) {
    GameObject* go = UIObject(name, parent);
    RT(go)->Stretch(Vector4(inset));
    auto* img = go->AddComponent<Image>(c);
    img->sprite = HudRingSprite();
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    img->fillOrigin = Image::Origin360Bottom;
    img->fillAmount = amount;
    img->raycastTarget = false;
    return img;
}

Image* Ring(const std::string& name, Transform* parent, float inset, Color c, float amount) {
    Image* fill = RadialFill(name, parent, inset, c, amount);
    fill->sprite = HudRingSprite();
    return fill;
}

// The PointerArea has no handlers yet; the caller attaches them, as Pedal does. An empty label
// creates no Text child, and the font follows the shorter side, so 200 by 300 gives 48.
GameObject* PressArea(const std::string& name, Transform* parent, const std::string& label, Vector2 anchor, Vector2 size,
                      Vector2 offset, Color c) {
    GameObject* go = Panel(name, parent, anchor, size, offset, c);
    go->AddComponent<PointerArea>();
    if (!label.empty()) Label("Text", &go->transform(), label, std::min(size.x, size.y) * 0.24f, TextAnchor::MiddleCenter, kWhite, true);
    return go;
}

// The offset counts from the parent's bottom right corner, because the anchor is fixed at {1, 0}.
GameObject* Pedal(const std::string& name, Transform* parent, const std::string& label, Vector2 size, Vector2 offset,
                  VehiclePedal::Kind kind, Color c) {
    GameObject* go = PressArea(name, parent, label, {1, 0}, size, offset, c);
    auto* pedal = go->AddComponent<VehiclePedal>();
    pedal->kind = kind;
    auto* area = go->GetComponent<PointerArea>();
    // The handlers hold a raw pointer to the pedal, which relies on both components living on the
    // same object.
    area->onPointerDown = [pedal](Vector2) { pedal->PointerDown(); };
    area->onPointerUp = [pedal] { pedal->PointerUp(); };
    // Tread lines so the pedal reads as a pedal.
    for (int i = 0; i < 3; ++i) {
        bool tall = size.y > size.x;
        Vector2 s = tall ? Vector2(size.x * 0.55f, 10) : Vector2(10, size.y * 0.5f);
        // The fractions run from the lower or left edge, and subtracting half the size turns them
        // into offsets from the centre. A pedal 300 tall gets lines at -84, -60 and -36.
        Vector2 o = tall ? Vector2(0, size.y * (0.22f + 0.08f * float(i)) - size.y * 0.5f) : Vector2(size.x * (0.16f + 0.06f * float(i)) - size.x * 0.5f, 0);
        MakeImage("Tread", &go->transform(), {0.5f, 0.5f}, s, o, Color{1, 1, 1, 0.35f})->raycastTarget = false;
    }
    return go;
}

// A button without a Text child is left unchanged.
void DarkLabel(Button* b) {
    if (Transform* t = b->transform()->Find("Text")) t->gameObject()->GetComponent<Text>()->color = palette::textDark;
}

// The card is a child of the dimmer, and root receives the dimmer. Callers should show and hide
// that one, and put their content on the returned card.
GameObject* Modal(const std::string& name, Transform* parent, Vector2 cardSize, const std::string& title,
                  GameObject** root, Color titleColor) {
    GameObject* dim = FullPanel(name, parent, kDim);
    GameObject* card = Panel("Card", &dim->transform(), {0.5f, 0.5f}, cardSize, {0, 0}, palette::panel);
    SizedLabel("Title", &card->transform(), title, 72, {0.5f, 1}, {cardSize.x - 60, 110}, {0, -24}, TextAnchor::MiddleCenter,
               titleColor, true);
    if (root) *root = dim;
    return card;
}

// Caption and value share one rectangle and differ in alignment, so a single y and width place the
// whole row. The member "total" yields objects named "totalCaption" and "total".
Text* ResultRow(Transform* card, const std::string& caption, const std::string& member, const std::string& value, float y,
                float width) {
    SizedLabel(member + "Caption", card, caption, 46, {0.5f, 1}, {width, 70}, {0, y}, TextAnchor::MiddleLeft,
               Color{1, 1, 1, 0.8f});
    return SizedLabel(member, card, value, 52, {0.5f, 1}, {width, 70}, {0, y}, TextAnchor::MiddleRight, palette::gold, true);
}

}  // namespace busway::content::hud
