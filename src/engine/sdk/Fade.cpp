/*
 * Covers the screen, loads a scene and uncovers it, one queued request at a time.
 * FadeOutLoadFadeIn calls Next when idle; Update then steps from Out through Loading to In, and
 * the end of In calls Next for the following request. Apply carries alpha_ and state_ over to the
 * cover image.
 */
#include "engine/sdk/Fade.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
Ref<Fade> g_instance;
}  // namespace

Fade* Fade::Instance() {
    if (Fade* f = g_instance.get()) return f;
    GameObject* go = GameObject::Create("Fade");
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = 32000;  // above every other canvas
    GameObject* cover = GameObject::Create("FadeImage", &go->transform());
    cover->AddComponent<RectTransform>()->Stretch();
    auto* img = cover->AddComponent<Image>();
    img->raycastTarget = true;  // no taps reach the UI while it fades
    img->SetEnabled(false);
    Fade* f = go->AddComponent<Fade>();
    f->overlay_ = img;
    f->Apply();
    // Without this, the scene load that the fade itself requests would take it away with its
    // queue.
    DontDestroyOnLoad(go);
    g_instance = f;
    return f;
}

void Fade::OnDestroy() {
    // Another Fade being destroyed must not clear the shared one.
    if (g_instance.get() == this) g_instance.reset();
}

void Fade::FadeOutLoadFadeIn(const std::string& sceneName, float seconds) {
    queue_.push_back({sceneName, std::max(0.0f, seconds)});
    if (state_ == State::Idle) Next();
}

void Fade::Next() {
    if (queue_.empty()) {
        state_ = State::Idle;
        return;
    }
    current_ = queue_.front();
    queue_.pop_front();
    state_ = State::Out;
    t_ = 0;
    // A zero-length request covers the screen at once, which also avoids dividing by zero in
    // Update.
    if (current_.seconds <= 0) {
        alpha_ = 1;
        state_ = State::Loading;
        SceneManager::LoadScene(current_.scene);
    }
    Apply();
}

void Fade::Update() {
    float dt = Time::unscaledDeltaTime;
    switch (state_) {
        case State::Idle: return;
        case State::Out:
            t_ += dt;
            // For a 0.5 s fade, 0.125 s in gives alpha 0.25.
            alpha_ = Mathf::Clamp01(t_ / current_.seconds);
            if (t_ >= current_.seconds) {
                alpha_ = 1;
                state_ = State::Loading;
                SceneManager::LoadScene(current_.scene);  // swaps at the end of this frame
            }
            break;
        case State::Loading:
            // The new scene is in; uncover it.
            state_ = State::In;
            t_ = 0;
            // Skips In for the same zero-length case; Next may already set up another request
            // here.
            if (current_.seconds <= 0) {
                alpha_ = 0;
                Next();
            }
            break;
        case State::In:
            t_ += dt;
            alpha_ = 1 - Mathf::Clamp01(t_ / current_.seconds);
            if (t_ >= current_.seconds) {
                alpha_ = 0;
                Next();
            }
            break;
    }
    Apply();
}

void Fade::Apply() {
    if (!overlay_) return;
    overlay_->color = {fadeColor.r, fadeColor.g, fadeColor.b, fadeColor.a * alpha_};
    // The image takes taps while enabled, so it is switched off once fully clear.
    overlay_->SetEnabled(alpha_ > 0 || state_ == State::Loading);
}

}  // namespace engine
