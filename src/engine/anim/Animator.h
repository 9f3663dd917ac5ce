#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Transform;
class GameObject;

enum class Interpolation { Linear, Step };

template <class T> struct Keyframe {
    float time;
    T value;
};

// One animated value: keyframes sampled at a time and handed to a setter.
class AnimationTrack {
public:
    virtual ~AnimationTrack() = default;
    virtual void Apply(float t) = 0;
    virtual float length() const = 0;
};

// A named, timed set of tracks (and events fired when playback passes their time).
struct AnimationClip {
    std::string name;
    float length = 0;  // grows to the last key when tracks are added
    bool loop = false;
    std::vector<std::unique_ptr<AnimationTrack>> tracks;
    struct Event {
        float time;
        std::function<void()> fn;
    };
    std::vector<Event> events;

    AnimationClip() = default;
    AnimationClip(std::string n, float len = 0, bool lp = false) : name(std::move(n)), length(len), loop(lp) {}

    void AddFloat(std::function<void(float)> set, std::vector<Keyframe<float>> keys, Interpolation i = Interpolation::Linear);
    void AddVector3(std::function<void(Vector3)> set, std::vector<Keyframe<Vector3>> keys, Interpolation i = Interpolation::Linear);
    void AddColor(std::function<void(Color)> set, std::vector<Keyframe<Color>> keys, Interpolation i = Interpolation::Linear);
    void AddRotation(std::function<void(Quaternion)> set, std::vector<Keyframe<Quaternion>> keys, Interpolation i = Interpolation::Linear);
    void AddBool(std::function<void(bool)> set, std::vector<Keyframe<bool>> keys);  // always steps

    // Local transform channels; the object is held weakly, so a destroyed target is skipped.
    void AddPosition(Transform* t, std::vector<Keyframe<Vector3>> keys, Interpolation i = Interpolation::Linear);
    void AddRotation(Transform* t, std::vector<Keyframe<Quaternion>> keys, Interpolation i = Interpolation::Linear);
    void AddEulerRotation(Transform* t, std::vector<Keyframe<Vector3>> degrees, Interpolation i = Interpolation::Linear);
    void AddScale(Transform* t, std::vector<Keyframe<Vector3>> keys, Interpolation i = Interpolation::Linear);
    void AddActive(GameObject* go, std::vector<Keyframe<bool>> keys);
    void AddEvent(float time, std::function<void()> fn);

    // Applies every track at t (seconds; wrapped when looping, else clamped).
    void Sample(float t) const;
    // Fires the events in (from, to], wrapping for a looping clip.
    void FireEvents(float from, float to) const;
};
using AnimationClipRef = std::shared_ptr<AnimationClip>;

struct AnimatorCondition {
    enum class Kind { Trigger, Bool };
    Kind kind = Kind::Trigger;
    std::string parameter;
    bool value = true;  // for Bool
};

struct AnimatorTransition {
    std::string from;  // a state name, or AnimatorController::AnyState
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source state
    // The target starts at 1 - the source's normalised time: for a clip that plays the source's
    // motion backwards, an interrupted swing turns back from where it is.
    bool mirrorTime = false;
};

struct AnimatorState {
    std::string name;
    AnimationClipRef clip;  // may be null: an empty state
    float speed = 1.0f;
};

class AnimatorController {
public:
    static inline const std::string AnyState = "*";

    std::map<std::string, AnimatorState> states;
    std::string defaultState;
    float defaultNormalizedTime = 0.0f;  // where the default state starts
    std::vector<AnimatorTransition> transitions;

    AnimatorState& AddState(const std::string& name, AnimationClipRef clip = nullptr);  // the first added is the default
    AnimatorTransition& AddTransition(const std::string& from, const std::string& to);
    AnimatorTransition& AddTriggerTransition(const std::string& from, const std::string& to, const std::string& trigger);
    AnimatorTransition& AddBoolTransition(const std::string& from, const std::string& to, const std::string& parameter, bool value);
    AnimatorTransition& AddExitTransition(const std::string& from, const std::string& to, float exitTime = 1.0f);
};
using AnimatorControllerRef = std::shared_ptr<AnimatorController>;

// Runs a controller's state machine after Update on scaled time. A disabled animator holds its
// pose; parameters set meanwhile wait for it.
class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    AnimatorControllerRef controller;
    float speed = 1.0f;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void Play(const std::string& state, float normalizedTime = 0.0f);
    std::string currentState() const { return state_; }
    float normalizedTime() const;  // of the current state, unwrapped

    void Tick(float dt);  // advanced by the animation system

private:
    void Enter(const std::string& state, float normalizedTime);
    bool Passes(const AnimatorTransition& tr) const;
    std::string state_;
    float time_ = 0;  // seconds into the current state
    std::map<std::string, bool> bools_;
    std::map<std::string, bool> triggers_;
    std::map<std::string, float> floats_;
};

// The legacy clip player: plays clips by name.
class Animation : public Component {
public:
    Animation();
    ~Animation() override;

    std::string clip;  // played when shown if playAutomatically
    bool playAutomatically = false;
    float speed = 1.0f;

    void AddClip(AnimationClipRef c);
    AnimationClipRef GetClip(const std::string& name) const;
    bool Play(const std::string& name);
    bool Play();  // the default clip
    void Stop();
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;
    float time() const { return time_; }

    void OnEnable() override;
    void OnDisable() override;
    void Tick(float dt);

private:
    std::map<std::string, AnimationClipRef> clips_;
    AnimationClipRef playing_;
    float time_ = 0;
};

// Authored motions used all over the world and HUD.
// A door on its hinge: states "Closed" and "Open", triggers "Open" and "Close".
AnimatorControllerRef DoorSwingClip(Transform* door, float openDegrees, float seconds);
// A barrier arm lifting about a local axis: states "Closed" and "Open"; bool "Open" lifts it,
// bool "Close" lowers it.
AnimatorControllerRef BarrierController(Transform* arm, float openDegrees, float seconds, Vector3 axis = {0, 0, 1});
// A looping on/off blink of an object's active flag, or of a colour.
AnimationClipRef BlinkClip(GameObject* lamp, float period);
AnimationClipRef BlinkColorClip(std::function<void(Color)> set, Color on, Color off, float period);
// A controller with the single looping state "Blink".
AnimatorControllerRef LoopController(AnimationClipRef clip, const std::string& state = "Blink");
// A panel sliding between two positions: states "Hidden" and "Shown", triggers "Open" and "Close".
AnimatorControllerRef SlidePanelController(std::function<void(Vector3)> setPosition, Vector3 hidden, Vector3 shown, float seconds);
AnimatorControllerRef SlidePanelController(Transform* panel, Vector3 hidden, Vector3 shown, float seconds);

}  // namespace engine
