#pragma once
#include <deque>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class Image;

// The scene fade: one shared instance that survives scene loads. Each request fades to the
// fade colour, loads the scene while the screen is covered, then fades back in; requests run
// one after another. Runs on unscaled time and draws above every canvas.
class Fade : public Component {
public:
    static Fade* Instance();

    Color fadeColor = Color::black();

    void FadeOutLoadFadeIn(const std::string& sceneName, float seconds);
    bool busy() const { return state_ != State::Idle || !queue_.empty(); }
    float alpha() const { return alpha_; }  // 0 clear, 1 covered

    void Update() override;
    void OnDestroy() override;

private:
    enum class State { Idle, Out, Loading, In };
    struct Request {
        std::string scene;
        float seconds;
    };
    void Apply();
    void Next();
    std::deque<Request> queue_;
    Request current_;
    State state_ = State::Idle;
    float t_ = 0, alpha_ = 0;
    Image* overlay_ = nullptr;
    friend struct FadeBuilder;
};

}  // namespace engine
