/*
 * Builds scene props and UI pieces by stacking small factories, each adding one layer to the
 * object the previous one made. Props go from Solid through SolidShared to Empty; UI pieces go
 * from MakeButton through Panel and UIRect to UIObject. Label and FullPanel skip UIRect and
 * stretch over the parent instead. The state kept between calls is the two sprites, shared by
 * whatever uses them.
 */
#include "content/common/Kit.h"

#include "engine/ui/Canvas.h"

namespace busway::content {
using namespace engine;

GameObject* Solid(const std::string& name, std::shared_ptr<Mesh> mesh, Color c, Vector3 pos, Transform* parent, Vector3 euler) {
    return SolidShared(name, std::move(mesh), Material::Create(c), pos, parent, euler);
}

GameObject* SolidShared(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m, Vector3 pos,
                        Transform* parent, Vector3 euler) {
    GameObject* go = Empty(name, parent, pos, euler);
    go->AddComponent<MeshRenderer>(std::move(mesh), std::move(m));
    return go;
}

GameObject* Empty(const std::string& name, Transform* parent, Vector3 pos, Vector3 euler) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().localPosition = pos;
    go->transform().localRotation = Euler(euler);
    return go;
}

// Made on the first call and then shared, so changing this sprite alters every panel and button
// using it. The border of 20 exceeds the corner value of 18, which keeps the curve inside the
// slices that do not stretch.
std::shared_ptr<Sprite> RoundedSprite() {
    static auto s = Sprite::Create(Texture2D::RoundedRect(64, 18), {0, 0, 1, 1}, Vector4(20.0f));
    return s;
}

std::shared_ptr<Sprite> CircleSprite() {
    static auto s = Sprite::Create(Texture2D::SoftCircle(128, 0.92f));
    return s;
}

GameObject* UIObject(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>();
    return go;
}

GameObject* UIRect(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 offset) {
    GameObject* go = UIObject(name, parent);
    go->GetComponent<RectTransform>()->Anchor(anchor, size, offset);
    return go;
}

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return go;
}

GameObject* Panel(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 offset, Color c) {
    GameObject* go = UIRect(name, parent, anchor, size, offset);
    auto* img = go->AddComponent<Image>(c);
    img->sprite = RoundedSprite();
    img->type = Image::Type::Sliced;
    return go;
}

GameObject* FullPanel(const std::string& name, Transform* parent, Color c) {
    GameObject* go = UIObject(name, parent);
    go->GetComponent<RectTransform>()->Stretch();
    go->AddComponent<Image>(c);
    return go;
}

// size is the font size; the rectangle always fills the parent.
Text* Label(const std::string& name, Transform* parent, const std::string& s, float size, TextAnchor a, Color c, bool bold) {
    GameObject* go = UIObject(name, parent);
    go->GetComponent<RectTransform>()->Stretch();
    auto* t = go->AddComponent<Text>(s, size, a);
    t->color = c;
    if (bold) t->fontStyle = Font::Style::Bold;
    return t;
}

Button* MakeButton(const std::string& name, Transform* parent, const std::string& label, Vector2 anchor, Vector2 size,
                   Vector2 offset, const std::string& op, std::function<void()> fn, Color c) {
    GameObject* go = Panel(name, parent, anchor, size, offset, c);
    auto* b = go->AddComponent<Button>();
    if (!label.empty()) {
        // The text takes 45% of the button height, at most 56: a height of 100 gives 45, a height
        // of 130 would give 58.5 and is held at 56.
        Text* t = Label("Text", &go->transform(), label, std::min(size.y * 0.45f, 56.0f), TextAnchor::MiddleCenter,
                        Color::white(), true);
        // The label covers the whole button, so it must let touches through to it.
        t->raycastTarget = false;
    }
    // An empty op adds no listener, and fn is then dropped.
    if (!op.empty()) b->onClick.AddListener(Operation{op, std::move(fn)});
    return b;
}

Image* MakeImage(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 offset, Color c) {
    GameObject* go = UIRect(name, parent, anchor, size, offset);
    return go->AddComponent<Image>(c);
}

// Tests root before its children, so among duplicates the first in child order wins; a null root
// gives nullptr.
GameObject* FindDeep(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    for (Transform* c : root->transform().children())
        if (GameObject* g = FindDeep(c->gameObject(), name)) return g;
    return nullptr;
}

}  // namespace busway::content
