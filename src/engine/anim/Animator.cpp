/*
 * Plays keyframed clips on objects, either through a state machine (Animator) or by clip name
 * (Animation). Both register with one AnimationSystem, which ticks them after Update; a tick
 * advances the time, fires the events passed over, then samples the clip, whose tracks push values
 * through setters. Time is kept unwrapped in the players, and the clip itself wraps or clamps it.
 * Event handlers may change the player in mid-tick, so each tick holds its own reference to the
 * clip and checks the player again before sampling. The factories at the end build ready-made
 * clips and controllers from these parts.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// One overload per track type, picked by Track<T>::Value. They have to stand before Track, since
// lookup for plain float and bool arguments finds only what is declared ahead of the template.
float Blend(float a, float b, float t) { return a + (b - a) * t; }
Vector3 Blend(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Color Blend(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }
// slerp takes the shorter arc, so two keys more than 180 degrees apart turn the other way round.
Quaternion Blend(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, t); }
// Needed for Track<bool> to compile; AddBool always asks for Step, which returns before any
// blending.
bool Blend(bool a, bool, float) { return a; }

template <class T> class Track : public AnimationTrack {
public:
    Track(std::function<void(T)> set, std::vector<Keyframe<T>> keys, Interpolation i)
        : set_(std::move(set)), keys_(std::move(keys)), interp_(i) {
        // Value searches by time, so keys given in any order are sorted here. The stable sort
        // keeps keys of equal time in the order given, which allows a sudden jump between two
        // values.
        std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe<T>& a, const Keyframe<T>& b) { return a.time < b.time; });
    }
    void Apply(float t) override {
        // Value reads front() and back(), which is undefined on an empty list, so a track without
        // keys does nothing.
        if (keys_.empty() || !set_) return;
        set_(Value(t));
    }
    float length() const override { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    T Value(float t) const {
        // These two tests hold the end values outside the keyed range. They also guarantee that hi
        // is neither the first key nor the end, so hi - 1 is valid.
        if (t <= keys_.front().time) return keys_.front().value;
        if (t >= keys_.back().time) return keys_.back().value;
        // Finds the first key strictly later than t. With keys at 0, 1, 1 and 2, t = 1 makes lo
        // the second of the twins, so the later one wins.
        auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe<T>& k) { return v < k.time; });
        auto lo = hi - 1;
        if (interp_ == Interpolation::Step) return lo->value;
        float span = hi->time - lo->time;
        // With 10 at time 1 and 20 at time 3, t = 1.5 gives 0.5 / 2 = 0.25 and so 12.5.
        return Blend(lo->value, hi->value, span > 0 ? (t - lo->time) / span : 1.0f);
    }
    std::function<void(T)> set_;
    std::vector<Keyframe<T>> keys_;
    Interpolation interp_;
};

// Ticks every animator and clip player after Update, in creation order.
class AnimationSystem : public EngineSystem {
public:
    static AnimationSystem& Get() {
        // Never freed: components may be destroyed after any static at exit.
        static AnimationSystem* s = [] {
            auto* a = new AnimationSystem();
            // Runs once, when the first Animator or Animation is constructed.
            Engine::Get().AddSystem(a, 40);
            return a;
        }();
        return *s;
    }
    // The list doesn't own its entries; constructors add and destructors remove, so a pointer
    // stays only as long as its component lives.
    void Add(Component* c) { list_.push_back(c); }
    void Remove(Component* c) {
        auto it = std::find(list_.begin(), list_.end(), c);
        if (it == list_.end()) return;
        // Erasing during the pass would shift later entries under the loop index and skip one.
        if (ticking_) *it = nullptr;  // compacted once the pass is over
        else list_.erase(it);
    }
    void AfterUpdate() override {
        float dt = Time::deltaTime;
        ticking_ = true;
        // The count is fixed up front, so components created during the pass wait for the next
        // one. Indexing rather than iterators survives the reallocation their Add may cause.
        for (size_t i = 0, n = list_.size(); i < n; ++i) {
            Component* c = list_[i];
            // Inactive components aren't ticked, so an Animator's time stands still while it is
            // disabled.
            if (!c || !c->isActiveAndEnabled()) continue;
            if (auto* a = dynamic_cast<Animator*>(c)) a->Tick(dt);
            else if (auto* p = dynamic_cast<Animation*>(c)) p->Tick(dt);
        }
        ticking_ = false;
        list_.erase(std::remove(list_.begin(), list_.end(), nullptr), list_.end());
    }

private:
    std::vector<Component*> list_;
    bool ticking_ = false;
};

// A null transform gives an empty reference, and the setter then does nothing.
std::function<void(Vector3)> PositionSetter(Transform* t) {
    Ref<GameObject> go(t ? t->gameObject() : nullptr);
    return [go](Vector3 v) {
        if (GameObject* g = go.get()) g->transform().localPosition = v;
    };
}

}  // namespace

// ---- AnimationClip ----

template <class T> static void AddTrack(AnimationClip& c, std::function<void(T)> set, std::vector<Keyframe<T>> keys, Interpolation i) {
    auto tr = std::make_unique<Track<T>>(std::move(set), std::move(keys), i);
    // The length only grows: a clip built with length 1 keeps it when its last key is at 0.5.
    c.length = std::max(c.length, tr->length());
    c.tracks.push_back(std::move(tr));
}

void AnimationClip::AddFloat(std::function<void(float)> set, std::vector<Keyframe<float>> keys, Interpolation i) {
    AddTrack<float>(*this, std::move(set), std::move(keys), i);
}
void AnimationClip::AddVector3(std::function<void(Vector3)> set, std::vector<Keyframe<Vector3>> keys, Interpolation i) {
    AddTrack<Vector3>(*this, std::move(set), std::move(keys), i);
}
void AnimationClip::AddColor(std::function<void(Color)> set, std::vector<Keyframe<Color>> keys, Interpolation i) {
    AddTrack<Color>(*this, std::move(set), std::move(keys), i);
}
void AnimationClip::AddRotation(std::function<void(Quaternion)> set, std::vector<Keyframe<Quaternion>> keys, Interpolation i) {
    AddTrack<Quaternion>(*this, std::move(set), std::move(keys), i);
}
void AnimationClip::AddBool(std::function<void(bool)> set, std::vector<Keyframe<bool>> keys) {
    AddTrack<bool>(*this, std::move(set), std::move(keys), Interpolation::Step);
}

void AnimationClip::AddPosition(Transform* t, std::vector<Keyframe<Vector3>> keys, Interpolation i) {
    AddVector3(PositionSetter(t), std::move(keys), i);
}
void AnimationClip::AddRotation(Transform* t, std::vector<Keyframe<Quaternion>> keys, Interpolation i) {
    Ref<GameObject> go(t ? t->gameObject() : nullptr);
    AddRotation([go](Quaternion q) { if (GameObject* g = go.get()) g->transform().localRotation = q; }, std::move(keys), i);
}
void AnimationClip::AddEulerRotation(Transform* t, std::vector<Keyframe<Vector3>> degrees, Interpolation i) {
    // Euler keys blend as angles, so a swing past 180 degrees keeps its way round.
    Ref<GameObject> go(t ? t->gameObject() : nullptr);
    AddVector3([go](Vector3 e) { if (GameObject* g = go.get()) g->transform().localRotation = Euler(e); }, std::move(degrees), i);
}
void AnimationClip::AddScale(Transform* t, std::vector<Keyframe<Vector3>> keys, Interpolation i) {
    Ref<GameObject> go(t ? t->gameObject() : nullptr);
    AddVector3([go](Vector3 s) { if (GameObject* g = go.get()) g->transform().localScale = s; }, std::move(keys), i);
}
void AnimationClip::AddActive(GameObject* target, std::vector<Keyframe<bool>> keys) {
    Ref<GameObject> go(target);
    // Comparing first avoids calling SetActive on every sample.
    AddBool([go](bool on) { if (GameObject* g = go.get(); g && g->activeSelf() != on) g->SetActive(on); }, std::move(keys));
}
// Events stay in the order they were added, not sorted by time. Stretching the length lets an
// event after the last key still be reached.
void AnimationClip::AddEvent(float time, std::function<void()> fn) {
    events.push_back({time, std::move(fn)});
    length = std::max(length, time);
}

void AnimationClip::Sample(float t) const {
    // A length of 2 turns t = 5 into 1. A looping clip of zero length goes to the clamp instead,
    // which avoids wrapping by zero.
    if (loop && length > 0) t = Mathf::Repeat(t, length);
    else t = std::clamp(t, 0.0f, length);
    for (auto& tr : tracks) tr->Apply(t);
}

void AnimationClip::FireEvents(float from, float to) const {
    // Playing backwards or standing still fires nothing.
    if (events.empty() || to <= from) return;
    // Copy first: a handler may change the clip's owner.
    std::vector<std::function<void()>> due;
    for (const Event& e : events) {
        int times;
        if (loop && length > 0)
            times = int(std::floor((to - e.time) / length) - std::floor((from - e.time) / length));
        else
            times = (from < e.time && e.time <= to) ? 1 : 0;
        // Repeats of one event are queued together, so handlers run in list order rather than by
        // time.
        for (int k = 0; k < times; ++k) due.push_back(e.fn);
    }
    for (auto& fn : due)
        if (fn) fn();
}

// ---- AnimatorController ----

AnimatorState& AnimatorController::AddState(const std::string& name, AnimationClipRef clip) {
    if (defaultState.empty()) defaultState = name;
    // Adding a name again replaces its clip but keeps the speed set earlier. References into the
    // map stay valid as more states are added.
    AnimatorState& s = states[name];
    s.name = name;
    s.clip = std::move(clip);
    return s;
}

// The returned reference points into a vector, so finish with it before adding another transition.
// The order of adding is also the priority, as Tick takes the first one that passes.
AnimatorTransition& AnimatorController::AddTransition(const std::string& from, const std::string& to) {
    transitions.push_back({});
    transitions.back().from = from;
    transitions.back().to = to;
    return transitions.back();
}

AnimatorTransition& AnimatorController::AddTriggerTransition(const std::string& from, const std::string& to, const std::string& trigger) {
    auto& t = AddTransition(from, to);
    t.conditions.push_back({AnimatorCondition::Kind::Trigger, trigger, true});
    return t;
}

AnimatorTransition& AnimatorController::AddBoolTransition(const std::string& from, const std::string& to, const std::string& parameter, bool value) {
    auto& t = AddTransition(from, to);
    t.conditions.push_back({AnimatorCondition::Kind::Bool, parameter, value});
    return t;
}

AnimatorTransition& AnimatorController::AddExitTransition(const std::string& from, const std::string& to, float exitTime) {
    auto& t = AddTransition(from, to);
    t.hasExitTime = true;
    t.exitTime = exitTime;
    return t;
}

// ---- Animator ----

Animator::Animator() { AnimationSystem::Get().Add(this); }
Animator::~Animator() { AnimationSystem::Get().Remove(this); }

// A trigger stays set until a transition uses it or ResetTrigger clears it; setting it twice still
// counts once.
void Animator::SetTrigger(const std::string& name) { triggers_[name] = true; }
void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }
bool Animator::GetTrigger(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}
void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }
// A bool that was never set reads as false, so conditions asking for false pass from the start.
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}
void Animator::SetFloat(const std::string& name, float value) { floats_[name] = value; }
float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it != floats_.end() ? it->second : 0.0f;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    // An unknown state is ignored, which also protects the at() in Enter.
    if (!controller || !controller->states.count(state)) return;
    Enter(state, normalizedTime);
}

float Animator::normalizedTime() const {
    if (!controller) return 0.0f;
    auto it = controller->states.find(state_);
    // A state without a playable clip counts as finished, so an exit time of up to 1 lets it leave
    // at once. This also avoids dividing by zero.
    if (it == controller->states.end() || !it->second.clip || it->second.clip->length <= 0) return 1.0f;
    return time_ / it->second.clip->length;
}

// The caller must have checked that controller is set and holds this state, since at() throws
// otherwise.
void Animator::Enter(const std::string& state, float normalizedTime) {
    state_ = state;
    const AnimatorState& s = controller->states.at(state);
    float len = s.clip ? s.clip->length : 0.0f;
    time_ = normalizedTime * len;
}

bool Animator::Passes(const AnimatorTransition& tr) const {
    if (tr.from != AnimatorController::AnyState && tr.from != state_) return false;
    // Without this, an any-state transition whose bool stays true would restart its target on
    // every tick.
    if (tr.from == AnimatorController::AnyState && tr.to == state_) return false;
    if (!controller->states.count(tr.to)) return false;
    // The time is unwrapped, so an exit time of 3 on a looping clip means after three full rounds.
    if (tr.hasExitTime && normalizedTime() < tr.exitTime) return false;
    for (const auto& c : tr.conditions) {
        // All conditions must hold; value matters only for bools.
        if (c.kind == AnimatorCondition::Kind::Trigger ? !GetTrigger(c.parameter) : GetBool(c.parameter) != c.value) return false;
    }
    return true;
}

void Animator::Tick(float dt) {
    if (!controller) return;
    bool entered = false;
    // True on the first tick, while state_ is empty, and after a swap to a controller without this
    // state. If the new controller has a state of the same name, playback carries on in it at the
    // same time.
    if (!controller->states.count(state_)) {
        if (!controller->states.count(controller->defaultState)) return;
        Enter(controller->defaultState, controller->defaultNormalizedTime);
        entered = true;
    }
    // Any-state transitions win over the current state's own, as authored tools order them.
    for (int pass = 0; pass < 2; ++pass) {
        bool fired = false;
        for (const AnimatorTransition& tr : controller->transitions) {
            if ((pass == 0) != (tr.from == AnimatorController::AnyState)) continue;
            if (!Passes(tr)) continue;
            // Triggers are used up only by the transition that fires; one that fails on another
            // condition leaves them set for a later tick.
            for (const auto& c : tr.conditions)
                if (c.kind == AnimatorCondition::Kind::Trigger) triggers_.erase(c.parameter);
            // Must be worked out before Enter overwrites the state and its time. Leaving at 0.25
            // starts the target at 0.75; a source that has rested past its end is clamped to 1, so
            // the target starts at 0.
            float start = tr.mirrorTime ? 1.0f - Mathf::Clamp01(normalizedTime()) : 0.0f;
            Enter(tr.to, start);
            entered = true;
            fired = true;
            break;
        }
        if (fired) break;
    }
    AnimatorControllerRef ctl = controller;  // an event may swap the controller
    const AnimatorState& s = ctl->states.at(state_);
    AnimationClipRef clip = s.clip;
    std::string state = state_;
    float before = time_;
    time_ += dt * speed * s.speed;
    if (!clip) return;
    // Events at the very start of a state fire on entry.
    clip->FireEvents(entered ? before - 1e-6f : before, time_);
    // If a handler moved to another state, sampling the old clip would overwrite its pose.
    if (controller == ctl && state_ == state) clip->Sample(time_);
}

// ---- Animation ----

Animation::Animation() { AnimationSystem::Get().Add(this); }
Animation::~Animation() { AnimationSystem::Get().Remove(this); }

void Animation::AddClip(AnimationClipRef c) {
    // std::move is only a cast, so c->name can still be read for the key. A clip of the same name
    // is replaced, while one being played lives on through playing_.
    if (c) clips_[c->name] = std::move(c);
}

AnimationClipRef Animation::GetClip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

bool Animation::Play(const std::string& name) {
    auto c = GetClip(name);
    if (!c) return false;
    if (playing_ == c) return true;  // already playing: keep its place, like the legacy player
    playing_ = c;
    time_ = 0;
    // Tick's range leaves out its starting time, so events at 0 have to be fired here.
    c->FireEvents(-1e-6f, 0.0f);
    c->Sample(0.0f);
    return true;
}

bool Animation::Play() { return Play(clip); }

// Leaves the object in the pose last sampled.
void Animation::Stop() {
    playing_.reset();
    time_ = 0;
}

bool Animation::IsPlaying(const std::string& name) const { return playing_ && playing_->name == name; }
bool Animation::isPlaying() const { return playing_ != nullptr; }

void Animation::OnEnable() {
    if (playAutomatically && !clip.empty()) Play(clip);
}

// A hidden object's clip starts over when it is shown again.
void Animation::OnDisable() { Stop(); }

void Animation::Tick(float dt) {
    if (!playing_) return;
    AnimationClipRef c = playing_;  // an event may stop or switch the clip
    float before = time_;
    time_ += dt * speed;
    c->FireEvents(before, time_);
    // A handler stopped or switched the clip, so its pose must not be applied.
    if (playing_ != c) return;
    c->Sample(time_);
    // Ends only after sampling, so the last keys are applied even when the step overshoots them.
    // With playing_ cleared, the next Play starts from 0.
    if (!c->loop && time_ >= c->length) playing_.reset();
}

// ---- Authored motions ----

namespace {
// Two states, each playing the other's motion backwards, so an interrupted move turns back.
AnimatorControllerRef TwoWay(const std::string& restName, const std::string& movedName, AnimationClipRef toMoved, AnimationClipRef toRest) {
    auto c = std::make_shared<AnimatorController>();
    // Each state holds the motion that leads into it, so resting there means standing at the end
    // of its clip.
    c->AddState(restName, std::move(toRest));
    c->AddState(movedName, std::move(toMoved));
    c->defaultState = restName;
    c->defaultNormalizedTime = 1.0f;  // start at rest, not mid-motion
    return c;
}
}  // namespace

AnimatorControllerRef DoorSwingClip(Transform* door, float openDegrees, float seconds) {
    // The current rotation is taken as closed, so build this while the door is shut.
    Quaternion closed = door ? door->localRotation : Quaternion(1, 0, 0, 0);
    Quaternion open = closed * Euler(0, openDegrees, 0);
    auto opening = std::make_shared<AnimationClip>("Open");
    opening->AddRotation(door, {{0, closed}, {seconds, open}});
    auto closing = std::make_shared<AnimationClip>("Closed");
    closing->AddRotation(door, {{0, open}, {seconds, closed}});
    auto c = TwoWay("Closed", "Open", opening, closing);
    // With 90 degrees in 2 seconds, closing after 0.5 seconds catches the door at 22.5 degrees.
    // The closing clip then starts at 0.75, or 1.5 seconds, which is also 22.5 degrees.
    c->AddTriggerTransition("Closed", "Open", "Open").mirrorTime = true;
    c->AddTriggerTransition("Open", "Closed", "Close").mirrorTime = true;
    return c;
}

AnimatorControllerRef BarrierController(Transform* arm, float openDegrees, float seconds, Vector3 axis) {
    Quaternion down = arm ? arm->localRotation : Quaternion(1, 0, 0, 0);
    Quaternion up = down * AngleAxis(openDegrees, axis);
    auto raising = std::make_shared<AnimationClip>("Open");
    raising->AddRotation(arm, {{0, down}, {seconds, up}});
    auto lowering = std::make_shared<AnimationClip>("Closed");
    lowering->AddRotation(arm, {{0, up}, {seconds, down}});
    auto c = TwoWay("Closed", "Open", raising, lowering);
    auto& open = c->AddBoolTransition("Closed", "Open", "Open", true);
    // "Close" wins when both bools are set; without this condition the arm would switch states on
    // every tick.
    open.conditions.push_back({AnimatorCondition::Kind::Bool, "Close", false});
    open.mirrorTime = true;
    // Either bool lowers it: "Close" set, or "Open" cleared.
    c->AddBoolTransition("Open", "Closed", "Close", true).mirrorTime = true;
    c->AddBoolTransition("Open", "Closed", "Open", false).mirrorTime = true;
    return c;
}

AnimationClipRef BlinkClip(GameObject* lamp, float period) {
    auto c = std::make_shared<AnimationClip>("Blink", period, true);
    // The last key is at half the period, so only the clip's own length gives the off phase its
    // time: a period of 1 is on until 0.5, then off until 1. The player must sit on another
    // object, as hiding its own would stop the ticks that turn the lamp on again.
    c->AddActive(lamp, {{0, true}, {period * 0.5f, false}});
    c->length = period;
    return c;
}

AnimationClipRef BlinkColorClip(std::function<void(Color)> set, Color on, Color off, float period) {
    auto c = std::make_shared<AnimationClip>("Blink", period, true);
    // Step is asked for because colours would otherwise fade from one to the other.
    c->AddColor(std::move(set), {{0, on}, {period * 0.5f, off}}, Interpolation::Step);
    c->length = period;
    return c;
}

AnimatorControllerRef LoopController(AnimationClipRef clip, const std::string& state) {
    // The flag is set on the shared clip itself, so other users of it will loop too.
    if (clip) clip->loop = true;
    auto c = std::make_shared<AnimatorController>();
    c->AddState(state, std::move(clip));
    return c;
}

AnimatorControllerRef SlidePanelController(std::function<void(Vector3)> setPosition, Vector3 hidden, Vector3 shown, float seconds) {
    auto in = std::make_shared<AnimationClip>("Shown");
    // The setter is copied here because the second clip takes the original.
    in->AddVector3(setPosition, {{0, hidden}, {seconds, shown}});
    auto out = std::make_shared<AnimationClip>("Hidden");
    out->AddVector3(std::move(setPosition), {{0, shown}, {seconds, hidden}});
    auto c = TwoWay("Hidden", "Shown", in, out);
    c->AddTriggerTransition("Hidden", "Shown", "Open").mirrorTime = true;
    c->AddTriggerTransition("Shown", "Hidden", "Close").mirrorTime = true;
    return c;
}

AnimatorControllerRef SlidePanelController(Transform* panel, Vector3 hidden, Vector3 shown, float seconds) {
    return SlidePanelController(PositionSetter(panel), hidden, shown, seconds);
}

}  // namespace engine
