#pragma once
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};       // window pixels, origin top-left
    Vector2 deltaPosition{0, 0};  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Return, Escape, Backspace, Tab, Left, Right, Up, Down,
    LeftShift, RightShift, LeftCtrl, RightCtrl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    AcBack,  // the phone's back key
    Count
};

// Touches, mouse, keys, game controller and tilt, sampled once per frame. Down and Up flags
// last exactly one frame: BeginFrame clears them before the frame's events arrive.
class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);

    static Vector2 mousePosition();  // window pixels, origin top-left, y down
    static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(Key k);
    static bool GetKeyDown(Key k);
    static bool GetKeyUp(Key k);

    // In g: x is the left/right tilt. Without a sensor, Q and E tilt left and right.
    static Vector3 acceleration();
    // "Horizontal", "Vertical" (-1..1), "Gas", "Brake" (0..1): keys and game controller.
    static float GetAxis(std::string_view name);

    // Text typed this frame, UTF-8, as the keyboard (or the phone's on-screen keyboard) composed it.
    static const std::string& inputString();
    // Shows the phone's keyboard and asks the platform for typed text; Stop hides it again.
    static void StartTextInput();
    static void StopTextInput();
    static bool textInputActive();

    static Vector2 screenSize();
    static void SetScreenSize(int w, int h);

    static void BeginFrame();
    static void HandleEvent(const void* sdlEvent);  // an SDL_Event*

    static void SimulateTouch(int fingerId, Vector2 pos, TouchPhase phase);
    static void SimulateMouse(Vector2 pos, int button, bool down);
    static void SimulateMouseMove(Vector2 pos);
    static void SimulateKey(Key k, bool down);
    // Text typed in this frame, as SDL_TEXTINPUT would bring it.
    static void SimulateText(std::string utf8);
    // The device's accelerometer as the platform reports it (a browser's motion events).
    static void SetSensorAcceleration(Vector3 a);
    // Overrides the sensor and the keys until Reset.
    static void SimulateTilt(Vector3 a);
    // Simulated controller: stick x/y in -1..1, triggers 0..1.
    static void SimulateController(Vector2 leftStick, float leftTrigger, float rightTrigger);

    static void Reset();
};

}  // namespace engine
