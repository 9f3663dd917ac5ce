/*
 * Shows frame timing as a line of text on a canvas of its own that outlives scene changes.
 * Install() builds the objects, Start() applies the chosen visibility, and Update() gathers frame
 * times until a quarter second has passed, then writes the text and begins a new window.
 */
#include "engine/render/FrameReadout.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

FrameReadout* FrameReadout::Install(bool shown) {
    auto* go = GameObject::Create("FrameReadout");
    DontDestroyOnLoad(go);
    go->AddComponent<Canvas>()->sortingOrder = 10000;
    auto* r = go->AddComponent<FrameReadout>();
    r->shown = shown;
    auto* label = GameObject::Create("Label", &go->transform());
    label->AddComponent<RectTransform>()->Anchor({0.5f, 1.0f}, {1100, 44}, {0, -6});
    r->text_ = label->AddComponent<Text>("", 30, TextAnchor::MiddleCenter);
    r->text_->outline.enabled = true;
    r->text_->outline.color = {0, 0, 0, 0.8f};
    return r;
}

void FrameReadout::Start() { Show(shown); }

void FrameReadout::Show(bool on) {
    shown = on;
    if (text_) text_->gameObject()->SetActive(on);
    // A new window starts on every switch, so time from before it does not enter the next average.
    sum_ = worst_ = 0;
    frames_ = 0;
}

void FrameReadout::Update() {
    if (Input::GetKeyDown(Key::F3)) Show(!shown);
    if (!shown || !text_) return;
    // Unscaled time, so slowing or pausing the game does not change the figures.
    float dt = Time::unscaledDeltaTime;
    sum_ += dt;
    worst_ = std::max(worst_, dt);
    ++frames_;
    if (sum_ < 0.25f) return;  // a steady figure, and the text is not rebuilt every frame
    const auto& st = RenderSystem::Get().stats();
    char buf[160];
    // The mean over the window: 15 frames in 0.255 s read 17.0 ms and 59 fps.
    float ms = sum_ * 1000.0f / float(frames_);
    std::snprintf(buf, sizeof buf, "%.1f ms  %.0f fps  worst %.1f ms   %d draws  %.0fk triangles   %s %d%%", ms,
                  1000.0f / std::max(ms, 0.01f), worst_ * 1000.0f, st.drawCalls, double(st.triangles) / 1000.0,
                  RenderQuality::Name(RenderQuality::level), int(RenderQuality::renderScale * 100.0f + 0.5f));
    text_->text = buf;
    sum_ = worst_ = 0;
    frames_ = 0;
}

}  // namespace engine
