/*
 * Turns SDL events and simulated input into one shared state that the getters read. HandleEvent
 * and the Simulate calls end in the same few writers, so both kinds of input follow the same rules
 * for touches, keys and buttons. BeginFrame must come before the frame's events, because it
 * retires ended touches, clears the one-frame flags and opens devices on its first call. Nothing
 * here locks, so calls have to come from one thread.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Count is the last enumerator, so it doubles as the array size; a new key has to go before it.
constexpr int kKeys = int(Key::Count);
constexpr int kButtons = 5;
constexpr float kDeadZone = 0.15f;
constexpr float kTiltRate = 2.5f;  // g per second while Q or E is held
constexpr float kTiltMax = 1.0f;

// One entry per finger in the touch list. A tap that begins and ends inside one frame needs two
// reports, so its end waits here until BeginFrame.
struct Finger {
    Touch touch;
    bool endPending = false;  // ended in the frame it began; reported as Ended next frame
    // Ended or Canceled, whichever arrived; read only while endPending is set.
    TouchPhase pendingPhase = TouchPhase::Ended;
};

// Everything Input remembers between calls. Reset replaces the whole struct, so a new field that
// must outlive a reset has to be saved there by hand.
struct State {
    std::vector<Finger> fingers;
    std::map<SDL_FingerID, int> sdlFingers;  // SDL's finger ids -> small ids

    Vector2 mouse{0, 0};
    // The first array of each row is the held state; the other two mark changes and last until the
    // next BeginFrame.
    std::array<bool, kButtons> button{}, buttonDown{}, buttonUp{};
    std::array<bool, kKeys> key{}, keyDown{}, keyUp{};

    Vector2 screen{1280, 720};

    SDL_GameController* pad = nullptr;
    // SDL's instance id, not the device index; -1 matches no real controller.
    SDL_JoystickID padId = -1;
    Vector2 stick{0, 0};
    float leftTrigger = 0, rightTrigger = 0;
    bool simulatedPad = false;

    SDL_Sensor* sensor = nullptr;
    bool haveSensor = false;
    // In g, and the default is a device lying flat: gravity straight along -z.
    Vector3 sensorValue{0, 0, -1};
    bool tiltOverride = false;
    Vector3 tiltValue{0, 0, -1};
    float keyTilt = 0;
    std::string typed;  // this frame's text
    bool textInput = false;
    bool lookedForDevices = false;
};

// Built on first use. Reset assigns into the same object, so references taken from here stay
// valid.
State& S() {
    static State s;
    return s;
}

// The pointer goes into the vector and dies when a finger is added or erased, so use it at once.
Finger* FindFinger(int id) {
    for (auto& f : S().fingers)
        if (f.touch.fingerId == id) return &f;
    return nullptr;
}

// The one path for real and simulated fingers.
void OnFinger(int id, Vector2 pos, TouchPhase phase) {
    auto& s = S();
    Finger* f = FindFinger(id);
    switch (phase) {
        case TouchPhase::Began:
            // A Began for an id still in the list restarts that entry, so an id appears there once
            // at most.
            if (!f) {
                s.fingers.push_back({});
                f = &s.fingers.back();
            }
            *f = Finger{};
            f->touch = {id, pos, {0, 0}, TouchPhase::Began};
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // A move needs a finger that has begun, and one whose end is pending is already
            // finished.
            if (!f || f->endPending) return;
            // Several events in a frame add up: from x 10 to 13 and then 18 gives 3 + 5 = 8.
            // BeginFrame sets the sum back to zero.
            f->touch.deltaPosition += pos - f->touch.position;
            f->touch.position = pos;
            // Began outranks Moved for the rest of its frame, or a reader would miss the start of
            // the touch.
            if (phase == TouchPhase::Moved && f->touch.phase != TouchPhase::Began) f->touch.phase = TouchPhase::Moved;
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (!f) return;
            f->touch.deltaPosition += pos - f->touch.position;
            f->touch.position = pos;
            if (f->touch.phase == TouchPhase::Began) {
                // A tap shorter than a frame still shows its Began once.
                f->endPending = true;
                f->pendingPhase = phase;
            } else {
                // The reader sees this phase for the current frame, and the next BeginFrame erases
                // the finger.
                f->touch.phase = phase;
            }
            break;
    }
}

// Sets the edge flags only on a real change of state. A press and release within one frame leaves
// both keyDown and keyUp set while key is false again.
void OnKey(Key k, bool down) {
    auto& s = S();
    int i = int(k);
    if (i < 0 || i >= kKeys) return;
    if (down && !s.key[i]) s.keyDown[i] = true;
    if (!down && s.key[i]) s.keyUp[i] = true;
    s.key[i] = down;
}

// Works like OnKey; the range test drops button numbers beyond the arrays.
void OnButton(int b, bool down) {
    auto& s = S();
    if (b < 0 || b >= kButtons) return;
    if (down && !s.button[b]) s.buttonDown[b] = true;
    if (!down && s.button[b]) s.buttonUp[b] = true;
    s.button[b] = down;
}

// Translates by offset where SDL's scancodes and Key run in the same order: C is SDL_SCANCODE_A +
// 2 and so becomes Key::A + 2. Reordering the letters, digits or F keys in Key would break this.
// Scancodes name physical positions, whatever the keyboard layout. On false, out is left unset.
bool MapKey(SDL_Scancode sc, Key& out) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        out = Key(int(Key::A) + (sc - SDL_SCANCODE_A));
        return true;
    }
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) {
        out = Key(int(Key::Num1) + (sc - SDL_SCANCODE_1));
        return true;
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
        out = Key(int(Key::F1) + (sc - SDL_SCANCODE_F1));
        return true;
    }
    switch (sc) {
        // SDL puts 0 after 9 while Key puts Num0 before Num1, so it can't join the range above.
        case SDL_SCANCODE_0: out = Key::Num0; return true;
        case SDL_SCANCODE_SPACE: out = Key::Space; return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: out = Key::Return; return true;
        case SDL_SCANCODE_ESCAPE: out = Key::Escape; return true;
        case SDL_SCANCODE_BACKSPACE: out = Key::Backspace; return true;
        case SDL_SCANCODE_TAB: out = Key::Tab; return true;
        case SDL_SCANCODE_LEFT: out = Key::Left; return true;
        case SDL_SCANCODE_RIGHT: out = Key::Right; return true;
        case SDL_SCANCODE_UP: out = Key::Up; return true;
        case SDL_SCANCODE_DOWN: out = Key::Down; return true;
        case SDL_SCANCODE_LSHIFT: out = Key::LeftShift; return true;
        case SDL_SCANCODE_RSHIFT: out = Key::RightShift; return true;
        case SDL_SCANCODE_LCTRL: out = Key::LeftCtrl; return true;
        case SDL_SCANCODE_RCTRL: out = Key::RightCtrl; return true;
        case SDL_SCANCODE_AC_BACK: out = Key::AcBack; return true;
        default: return false;
    }
}

// Cuts out the dead zone and stretches the rest back to 0..1, so output starts from 0 at the edge
// instead of jumping: 0.575 gives 0.425 / 0.85 = 0.5, and -0.575 gives -0.5.
float Dead(float v) {
    if (std::fabs(v) < kDeadZone) return 0.0f;
    float m = (std::fabs(v) - kDeadZone) / (1.0f - kDeadZone);
    return std::copysign(std::min(m, 1.0f), v);
}

// -32768 / 32767 falls just below -1, hence the clamp.
float AxisValue(Sint16 raw) { return std::clamp(raw / 32767.0f, -1.0f, 1.0f); }

// Takes a device index and keeps a single pad: while one is open, further controllers are ignored.
void OpenController(int index) {
    auto& s = S();
    if (s.pad || !SDL_IsGameController(index)) return;
    s.pad = SDL_GameControllerOpen(index);
    if (!s.pad) return;
    // Later axis and removal events carry the instance id, so it is stored for comparing.
    s.padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(s.pad));
    s.simulatedPad = false;
    Debug::Log(std::string("game controller: ") + (SDL_GameControllerName(s.pad) ? SDL_GameControllerName(s.pad) : "unnamed"));
}

// Phones report their accelerometer as a sensor; desktops normally have none.
void LookForDevices() {
    auto& s = S();
    if (s.lookedForDevices) return;
    // Set before the video check, so the first call is the one that counts; SDL video has to be up
    // by then for devices to be found.
    s.lookedForDevices = true;
    // Only beside a window: headless runs and tests never touch devices.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // A failure only warns, and the scans below ask for their own subsystem before using it.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
        Debug::LogWarning(std::string("no controller or sensor support: ") + SDL_GetError());
    if (SDL_WasInit(SDL_INIT_SENSOR))
        for (int i = 0; i < SDL_NumSensors() && !s.sensor; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) s.sensor = SDL_SensorOpen(i);
    s.haveSensor = s.sensor != nullptr;
    // OpenController ignores the rest once one pad has opened.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
}

}  // namespace

int Input::touchCount() { return int(S().fingers.size()); }

// The index is a place in the list, not a finger id. Out of range returns a default Touch whose
// phase is Began, so check touchCount first.
Touch Input::GetTouch(int index) {
    auto& f = S().fingers;
    if (index < 0 || index >= int(f.size())) return {};
    return f[size_t(index)].touch;
}

Vector2 Input::mousePosition() { return S().mouse; }
// The range test has to come first, as the array access itself is unchecked; the key getters below
// do the same.
bool Input::GetMouseButton(int b) { return b >= 0 && b < kButtons && S().button[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kButtons && S().buttonDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kButtons && S().buttonUp[b]; }

bool Input::GetKey(Key k) { return int(k) >= 0 && int(k) < kKeys && S().key[int(k)]; }
bool Input::GetKeyDown(Key k) { return int(k) >= 0 && int(k) < kKeys && S().keyDown[int(k)]; }
bool Input::GetKeyUp(Key k) { return int(k) >= 0 && int(k) < kKeys && S().keyUp[int(k)]; }

// A simulated tilt wins over the sensor, and the sensor over the keyboard lean.
Vector3 Input::acceleration() {
    auto& s = S();
    if (s.tiltOverride) return s.tiltValue;
    if (s.haveSensor) return s.sensorValue;
    return {s.keyTilt, 0.0f, -1.0f};
}

// Expects g, since acceleration() returns the value unscaled. After a Reset without an SDL sensor,
// the next call switches the reading on again.
void Input::SetSensorAcceleration(Vector3 a) {
    S().haveSensor = true;
    S().sensorValue = a;
}

float Input::GetAxis(std::string_view name) {
    auto& s = S();
    // Opposite keys cancel out to 0.
    auto keys = [&](Key neg1, Key neg2, Key pos1, Key pos2) {
        float v = 0;
        if (s.key[int(neg1)] || s.key[int(neg2)]) v -= 1;
        if (s.key[int(pos1)] || s.key[int(pos2)]) v += 1;
        return v;
    };
    // Whichever source is pushed further wins, so a resting stick never masks the keys.
    auto pick = [](float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; };
    if (name == "Horizontal") return pick(keys(Key::Left, Key::A, Key::Right, Key::D), Dead(s.stick.x));
    // SDL's stick y grows downwards, so it is negated to make up positive.
    if (name == "Vertical") return pick(keys(Key::Down, Key::S, Key::Up, Key::W), Dead(-s.stick.y));
    // Both sources are zero or more here, so the larger one wins.
    if (name == "Gas") return std::max(s.key[int(Key::Up)] || s.key[int(Key::W)] ? 1.0f : 0.0f, Dead(s.rightTrigger));
    if (name == "Brake") return std::max(s.key[int(Key::Down)] || s.key[int(Key::S)] ? 1.0f : 0.0f, Dead(s.leftTrigger));
    return 0.0f;
}

// Refers to the live buffer, which the next BeginFrame empties; copy it to keep the text.
const std::string& Input::inputString() { return S().typed; }

// The flag is set even without a window, so textInputActive answers the same in headless runs.
void Input::StartTextInput() {
    S().textInput = true;
    // Headless runs have no window and no keyboard to show.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void Input::StopTextInput() {
    S().textInput = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool Input::textInputActive() { return S().textInput; }

Vector2 Input::screenSize() { return S().screen; }
// At least 1 by 1, so dividing by the screen size can't hit zero.
void Input::SetScreenSize(int w, int h) { S().screen = {float(std::max(1, w)), float(std::max(1, h))}; }

void Input::BeginFrame() {
    auto& s = S();
    LookForDevices();
    // Erase before ageing: a pending end turns into Ended below and must survive until the next
    // call to be seen.
    s.fingers.erase(std::remove_if(s.fingers.begin(), s.fingers.end(),
                                   [](const Finger& f) {
                                       return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
                                   }),
                    s.fingers.end());
    for (auto& f : s.fingers) {
        f.touch.deltaPosition = {0, 0};
        if (f.endPending) {
            f.touch.phase = f.pendingPhase;
            f.endPending = false;
        } else {
            // Holds unless a move event arrives later in the frame.
            f.touch.phase = TouchPhase::Stationary;
        }
    }
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.typed.clear();

    // Keyboard tilt eases toward full lean and back, like a hand turning a phone.
    float dt = Time::unscaledDeltaTime > 0 ? Time::unscaledDeltaTime : 1.0f / 60.0f;
    // Q and E together give a target of 0.
    float target = 0;
    if (s.key[int(Key::Q)]) target -= kTiltMax;
    if (s.key[int(Key::E)]) target += kTiltMax;
    // At 60 frames a second a step is 2.5 / 60, about 0.042 g, so full lean takes 0.4 seconds.
    s.keyTilt = Mathf::MoveTowards(s.keyTilt, target, kTiltRate * dt);
}

// The void pointer keeps SDL out of the header; it must point to an SDL_Event. Null is ignored.
void Input::HandleEvent(const void* ev) {
    if (!ev) return;
    const SDL_Event& e = *static_cast<const SDL_Event*>(ev);
    auto& s = S();
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int id;
            auto it = s.sdlFingers.find(e.tfinger.fingerId);
            if (it != s.sdlFingers.end()) {
                id = it->second;
            } else {
                // A motion or release without a known press is dropped, as happens for a finger
                // held across Reset.
                if (e.type != SDL_FINGERDOWN) return;
                id = 0;  // lowest id not held by another finger
                // The map is ordered by SDL's ids, not the small ones, so each bump restarts the
                // scan. With 1 and 0 held in that order, id goes 0, 1, 2 and stops at 2.
                for (bool taken = true; taken; ) {
                    taken = false;
                    for (auto& [_, v] : s.sdlFingers)
                        if (v == id) { taken = true; ++id; break; }
                }
                s.sdlFingers[e.tfinger.fingerId] = id;
            }
            // SDL gives finger positions as fractions of the window: 0.5, 0.5 on 1280 x 720 is
            // 640, 360.
            Vector2 pos{e.tfinger.x * s.screen.x, e.tfinger.y * s.screen.y};
            TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                            : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                     : TouchPhase::Moved;
            OnFinger(id, pos, ph);
            // Frees the small id at once; the touch itself stays listed until BeginFrame removes
            // it.
            if (e.type == SDL_FINGERUP) s.sdlFingers.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_MOUSEMOTION:
            // SDL also turns touches into mouse events; dropping them keeps a finger from counting
            // twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            s.mouse = {float(e.motion.x), float(e.motion.y)};
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            s.mouse = {float(e.button.x), float(e.button.y)};
            // SDL counts left 1, middle 2, right 3. Extra buttons 4 and 5 become 3 and 4, and
            // higher ones fail OnButton's range test.
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                                                 : e.button.button - 1;
            OnButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // After a Reset, the repeat of a key still held would otherwise look like a new press.
            if (e.key.repeat) return;
            Key k;
            if (MapKey(e.key.keysym.scancode, k)) OnKey(k, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_TEXTINPUT: s.typed += e.text.text; break;
        // In this event, which is a device index; the removal and axis events carry an instance
        // id.
        case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (s.pad && e.cdevice.which == s.padId) {
                SDL_GameControllerClose(s.pad);
                s.pad = nullptr;
                s.padId = -1;
                // No more axis events will come from this pad, so its last stick and trigger
                // values would stay applied.
                s.stick = {0, 0};
                s.leftTrigger = s.rightTrigger = 0;
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.which != s.padId) return;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: s.stick.x = AxisValue(e.caxis.value); break;
                case SDL_CONTROLLER_AXIS_LEFTY: s.stick.y = AxisValue(e.caxis.value); break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: s.leftTrigger = std::max(0.0f, AxisValue(e.caxis.value)); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: s.rightTrigger = std::max(0.0f, AxisValue(e.caxis.value)); break;
                default: break;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // The pad's Back button stands in for the phone's back key.
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) OnKey(Key::AcBack, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_SENSORUPDATE:
            // SDL reports metres per second squared; dividing by standard gravity gives g.
            if (s.sensor && e.sensor.which == SDL_SensorGetInstanceID(s.sensor))
                s.sensorValue = Vector3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]) / float(SDL_STANDARD_GRAVITY);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SetScreenSize(e.window.data1, e.window.data2);
            break;
        default: break;
    }
}

// The id goes straight into the touch list without SDL's id map, so a real finger with the same
// small id shares the entry.
void Input::SimulateTouch(int fingerId, Vector2 pos, TouchPhase phase) { OnFinger(fingerId, pos, phase); }

// Repeating a call with the same down value moves the mouse but raises no new Down or Up flag.
void Input::SimulateMouse(Vector2 pos, int button, bool down) {
    S().mouse = pos;
    OnButton(button, down);
}

void Input::SimulateMouseMove(Vector2 pos) { S().mouse = pos; }
void Input::SimulateKey(Key k, bool down) { OnKey(k, down); }
void Input::SimulateText(std::string utf8) { S().typed += utf8; }

void Input::SimulateTilt(Vector3 a) {
    S().tiltOverride = true;
    S().tiltValue = a;
}

// Writes the fields the axis events write, so the dead zone still applies and a stick y of -1
// reads as Vertical 1.
void Input::SimulateController(Vector2 leftStick, float leftTrigger, float rightTrigger) {
    auto& s = S();
    s.simulatedPad = true;
    s.stick = glm::clamp(leftStick, Vector2(-1), Vector2(1));
    s.leftTrigger = Mathf::Clamp01(leftTrigger);
    s.rightTrigger = Mathf::Clamp01(rightTrigger);
}

void Input::Reset() {
    auto& s = S();
    // Devices stay open; everything a player did is forgotten.
    SDL_GameController* pad = s.pad;
    SDL_JoystickID padId = s.padId;
    SDL_Sensor* sensor = s.sensor;
    bool looked = s.lookedForDevices;
    Vector2 screen = s.screen;
    // Must run before the state is replaced, because the new state no longer knows that text input
    // was on.
    if (s.textInput) StopTextInput();
    s = State{};
    s.pad = pad;
    s.padId = padId;
    s.sensor = sensor;
    // Drops readings that came through SetSensorAcceleration unless an SDL sensor is open too.
    s.haveSensor = sensor != nullptr;
    s.lookedForDevices = looked;
    s.screen = screen;
}

}  // namespace engine
